#include "support/DataGridFixture.h"

#include "grid/List.h"

namespace datagrid {

void setUp(List &grid)
{
    grid.ClearEntireList();
    static const char *captions[] = {"Property Name", "Value",   "Income",  "Note", "Current",
                                     "Expense",       "Note",    "Current", "Date", "Transaction",
                                     "Income",        "Expense", "Balance", "Note"};
    grid.SetColumnHeader(1, QString::fromLatin1(captions[0]));
    grid.LetWidthColumn(1, 100);
    for (int c = 2; c <= 14; ++c)
        grid.AddColumn(0, 60, QString::fromLatin1(captions[c - 1]));
    static const char *names[] = {"Password:", "Total Balance:", "Total Income:", "Total Expense:",
                                  "Version:",  "Font Name:",     "Font Size:"};
    grid.ChangeItem(1, 1, QString::fromLatin1(names[0]));
    for (int r = 2; r <= 7; ++r)
        grid.AddRow(QString::fromLatin1(names[r - 1]));
    for (int r = 2; r <= 4; ++r)
        grid.ChangeItem(r, 2, QStringLiteral("0"));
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
    while (grid.ListCount < row)
        grid.AddRow();
    const QStringList parts = record.split(QLatin1Char('|'));
    for (int i = 0; i < parts.size(); ++i)
        grid.ChangeItem(row, 9 + i, parts[i]);
}

} // namespace datagrid
