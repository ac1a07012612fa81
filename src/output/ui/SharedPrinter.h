#pragma once

#include <QString>

class QPrinter;

// The program's one printer: the reports window's pages and the charts print to it, and the
// printer dialog shows and keeps its settings (device, copies, orientation, page range) from one
// use to the next.
class SharedPrinter
{
public:
    static QPrinter &printer();
    // The name of the printer that the program prints to; empty when no printer is installed.
    static QString deviceName();
    // Makes the printer a PDF printer called `name` that writes to `path`; the tests print
    // through it and read the file back.
    static void usePdf(const QString &name, const QString &path);

    // "Printer error detected!", a line break and "Check your system default printer settings
    // and status.": what a print that fails tells the user.
    static QString printerErrorText();
    // Shows it with the critical icon.
    static void showPrinterError();
};
