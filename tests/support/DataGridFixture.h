#pragma once

#include <QString>
#include <QStringList>

class List;

namespace datagrid {
// A data grid as a first run sets it up: the fourteen data columns and the seven settings rows,
// "0" in the three totals rows.
void setUp(List &grid);
// Sets the totals rows: balance, income, expense.
void setTotals(List &grid, const QString &balance, const QString &income, const QString &expense);
// The totals rows as "balance|income|expense".
QString totals(const List &grid);
// Cells first..last of a row joined with "|".
QString cells(const List &grid, int row, int first, int last);
// A log record in columns 9 to 14 of `row` from "date|name|income|expense|balance|note".
void putLog(List &grid, int row, const QString &record);
// An income (columns 3 and 5) or an expense (columns 6 and 8) of `row`: its name and current value.
void putIncome(List &grid, int row, const QString &name, const QString &current);
void putExpense(List &grid, int row, const QString &name, const QString &current);
} // namespace datagrid
