/*
 * Fills a report grid to a given size with cells named by position: row 2, column 3 reads "r2c3".
 * It then clears the undo history, so the fill itself cannot be undone.
 */
#include "support/ReportGrid.h"

#include "grid/List.h"

namespace reportgrid {
void fill(List &report, int columns, int rows)
{
    report.Clear();
    // Columns and rows are only added here, never removed, so the grid ends up with at least as
    // many as asked for.
    while (report.ColumnCount < columns)
        report.AddColumn(0, 60, QStringLiteral("C%1").arg(report.ColumnCount + 1));
    if (report.ListCount < rows) report.AddMoreThanOneRow(rows - report.ListCount);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c)
            report.ChangeItem(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    report.ClearUndoRedo();
}
} // namespace reportgrid
