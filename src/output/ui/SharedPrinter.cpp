#include "output/ui/SharedPrinter.h"

#include "output/ReportFile.h"
#include "platform/FileExtension.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QStandardPaths>

#include <memory>

namespace {
// Without an installed printer Qt has no device to print to: the printer is the PDF printer then,
// with no file of its own until a print asks for one.
void pdfWithoutPrinter(QPrinter &printer)
{
    if (printer.outputFormat() == QPrinter::NativeFormat && printer.printerName().isEmpty())
        printer.setOutputFormat(QPrinter::PdfFormat);
}

// Where a PDF goes unless the user names another folder. A desktop without a documents folder
// offers the home folder instead.
QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString pdfName(const QString &documentName)
{
    return documentName + QStringLiteral(".pdf");
}

// A print is refused the files that no report may take the place of, by the save dialogs' own
// rule, which follows links. Told before anything is printed.
bool refused(const QString &file)
{
    if (!ReportFile::isProtectedTarget(file)) return false;
    Prompter::instance().show(SharedPrinter::refusedFileText(file), Prompter::Icon::Critical);
    return true;
}
} // namespace

QPrinter &SharedPrinter::printer()
{
    static std::unique_ptr<QPrinter> printer;
    if (!printer) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        pdfWithoutPrinter(*printer);
    }
    return *printer;
}

SharedPrinter::DialogPrint::DialogPrint(const QString &documentName) : m_documentName(documentName)
{
    // The dialog names its file, and the print job, after the document.
    printer().setDocName(documentName);
}

bool SharedPrinter::DialogPrint::choosePrinter(const PrinterDialogRequest &request)
{
    QPrinter &p = printer();
    // Qt's dialog shows the printer's own file, and makes one up only for a printer without it.
    const bool offered = p.outputFormat() == QPrinter::PdfFormat && p.outputFileName().isEmpty();
    if (offered) p.setOutputFileName(QDir(documentsFolder()).filePath(pdfName(m_documentName)));
    const bool accepted = Prompter::instance().choosePrinter(p, request);
    if (!accepted && offered) {
        p.setOutputFileName(QString());
        pdfWithoutPrinter(p);
    }
    return accepted;
}

SharedPrinter::DialogPrint::~DialogPrint()
{
    QPrinter &p = printer();
    if (p.outputFileName().isEmpty()) return;
    // Back to the printer chosen, or to the PDF printer that asks for each print's file.
    p.setOutputFileName(QString());
    pdfWithoutPrinter(p);
}

SharedPrinter::KeptPageSettings::KeptPageSettings()
    : m_layout(printer().pageLayout()), m_fullPage(printer().fullPage())
{
}

SharedPrinter::KeptPageSettings::~KeptPageSettings()
{
    QPrinter &p = printer();
    // A printer that refuses the layout whole still takes back its parts.
    if (!p.setPageLayout(m_layout)) {
        p.setPageSize(m_layout.pageSize());
        p.setPageOrientation(m_layout.orientation());
        p.setPageMargins(m_layout.margins(), m_layout.units());
    }
    p.setFullPage(m_fullPage);
}

QString SharedPrinter::deviceName()
{
    const QPrinter &p = printer();
    if (p.outputFormat() == QPrinter::PdfFormat) return QStringLiteral("PDF");
    return p.printerName();
}

std::optional<QString> SharedPrinter::outputFile(const QString &documentName)
{
    QPrinter &p = printer();
    p.setDocName(documentName);
    // The printer dialog's "Print to File" takes any name, the data file's too, and the print
    // would follow a link to it.
    const QString chosenInDialog = p.outputFileName();
    if (!chosenInDialog.isEmpty()) {
        if (refused(chosenInDialog)) return std::nullopt;
        if (p.outputFormat() == QPrinter::PdfFormat) return chosenInDialog;
    }
    if (p.outputFormat() != QPrinter::PdfFormat) return QString();
    Prompter::FileRequest request;
    request.title = QStringLiteral("Save Print Output As");
    request.directory = documentsFolder();
    request.fileName = pdfName(documentName);
    request.filters = {QStringLiteral("PDF Document (*.pdf)")};
    request.confirmOverwrite = true;
    Prompter &prompter = Prompter::instance();
    const std::optional<QString> chosen = prompter.saveFileName(request);
    if (!chosen || chosen->isEmpty()) return std::nullopt;
    // A PDF is named as one. The dialog asked about the name as typed: a file that only the
    // extension names is asked about here.
    const QString path = FileExtension::ensure(*chosen, u"pdf");
    // The name as typed counts too, as in the report save dialogs.
    if (refused(*chosen) || (path != *chosen && refused(path))) return std::nullopt;
    if (path != *chosen && QFileInfo::exists(path) &&
        !prompter.askYesNo(QDir::toNativeSeparators(path) +
                               QStringLiteral(" already exists.\nDo you want to replace it?"),
                           Prompter::Icon::Exclamation, Prompter::Answer::No))
        return std::nullopt;
    return path;
}

QString SharedPrinter::refusedFileText(const QString &file)
{
    return QStringLiteral("You can't print to ") + QDir::toNativeSeparators(file) +
           QStringLiteral(".\nThat file keeps your Penvara data.");
}

QString SharedPrinter::printedText(const QString &file)
{
    return QStringLiteral("Printed to ") + QDir::toNativeSeparators(file);
}

void SharedPrinter::tellPrinted(const QString &file)
{
    if (!file.isEmpty()) Prompter::instance().show(printedText(file), Prompter::Icon::Information);
}

QString SharedPrinter::printerErrorText()
{
    return QStringLiteral("Printer error detected!\nCheck your system default printer settings and status.");
}

void SharedPrinter::showPrinterError()
{
    Prompter::instance().show(printerErrorText(), Prompter::Icon::Critical);
}
