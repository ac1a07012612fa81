/*
 * Row-level helpers over the key, current and total cells that the money actions share; freeRow
 * and findName also select the row they return.
 */
#include "records/MoneyTables.h"

#include "grid/List.h"
#include "records/AmountText.h"

#include <algorithm>

QString MoneyTables::kindText(EntryKind kind)
{
    return kind == EntryKind::Income ? QStringLiteral("Income") : QStringLiteral("Expense");
}

qint32 MoneyTables::freeRow(List &grid, int keyColumn)
{
    // An empty key cell within the list is reused before any row is added.
    if (const qint32 r = grid.firstRowWithoutText(keyColumn); r <= grid.ListCount) {
        grid.iSelected = r;
        return r;
    }
    // AddRow's result is returned as it is; only a positive row is selected.
    const qint32 row = grid.AddRow();
    if (row > 0) grid.iSelected = row;
    return row;
}

qint32 MoneyTables::findName(List &grid, EntryKind kind, const QString &name, qint32 startAfter)
{
    const int column = keyColumn(kind);
    const qint32 count = grid.ListCount;
    if (startAfter < 0 || startAfter > count) startAfter = count;
    for (qint32 i = 1; i <= count; ++i) {
        // The search wraps around: with 10 rows and startAfter 7 the order is 8, 9, 10, then 1 to
        // 7, so a repeated search moves on to the next match.
        const qint32 r = (startAfter + i - 1) % count + 1;
        if (grid.cellAt(r, column).Text == name) {
            grid.iSelected = r;
            return r;
        }
    }
    return 0;
}

QStringList MoneyTables::names(const List &grid, EntryKind kind)
{
    const int column = keyColumn(kind);
    QStringList list;
    for (qint32 r = 1; r <= grid.ListCount; ++r) {
        const QString &name = grid.cellAt(r, column).Text;
        if (!name.isEmpty()) list << name;
    }
    return list;
}

QStringList MoneyTables::sortedNames(const List &grid, EntryKind kind)
{
    QStringList list = names(grid, kind);
    // The sort is stable, so names the locale ranks equal keep their grid order.
    std::stable_sort(list.begin(), list.end(), [](const QString &a, const QString &b) {
        return QString::localeAwareCompare(a, b) < 0;
    });
    return list;
}

double MoneyTables::total(const List &grid, int row)
{
    // An empty or non-number total reads as 0.
    return AmountText::valueOrZero(grid.GetItem(row, ValueColumn));
}

void MoneyTables::setTotal(List &grid, int row, double value)
{
    grid.ChangeItem(row, ValueColumn, AmountText::fromDouble(value));
}
