#pragma once

#include <QString>

class frmPrint;

// Prints the current-balance panel as one page: the four values are copied into the balance page
// `page`, the user is asked "Print to ...?", and the page goes to the printer with its current
// settings. True when a page was printed.
namespace BalancePrint {
bool lblPrint_Click(frmPrint &page, const QString &date, const QString &income, const QString &expense,
                    const QString &balance);
// "Printer error! Check your system's default printer settings and status."
QString printerErrorText();
} // namespace BalancePrint
