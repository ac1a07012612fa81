#pragma once

#include <QPainter>

class QPrinter;

// One printed document on a printer. A page is begun only when there is something to paint on
// it, so a document never ends with a blank page; a document that cannot be begun, or a page
// that cannot be started, reports false and the document is aborted, never passed as printed.
class PrintDocument
{
public:
    explicit PrintDocument(QPrinter &printer);
    // Aborts a document that was begun and not finished.
    ~PrintDocument();

    PrintDocument(const PrintDocument &) = delete;
    PrintDocument &operator=(const PrintDocument &) = delete;

    // The painter of the next page, or nullptr when the printer failed.
    QPainter *beginPage();
    // Ends the document; false when the printer failed at any point.
    [[nodiscard]] bool finish();
    // Ends and throws away the document.
    void abort();

    int pages() const { return m_pages; }
    bool failed() const { return m_failed; }

private:
    QPrinter &m_printer;
    QPainter m_painter;
    int m_pages = 0;
    bool m_failed = false;
    bool m_done = false;
};
