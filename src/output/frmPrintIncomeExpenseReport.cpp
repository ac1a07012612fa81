/*
 * Sets up the income or expense ranking page through ReportPageLayout with three cell columns, A
 * to C (B flagged true), a title area, the title text and a header built for "Income".
 * columnHeader builds the same kind of header for any kind word.
 */
#include "output/frmPrintIncomeExpenseReport.h"

frmPrintIncomeExpenseReport::frmPrintIncomeExpenseReport()
    : ReportPageLayout(QStringLiteral("frmPrintIncomeExpenseReport"),
                       {{QLatin1Char('A'), 120, 2775},
                        {QLatin1Char('B'), 2880, 1575, true},
                        {QLatin1Char('C'), 4440, 6855}},
                       QRect(1080, 840, 8775, 375), QStringLiteral("Income Report Printed on "),
                       QString(2, QLatin1Char(' ')) + QStringLiteral("Income") +
                           QString(43, QLatin1Char(' ')) + QStringLiteral("Value") +
                           QString(33, QLatin1Char(' ')) + QStringLiteral("Note"),
                       10155)
{
}

// With "Income", "Value" starts after 1 + 6 + 50 = 57 characters; the constructor's own header
// reaches it after 2 + 6 + 43 = 51.
QString frmPrintIncomeExpenseReport::columnHeader(const QString &kindWord)
{
    return QLatin1Char(' ') + kindWord + QString(50, QLatin1Char(' ')) + QStringLiteral("Value") +
           QString(33, QLatin1Char(' ')) + QStringLiteral("Note");
}
