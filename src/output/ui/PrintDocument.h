#pragma once

#include <QPainter>
#include <QString>

#include <memory>

class QPdfWriter;
class QPrinter;
class SafeFile;

// One printed document. A page is begun only when there is something to paint on it, so a
// document never ends with a blank page; a document that cannot be begun, or a page that cannot
// be started, reports false and the document is aborted, never passed as printed.
class PrintDocument
{
public:
    // Prints on `printer`. With a `pdfFile`, the pages go to that file as a PDF of the printer's
    // page settings instead, through the save helper like every file the program writes: whole
    // or not at all, so that a print that fails or is aborted leaves an earlier file of that
    // name as it was.
    explicit PrintDocument(QPrinter &printer, const QString &pdfFile = QString());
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
    bool beginDocument();
    bool newPage();

    QPrinter &m_printer;
    QString m_pdfFile;
    std::unique_ptr<SafeFile> m_file;
    std::unique_ptr<QPdfWriter> m_pdf;
    // Declared last: it stops painting before the writer and the file go.
    QPainter m_painter;
    int m_pages = 0;
    bool m_failed = false;
    bool m_done = false;
};
