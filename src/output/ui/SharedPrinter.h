#pragma once

#include <QPageLayout>
#include <QString>

#include <optional>

class QPrinter;
struct PrinterDialogRequest;

// The program's one printer: the reports window's pages and the charts print to it, and the
// printer dialog shows and keeps its settings (device, copies, orientation, page range, a file to
// print to) from one use to the next. Where no printer is installed it is the PDF printer "PDF":
// the desktops the program comes from always have a printer that prints to PDF files.
class SharedPrinter
{
public:
    static QPrinter &printer();
    // The name of the printer that the program prints to: "PDF" for the PDF printer.
    static QString deviceName();
    // Where the next document goes: an empty path for a real printer. For the PDF printer, the
    // file that the printer dialog's "Print to File" chose for this print, or else the file that
    // the user names in the save dialog, which offers `documentName` with ".pdf" in the
    // documents folder; ".pdf" is added to a name typed without it. A file is replaced only
    // after a question that names it. Nothing when the user cancels there or declines, and then
    // nothing is printed. Nothing either, after a message, for a file that a report could not be
    // saved over (the data file or a backup), however it was reached.
    static std::optional<QString> outputFile(const QString &documentName);

    // The print that a printer dialog starts, from before the dialog to the end of the print. A
    // file chosen in the dialog ("Print to File") serves that print alone: it is let go when the
    // scope ends, printed or not, so that no later print writes over it unasked.
    class DialogPrint
    {
    public:
        explicit DialogPrint(const QString &documentName);
        ~DialogPrint();
        DialogPrint(const DialogPrint &) = delete;
        DialogPrint &operator=(const DialogPrint &) = delete;

        // Shows the printer dialog for the printer; false when the user cancelled. For the PDF
        // printer the dialog offers the file that the save dialog would offer: the document's
        // name with ".pdf" in the documents folder, and not the folder the program was started
        // from, which Qt offers otherwise. Cancelled, the printer is left without that file, so
        // that a print that goes on without the dialog asks for its own.
        bool choosePrinter(const PrinterDialogRequest &request);

    private:
        QString m_documentName;
    };

    // A print that lays out its own page (size, orientation, margins, full page) gives the
    // printer back as it found it when the scope ends, so that the pages printed after it come
    // out as the user set them.
    class KeptPageSettings
    {
    public:
        KeptPageSettings();
        ~KeptPageSettings();
        KeptPageSettings(const KeptPageSettings &) = delete;
        KeptPageSettings &operator=(const KeptPageSettings &) = delete;

    private:
        QPageLayout m_layout;
        bool m_fullPage = false;
    };

    // "Printed to " and the file: where a PDF went, as the user is told once it is written.
    static QString printedText(const QString &file);
    // Tells it in a short message; a print to a real printer (no file) tells nothing.
    static void tellPrinted(const QString &file);

    // What the user is told when the file to print to is the data file or a backup.
    static QString refusedFileText(const QString &file);

    // "Printer error detected!", a line break and "Check your system default printer settings
    // and status.": what a print that fails tells the user.
    static QString printerErrorText();
    // Shows it with the critical icon.
    static void showPrinterError();
};
