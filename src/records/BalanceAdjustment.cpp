/*
 * Checks, confirms and applies a balance adjustment. check() vets the typed boxes against the
 * totals shown. addsUp() decides whether the user is asked sumQuestion(). apply() writes the three
 * totals and one log record, then saves back to the mark.
 */
#include "records/BalanceAdjustment.h"

#include "grid/List.h"
#include "records/AmountText.h"
#include "records/MoneyBook.h"
#include "records/MoneyTables.h"

using MT = MoneyTables;

BalanceAdjustment::Check BalanceAdjustment::check(const Values &current, const Values &typed)
{
    // All three equal counts as no change even when some of them are not numbers; the number tests
    // only come after.
    if (typed.income == current.income && typed.expense == current.expense &&
        typed.balance == current.balance)
        return Check::Unchanged;
    if (!AmountText::isNumber(typed.income)) return Check::IncomeNotNumber;
    if (!AmountText::isNumber(typed.expense)) return Check::ExpenseNotNumber;
    if (!AmountText::isNumber(typed.balance)) return Check::BalanceNotNumber;
    return Check::Ok;
}

QString BalanceAdjustment::message(Check check)
{
    switch (check) {
    case Check::Ok:
        break;
    case Check::Unchanged:
        return QStringLiteral("The old and new values are the same");
    case Check::IncomeNotNumber:
        return QStringLiteral(" Enter numbers only for your new income");
    case Check::ExpenseNotNumber:
        return QStringLiteral(" Enter numbers only for your new expense");
    case Check::BalanceNotNumber:
        return QStringLiteral(" Enter numbers only for your new balance");
    }
    return QString();
}

bool BalanceAdjustment::addsUp(const Values &typed)
{
    const double income = AmountText::valueOrZero(typed.income);
    const double expense = AmountText::valueOrZero(typed.expense);
    const double balance = AmountText::valueOrZero(typed.balance);
    // The comparison is exact: income 0.3, expense 0.1 and balance 0.2 give 0.19999999999999998 on
    // the left, so the question is asked.
    return income - expense == balance;
}

QString BalanceAdjustment::sumQuestion()
{
    return QStringLiteral("Your new balance is not equal your new income minus your new expense. Are you "
                          "sure you want to adjust balance to these values?");
}

QString BalanceAdjustment::sumQuestionTitle()
{
    return QStringLiteral("Attention: Adjustments Math Warning! ");
}

BalanceAdjustment::Values BalanceAdjustment::currentTotals(const MoneyBook &book)
{
    const List &grid = book.grid();
    // Braced in the order of the Values fields: income, expense, balance.
    return {grid.GetItem(MT::TotalIncomeRow, MT::ValueColumn),
            grid.GetItem(MT::TotalExpenseRow, MT::ValueColumn),
            grid.GetItem(MT::TotalBalanceRow, MT::ValueColumn)};
}

BalanceAdjustment::Result BalanceAdjustment::apply(MoneyBook &book, const Values &typed, const QDate &today)
{
    const int mark = book.mark(); // a save that fails takes this action back
    List &grid = book.grid();
    // The record's row first: totals without their record are no adjustment.
    Result result;
    // freeRow reuses the first row whose date cell is empty, else adds one. A result of 0 means
    // neither, and the return comes before any total is written.
    const qint32 r = MT::freeRow(grid, MT::LogDate);
    result.row = r;
    result.full = r == 0;
    if (result.full) return result;
    grid.ChangeItem(MT::TotalBalanceRow, MT::ValueColumn, typed.balance);
    grid.ChangeItem(MT::TotalIncomeRow, MT::ValueColumn, typed.income);
    grid.ChangeItem(MT::TotalExpenseRow, MT::ValueColumn, typed.expense);

    const QString adjustment = QStringLiteral("Adjustment");
    grid.ChangeItem(r, MT::LogDate, AmountText::fromDate(today));
    grid.ChangeItem(r, MT::LogName, adjustment);
    // The record holds the new totals as typed, not their differences from the old ones.
    grid.ChangeItem(r, MT::LogIncome, typed.income);
    grid.ChangeItem(r, MT::LogExpense, typed.expense);
    grid.ChangeItem(r, MT::LogBalance, typed.balance);
    grid.ChangeItem(r, MT::LogNote, adjustment);
    // On failure, every change since the mark is taken back, the totals and the record alike.
    result.saved = book.save(mark);
    return result;
}
