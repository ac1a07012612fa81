#include "output/ui/PrintDocument.h"

#include <QPrinter>

PrintDocument::PrintDocument(QPrinter &printer) : m_printer(printer) {}

PrintDocument::~PrintDocument()
{
    if (!m_done) abort();
}

QPainter *PrintDocument::beginPage()
{
    if (m_failed || m_done) return nullptr;
    if (m_pages == 0) {
        if (!m_painter.begin(&m_printer)) {
            m_failed = true;
            return nullptr;
        }
    } else if (!m_printer.newPage()) {
        m_failed = true;
        abort();
        return nullptr;
    }
    ++m_pages;
    // Each page starts from a clean painter: no transform or font left by the page before.
    m_painter.resetTransform();
    m_painter.setPen(Qt::black);
    m_painter.setBrush(Qt::NoBrush);
    return &m_painter;
}

bool PrintDocument::finish()
{
    if (m_done) return !m_failed;
    m_done = true;
    if (m_painter.isActive() && !m_painter.end()) m_failed = true;
    if (m_printer.printerState() == QPrinter::Error) m_failed = true;
    return !m_failed;
}

void PrintDocument::abort()
{
    m_done = true;
    if (m_painter.isActive()) {
        m_printer.abort();
        m_painter.end();
    }
}
