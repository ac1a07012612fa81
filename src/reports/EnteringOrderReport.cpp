/*
 * Turns the data file into the entering-order report: it loads and checks the file, then cuts the
 * grid down to its log columns, names column 6 "Note" and sets six column widths.
 */
#include "reports/EnteringOrderReport.h"

#include "grid/List.h"
#include "shell/DataGridLayout.h"

namespace {
constexpr int StrippedColumns = 8;
constexpr int Widths[] = {65, 120, 60, 60, 60, 90};
} // namespace

EnteringOrderReport::Result EnteringOrderReport::build(List &report, const QString &dataFile)
{
    if (report.OpenFile(dataFile) != ListLoadResult::Loaded || !DataGridLayout::signatureValid(report))
        return Result::InvalidFormat;
    // Each removal shifts the next column into place 1, so eight removals drop columns 1 to 8 and
    // keep column 0.
    for (int i = 0; i < StrippedColumns; ++i)
        report.RemoveColumn(1);
    report.SetColumnHeader(6, QStringLiteral("Note"));
    for (int c = 1; c <= 6; ++c)
        report.LetWidthColumn(c, Widths[c - 1]);
    return Result::Built;
}

QString EnteringOrderReport::invalidFormatText()
{
    return QStringLiteral("Invalid File Format!");
}
