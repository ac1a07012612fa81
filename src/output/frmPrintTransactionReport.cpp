/*
 * Sets up the transaction page through ReportPageLayout: six cell columns, A to F, with C to E
 * flagged true, a title area, the title text and a header spaced to match. setUserFont then
 * restyles only the name and note cells on every row.
 */
#include "output/frmPrintTransactionReport.h"

#include "output/PageArithmetic.h"

#include <cmath>

namespace {
// The words are placed by fixed runs of spaces, so "Income" starts after 4 + 4 + 15 + 11 + 8 = 42
// characters.
QString columnHeader()
{
    return QString(4, QLatin1Char(' ')) + QStringLiteral("Date") + QString(15, QLatin1Char(' ')) +
           QStringLiteral("Transaction") + QString(8, QLatin1Char(' ')) + QStringLiteral("Income") +
           QString(5, QLatin1Char(' ')) + QStringLiteral("Expense") + QString(4, QLatin1Char(' ')) +
           QStringLiteral("Balance") + QString(43, QLatin1Char(' ')) + QStringLiteral("Note");
}
} // namespace

frmPrintTransactionReport::frmPrintTransactionReport()
    : ReportPageLayout(QStringLiteral("frmPrintTransactionReport"),
                       {{QLatin1Char('A'), 120, 1335},
                        {QLatin1Char('B'), 1440, 1575},
                        {QLatin1Char('C'), 3000, 975, true},
                        {QLatin1Char('D'), 3960, 975, true},
                        {QLatin1Char('E'), 4920, 975, true},
                        {QLatin1Char('F'), 5880, 5415}},
                       QRect(1320, 840, 8055, 375), QStringLiteral("Transaction Report Printed on"),
                       columnHeader(), 8715)
{
}

void frmPrintTransactionReport::setUserFont(const QString &faceName, double pointSize)
{
    // A face that is blank after trimming falls back to arial(). A size that is NaN, infinite,
    // zero or negative falls back to 9.75, so ("", -1) gives arial() at 9.75.
    const QString face = faceName.trimmed().isEmpty() ? arial() : faceName.trimmed();
    const double size = std::isfinite(pointSize) && pointSize > 0 ? pointSize : 9.75;
    // Only columns B and F change, on every row from 1 to PageArithmetic::CellRows, each cell
    // reached by the name cellName builds from its letter and row.
    for (const QChar column : {QLatin1Char('B'), QLatin1Char('F')}) {
        for (int n = 1; n <= PageArithmetic::CellRows; ++n) {
            PageLabel &cell = label(cellName(column, n));
            cell.family = face;
            cell.pointSize = size;
        }
    }
}
