#include "reports/EnteringOrderReport.h"

#include "grid/List.h"

namespace {
constexpr int StrippedColumns = 8;
constexpr int Widths[] = {65, 120, 60, 60, 60, 90};
} // namespace

EnteringOrderReport::Result EnteringOrderReport::build(List &report, const QString &dataFile)
{
    if (report.OpenFile(dataFile) != ListLoadResult::Loaded || !hasSignature(report))
        return Result::InvalidFormat;
    for (int i = 0; i < StrippedColumns; ++i)
        report.RemoveColumn(1);
    report.SetColumnHeader(6, QStringLiteral("Note"));
    for (int c = 1; c <= 6; ++c)
        report.LetWidthColumn(c, Widths[c - 1]);
    return Result::Built;
}

bool EnteringOrderReport::hasSignature(const List &grid)
{
    static const char *names[] = {
        "Password:", "Total Balance:", "Total Income:", "Total Expense:", "Version:"};
    for (int r = 1; r <= 5; ++r) {
        if (grid.GetItem(r, 1) != QLatin1String(names[r - 1])) return false;
    }
    return true;
}

QString EnteringOrderReport::invalidFormatText()
{
    return QStringLiteral("Invalid File Format!");
}
