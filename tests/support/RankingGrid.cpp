/*
 * Clears a grid and gives it three 80-wide columns and one row per value: a numbered name, the
 * value, and a fixed note.
 */
#include "support/RankingGrid.h"

#include "grid/List.h"

namespace rankinggrid {

void fill(List &grid, const QStringList &values)
{
    grid.ClearEntireList();
    for (int c = 1; c <= 3; ++c)
        grid.AddColumn(0, 80, QString());
    int row = 0;
    for (const QString &v : values) {
        ++row;
        // Adds a row only when the grid has fewer than `row`, so rows it already holds are written
        // over. Names follow the row number: "Name1", "Name2".
        if (row > grid.ListCount) grid.AddRow();
        grid.ChangeItem(row, 1, QStringLiteral("Name%1").arg(row));
        grid.ChangeItem(row, 2, v);
        grid.ChangeItem(row, 3, QStringLiteral("note"));
    }
}

} // namespace rankinggrid
