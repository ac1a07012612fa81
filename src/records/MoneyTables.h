#pragma once

#include <QString>
#include <QStringList>

class List;

enum class EntryKind
{
    Income,
    Expense
};

// The layout of the data grid's money tables and the rules every money action shares: the
// free-row rule, the name lookup, the name lists and the running totals.
class MoneyTables
{
public:
    // Settings rows that hold the running totals, value in column 2.
    static constexpr int TotalBalanceRow = 2;
    static constexpr int TotalIncomeRow = 3;
    static constexpr int TotalExpenseRow = 4;
    static constexpr int ValueColumn = 2;

    static constexpr int IncomeName = 3;
    static constexpr int IncomeNote = 4;
    static constexpr int IncomeCurrent = 5;
    static constexpr int ExpenseName = 6;
    static constexpr int ExpenseNote = 7;
    static constexpr int ExpenseCurrent = 8;
    static constexpr int LogDate = 9;
    static constexpr int LogName = 10;
    static constexpr int LogIncome = 11;
    static constexpr int LogExpense = 12;
    static constexpr int LogBalance = 13;
    static constexpr int LogNote = 14;

    static int keyColumn(EntryKind kind) { return kind == EntryKind::Income ? IncomeName : ExpenseName; }
    static int noteColumn(EntryKind kind) { return keyColumn(kind) + 1; }
    static int currentColumn(EntryKind kind) { return keyColumn(kind) + 2; }
    static int amountColumn(EntryKind kind) { return kind == EntryKind::Income ? LogIncome : LogExpense; }
    static int totalRow(EntryKind kind)
    {
        return kind == EntryKind::Income ? TotalIncomeRow : TotalExpenseRow;
    }
    // "Income" or "Expense": the type combo's texts and the words of the messages.
    static QString kindText(EntryKind kind);

    // First row, counted from row 1, whose cell in `keyColumn` is empty; appends one row when
    // there is none. The row is also left in the grid's iSelected. 0, and the grid left as it
    // was, when there is none and the grid has no room for another row: a writer then refuses
    // its action before it changes anything.
    static qint32 freeRow(List &grid, int keyColumn);
    // Exact, case-sensitive match of `name` in the table's key column, searched from the row
    // after `startAfter` to the last and then from row 1. 0 when the name is not there; a hit is
    // also left in iSelected.
    static qint32 findName(List &grid, EntryKind kind, const QString &name, qint32 startAfter = 0);
    // Every name of the table in grid order (the windows' lists sort them).
    static QStringList names(const List &grid, EntryKind kind);
    // The names as the windows list them: in the user's locale order, equal ones in grid order.
    static QStringList sortedNames(const List &grid, EntryKind kind);

    static double total(const List &grid, int row);
    static void setTotal(List &grid, int row, double value);
};
