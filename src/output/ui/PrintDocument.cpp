#include "output/ui/PrintDocument.h"

#include "platform/SafeFile.h"

#include <QPdfWriter>
#include <QPrinter>

PrintDocument::PrintDocument(QPrinter &printer, const QString &pdfFile)
    : m_printer(printer), m_pdfFile(pdfFile)
{
}

PrintDocument::~PrintDocument()
{
    if (!m_done) abort();
}

bool PrintDocument::beginDocument()
{
    if (m_pdfFile.isEmpty()) return m_painter.begin(&m_printer);
    m_file = std::make_unique<SafeFile>(m_pdfFile);
    if (!m_file->open()) return false;
    m_pdf = std::make_unique<QPdfWriter>(&m_file->device());
    // The pages are laid out on the PDF exactly as on the printer, so that every window paints
    // them the same way whatever the output.
    m_pdf->setResolution(m_printer.resolution());
    m_pdf->setPageLayout(m_printer.pageLayout());
    m_pdf->setCreator(m_printer.creator());
    m_pdf->setTitle(m_printer.docName());
    return m_painter.begin(m_pdf.get());
}

bool PrintDocument::newPage()
{
    return m_pdf ? m_pdf->newPage() : m_printer.newPage();
}

QPainter *PrintDocument::beginPage()
{
    if (m_failed || m_done) return nullptr;
    if (m_pages == 0) {
        if (!beginDocument()) {
            m_failed = true;
            abort();
            return nullptr;
        }
    } else if (!newPage()) {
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
    if (m_file) {
        // Written, flushed and synced, or the file is left as it was.
        if (m_failed || !m_file->commit()) {
            m_file->cancel();
            m_failed = true;
        }
    } else if (m_printer.printerState() == QPrinter::Error) {
        m_failed = true;
    }
    return !m_failed;
}

void PrintDocument::abort()
{
    m_done = true;
    if (m_painter.isActive()) {
        if (!m_pdf) m_printer.abort();
        m_painter.end();
    }
    if (m_file) m_file->cancel();
}
