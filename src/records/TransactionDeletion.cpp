/*
 * Carries out the two ways of taking transactions out of the log, and holds the questions and
 * messages shown around them. deleteAll renews the log and current-value columns of the data grid
 * and saves. A single deletion first passes checkSelection, which holds a report row against the
 * same data-grid row; deleteOne then empties that row and reverses its amount in the settings
 * totals and in the named entry's current value, leaving the save to the caller.
 */
#include "records/TransactionDeletion.h"

#include "grid/List.h"
#include "records/AmountText.h"
#include "records/MoneyBook.h"

using MT = MoneyTables;

namespace {
// The report's six columns line up with the log columns, report column c with data column LogDate
// + c - 1.
constexpr int ReportColumns = 6;
constexpr int DataColumnWidth = 60;
} // namespace

QString TransactionDeletion::deleteAllQuestion()
{
    return QStringLiteral("Attention! Deleting all your transactions from Penvara should be done only after "
                          "fresh backup file was created! Continue with delition ?");
}

QString TransactionDeletion::handOverText()
{
    return QStringLiteral(
        "Select the Transaction that you would like to delete and click on the Delete Transaction button ");
}

QString TransactionDeletion::deleteOneQuestion()
{
    return QStringLiteral(
        "Attention! Deleting the Transaction will permanently delete selected transaction and "
        "change your current balance!  You should only use this option if you enter "
        "transaction by error.  Continue with permanently deleting the transaction?");
}

QString TransactionDeletion::questionTitle()
{
    return QStringLiteral("Not Reversible Action");
}

QString TransactionDeletion::message(Selection selection)
{
    switch (selection) {
    case Selection::Ok:
        break;
    case Selection::NothingSelected:
        return QStringLiteral("Please select a transaction to delete.");
    case Selection::AdjustmentRecord:
        return QStringLiteral("Please select a transaction to delete. You can't delete adjustment record!");
    }
    return QString();
}

bool TransactionDeletion::deleteAll(MoneyBook &book)
{
    const int mark = book.mark(); // a save that fails takes this action back
    List &grid = book.grid();
    // Each log column is removed and added back under its caption, which leaves the log empty;
    // captions are indexed from LogDate, so column 9 gets "Date" and column 14 "Note".
    for (int column = MT::LogNote; column >= MT::LogDate; --column)
        grid.RemoveColumn(column);
    const char *captions[] = {"Date", "Transaction", "Income", "Expense", "Balance", "Note"};
    for (int column = MT::LogDate; column <= MT::LogNote; ++column)
        grid.AddColumn(column, DataColumnWidth, QString::fromLatin1(captions[column - MT::LogDate]));
    for (int column : {MT::IncomeCurrent, MT::ExpenseCurrent}) {
        grid.RemoveColumn(column);
        grid.AddColumn(column, DataColumnWidth, QStringLiteral("Current"));
    }
    return book.save(mark);
}

TransactionDeletion::Selection TransactionDeletion::checkSelection(const List &report, qint32 row,
                                                                   bool pickedInThisShowing, const List &data)
{
    if (!pickedInThisShowing || row < 1 || row > report.ListCount) return Selection::NothingSelected;
    const QString name = report.GetItem(row, 2);
    if (name.isEmpty()) return Selection::NothingSelected;
    // Each report cell must equal its data cell, for example report column 2 against data column
    // 10 (LogName); one difference means the report no longer shows this row. This runs before the
    // adjustment test, so a stale row never reports AdjustmentRecord.
    for (int c = 1; c <= ReportColumns; ++c) {
        if (report.GetItem(row, c) != data.GetItem(row, MT::LogDate + c - 1))
            return Selection::NothingSelected;
    }
    if (name == QLatin1String("Adjustment")) return Selection::AdjustmentRecord;
    return Selection::Ok;
}

TransactionDeletion::Deleted TransactionDeletion::deleteOne(List &data, qint32 row)
{
    Deleted result;
    result.name = data.GetItem(row, MT::LogName);
    // The expense cell is read after the income cell, so a row holding both is taken back as an
    // expense.
    if (!data.GetItem(row, MT::LogIncome).isEmpty()) {
        result.kind = EntryKind::Income;
        result.amount = data.GetItem(row, MT::LogIncome);
    }
    if (!data.GetItem(row, MT::LogExpense).isEmpty()) {
        result.kind = EntryKind::Expense;
        result.amount = data.GetItem(row, MT::LogExpense);
    }
    for (int column = MT::LogDate; column <= MT::LogNote; ++column)
        data.ChangeItem(row, column, QString());

    // Empty total cells become "0" before they are read, even when the row turns out to hold no
    // amount.
    for (int r : {MT::TotalBalanceRow, MT::TotalIncomeRow, MT::TotalExpenseRow}) {
        if (data.GetItem(r, MT::ValueColumn).isEmpty())
            data.ChangeItem(r, MT::ValueColumn, QStringLiteral("0"));
    }
    // A row with a name but no amount takes nothing back.
    if (!result.kind) return result;

    const EntryKind kind = *result.kind;
    const double a = AmountText::valueOrZero(result.amount);
    const double balance = MT::total(data, MT::TotalBalanceRow);
    const double kindTotal = MT::total(data, MT::totalRow(kind));
    // Deleting an expense of 30 from a balance of 100 gives 130 and lowers the expense total by
    // 30; an income works the other way.
    MT::setTotal(data, MT::TotalBalanceRow, kind == EntryKind::Income ? balance - a : balance + a);
    MT::setTotal(data, MT::totalRow(kind), kindTotal - a);

    // The search starts after the deleted row and wraps to row 1; a name no longer in its table
    // leaves entryRow 0 and changes no current value.
    const qint32 entry = result.name.isEmpty() ? 0 : MT::findName(data, kind, result.name, row);
    result.entryRow = entry;
    if (entry > 0) {
        const int column = MT::currentColumn(kind);
        // An empty current cell is first written as "0"; a current value of 50 less an amount of
        // 30 is then stored as the text of 20.
        if (data.GetItem(entry, column).isEmpty()) data.ChangeItem(entry, column, QStringLiteral("0"));
        result.newCurrentValue =
            AmountText::fromDouble(AmountText::valueOrZero(data.GetItem(entry, column)) - a);
        data.ChangeItem(entry, column, result.newCurrentValue);
    }
    return result;
}
