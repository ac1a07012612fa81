/*
 * Prints the balance page in a fixed order: the values are copied in, the user confirms the
 * device, an output file is settled, and one page is painted through PrintDocument. Each refusal
 * or failure returns false, and only a printer failure shows an error.
 */
#include "output/ui/BalancePrint.h"

#include "output/PagePainter.h"
#include "output/ReportFile.h"
#include "output/frmPrint.h"
#include "output/ui/PrintDocument.h"
#include "output/ui/SharedPrinter.h"
#include "platform/Prompter.h"

namespace BalancePrint {

QString printerErrorText()
{
    return QStringLiteral("Printer error! Check your system's default printer settings and status.");
}

bool lblPrint_Click(frmPrint &page, const QString &date, const QString &income, const QString &expense,
                    const QString &balance)
{
    // The values are copied before the question, so the page holds them even when the user answers
    // No.
    page.setValues(date, income, expense, balance);
    Prompter::Message question;
    question.text = QStringLiteral("Print to ") + SharedPrinter::deviceName() + QStringLiteral("?");
    question.buttons = Prompter::Buttons::YesNo;
    if (Prompter::instance().ask(question) != Prompter::Answer::Yes) return false;
    // nullopt means the user cancelled or the name was refused, and the print ends quietly; an
    // empty string means the real printer.
    const std::optional<QString> file =
        SharedPrinter::outputFile(ReportFile::defaultName(ReportFile::Kind::Balance));
    if (!file) return false;
    PrintDocument document(SharedPrinter::printer(), *file);
    QPainter *painter = document.beginPage();
    if (painter) PagePainter::paint(*painter, page);
    // When no page could be begun, finish is skipped because beginPage has already aborted the
    // document.
    if (!painter || !document.finish()) {
        Prompter::instance().show(printerErrorText(), Prompter::Icon::Critical);
        return false;
    }
    // tellPrinted says nothing for the empty name of a real printer, so only a PDF gets the
    // "Printed to" message.
    SharedPrinter::tellPrinted(*file);
    return true;
}

} // namespace BalancePrint
