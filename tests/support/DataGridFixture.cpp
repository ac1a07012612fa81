/*
 * Fills and reads a data grid for the grid tests. Rows and columns count from 1: the totals are
 * column 2 of rows 2 to 4, and a log record fills columns 9 to 14. An income uses columns 3 and 5,
 * and an expense uses columns 6 and 8.
 */
#include "support/DataGridFixture.h"

#include "grid/List.h"
#include "shell/DataGridLayout.h"

namespace datagrid {

void setUp(List &grid)
{
    grid.ClearEntireList();
    DataGridLayout::firstRunSetup(grid);
    // Clears the undo history so the setup itself cannot be undone during a test.
    grid.ClearUndoRedo();
}

void setTotals(List &grid, const QString &balance, const QString &income, const QString &expense)
{
    grid.ChangeItem(2, 2, balance);
    grid.ChangeItem(3, 2, income);
    grid.ChangeItem(4, 2, expense);
}

QString totals(const List &grid)
{
    // For example, a balance of 100, income of 50 and expense of 0 give "100|50|0".
    return cells(grid, 2, 2, 2) + QLatin1Char('|') + cells(grid, 3, 2, 2) + QLatin1Char('|') +
           cells(grid, 4, 2, 2);
}

QString cells(const List &grid, int row, int first, int last)
{
    QStringList parts;
    for (int c = first; c <= last; ++c)
        parts << grid.cellAt(row, c).Text;
    return parts.join(QLatin1Char('|'));
}

void putLog(List &grid, int row, const QString &record)
{
    // Unlike putIncome and putExpense, this adds rows until `row` exists.
    while (grid.ListCount < row)
        grid.AddRow();
    const QStringList parts = record.split(QLatin1Char('|'));
    // Each field goes to the next column from 9, so "3/14/2026|Salary|10" fills only columns 9 to
    // 11.
    for (int i = 0; i < parts.size(); ++i)
        grid.ChangeItem(row, 9 + i, parts[i]);
}

void putIncome(List &grid, int row, const QString &name, const QString &current)
{
    grid.ChangeItem(row, 3, name);
    grid.ChangeItem(row, 5, current);
}

void putExpense(List &grid, int row, const QString &name, const QString &current)
{
    grid.ChangeItem(row, 6, name);
    grid.ChangeItem(row, 8, current);
}

} // namespace datagrid
