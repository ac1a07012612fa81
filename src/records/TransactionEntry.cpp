/*
 * Validates and records one income or expense. check turns the typed request into a Check. record
 * then writes the request into the first log row with an empty date, updates the balance and kind
 * totals, adds the amount to the named entry's current value and saves against the mark taken at
 * the start.
 */
#include "records/TransactionEntry.h"

#include "grid/List.h"
#include "records/AmountText.h"
#include "records/MoneyBook.h"

using MT = MoneyTables;

TransactionEntry::Check TransactionEntry::check(const Request &request)
{
    const std::optional<double> amount = AmountText::toDouble(request.amountText);
    if (!amount) return Check::NotNumber;
    // Written as a negated comparison, so zero, negative amounts and NaN all fail.
    if (!(*amount > 0.0)) return Check::NotAboveZero;
    if (request.name.isEmpty()) return Check::NoName;
    return Check::Ok;
}

QString TransactionEntry::message(Check check, EntryKind kind)
{
    switch (check) {
    case Check::Ok:
        break;
    case Check::NotNumber:
        return QStringLiteral("Transaction value must be numbered!");
    case Check::NotAboveZero:
        return QStringLiteral("Transaction value must be more than zero! ");
    case Check::NoName:
        return QStringLiteral("Please select ") + MT::kindText(kind) +
               QStringLiteral(" for this transaction.");
    }
    return QString();
}

TransactionEntry::Result TransactionEntry::record(MoneyBook &book, const Request &request)
{
    const int mark = book.mark(); // a save that fails takes this action back
    Result result;
    result.check = check(request);
    if (result.check != Check::Ok) return result;

    List &grid = book.grid();
    const double amount = *AmountText::toDouble(request.amountText);
    const bool income = request.kind == EntryKind::Income;

    // A row whose date cell was emptied, as by a single deletion, is reused; 0 means no row could
    // be had, and the request returns with nothing written or saved.
    const qint32 r = MT::freeRow(grid, MT::LogDate);
    result.row = r;
    result.full = r == 0;
    if (result.full) return result;
    grid.ChangeItem(r, MT::LogDate, request.date);
    grid.ChangeItem(r, MT::LogName, request.name);
    grid.ChangeItem(r, MT::amountColumn(request.kind), request.amountText);
    grid.ChangeItem(r, MT::LogNote, AmountText::singleLine(request.note));

    const double balance = MT::total(grid, MT::TotalBalanceRow);
    const double kindTotal = MT::total(grid, MT::totalRow(request.kind));
    // An income of 30 on a balance of 100 gives 130, and an expense of 30 gives 70; the kind's
    // total grows by 30 either way.
    MT::setTotal(grid, MT::TotalBalanceRow, income ? balance + amount : balance - amount);
    MT::setTotal(grid, MT::totalRow(request.kind), kindTotal + amount);
    // The log row keeps the balance cell's text as setTotal stored it.
    grid.ChangeItem(r, MT::LogBalance, grid.GetItem(MT::TotalBalanceRow, MT::ValueColumn));

    // The search starts after the new record; names are unique, so where it starts does not matter.
    const qint32 entry = MT::findName(grid, request.kind, request.name, r);
    result.entryRow = entry;
    if (entry > 0) {
        const int column = MT::currentColumn(request.kind);
        const double current = AmountText::valueOrZero(grid.GetItem(entry, column));
        result.newCurrentValue = AmountText::fromDouble(current + amount);
        grid.ChangeItem(entry, column, result.newCurrentValue);
    }
    result.saved = book.save(mark);
    return result;
}
