#include "output/ui/SharedPrinter.h"

#include "platform/Prompter.h"

#include <QPrinter>

#include <memory>

namespace {
struct PrinterState
{
    std::unique_ptr<QPrinter> printer;
    QString pdfName;
};

PrinterState &state()
{
    static PrinterState s;
    if (!s.printer) s.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return s;
}
} // namespace

QPrinter &SharedPrinter::printer()
{
    return *state().printer;
}

QString SharedPrinter::deviceName()
{
    PrinterState &s = state();
    // A PDF printer has no device of its own; it answers to the name it was given.
    if (s.printer->outputFormat() == QPrinter::PdfFormat) return s.pdfName;
    return s.printer->printerName();
}

void SharedPrinter::usePdf(const QString &name, const QString &path)
{
    PrinterState &s = state();
    s.printer->setOutputFormat(QPrinter::PdfFormat);
    s.printer->setOutputFileName(path);
    s.pdfName = name;
}

QString SharedPrinter::printerErrorText()
{
    return QStringLiteral("Printer error detected!\nCheck your system default printer settings and status.");
}

void SharedPrinter::showPrinterError()
{
    Prompter::instance().show(printerErrorText(), Prompter::Icon::Critical);
}
