/*
 * Creates and deletes incomes and expenses on a MoneyBook. Creation checks the name, stores it,
 * then saves. Deletion is find(), then needsQuestion() with questionText() where needed, then
 * remove(), which moves the entry's current value out of the totals, clears its row and logs the
 * change. Both take a mark first, so a failed save undoes them.
 */
#include "records/EntryEditor.h"

#include "grid/List.h"
#include "records/AmountText.h"
#include "records/MoneyBook.h"

using MT = MoneyTables;

QString EntryEditor::createMessage(CreateCheck check, EntryKind kind, const QString &name)
{
    switch (check) {
    case CreateCheck::Ok:
        break;
    case CreateCheck::BlankName:
        return QStringLiteral("Name can't be blank! ");
    case CreateCheck::AlreadyExists:
        // For a duplicate income "Rent" this reads "Rent Already exist like an Income".
        return name + QStringLiteral(" Already exist like an ") + MT::kindText(kind);
    }
    return QString();
}

EntryEditor::Created EntryEditor::create(MoneyBook &book, EntryKind kind, const QString &name,
                                         const QString &note)
{
    const int mark = book.mark(); // a save that fails takes this action back
    Created result;
    // Line breaks and unpaired surrogates are removed before the blank and duplicate checks, so
    // both see the name as it would be stored: a name made only of line breaks is blank.
    const QString storedName = AmountText::singleLine(name);
    if (storedName.isEmpty()) {
        result.check = CreateCheck::BlankName;
        return result;
    }
    List &grid = book.grid();
    // Starting after the last row makes the search begin at row 1.
    if (MT::findName(grid, kind, storedName, grid.ListCount) > 0) {
        result.check = CreateCheck::AlreadyExists;
        return result;
    }
    const qint32 r = MT::freeRow(grid, MT::keyColumn(kind));
    result.full = r == 0;
    if (result.full) return result;
    grid.ChangeItem(r, MT::keyColumn(kind), storedName);
    grid.ChangeItem(r, MT::noteColumn(kind), AmountText::singleLine(note));
    // A new entry starts at "0", so deleting it straight away asks nothing.
    grid.ChangeItem(r, MT::currentColumn(kind), QStringLiteral("0"));
    result.row = r;
    result.saved = book.save(mark);
    return result;
}

QString EntryEditor::selectMessage(EntryKind kind)
{
    return QStringLiteral("Please select ") + MT::kindText(kind) + QStringLiteral(" to delete.");
}

std::optional<EntryEditor::Entry> EntryEditor::find(List &grid, EntryKind kind, const QString &name)
{
    if (name.isEmpty()) return std::nullopt;
    const qint32 r = MT::findName(grid, kind, name, grid.ListCount);
    if (r == 0) return std::nullopt;
    Entry entry;
    entry.row = r;
    entry.name = name;
    entry.currentValue = grid.GetItem(r, MT::currentColumn(kind));
    // An empty cell becomes "0", so needsQuestion() skips the question and the log record gets
    // "-0".
    if (entry.currentValue.isEmpty()) entry.currentValue = QStringLiteral("0");
    return entry;
}

QString EntryEditor::questionText(const Entry &entry)
{
    return QStringLiteral("Deleting ") + entry.name + QStringLiteral(" will change your balance for ") +
           entry.currentValue + QStringLiteral("!  Proceed with deletion?");
}

QString EntryEditor::questionTitle()
{
    return QStringLiteral("Attention: Deletion Warning! ");
}

EntryEditor::Deleted EntryEditor::remove(MoneyBook &book, EntryKind kind, const Entry &entry,
                                         const QDate &today)
{
    const int mark = book.mark(); // a save that fails takes this action back
    List &grid = book.grid();
    const bool income = kind == EntryKind::Income;
    const double c = AmountText::valueOrZero(entry.currentValue);

    // The deletion record's row first: without one the entry stays, with the totals.
    Deleted result;
    const qint32 r = MT::freeRow(grid, MT::LogDate);
    result.logRow = r;
    result.full = r == 0;
    if (result.full) return result;

    const double balance = MT::total(grid, MT::TotalBalanceRow);
    const double kindTotal = MT::total(grid, MT::totalRow(kind));
    // Deleting an income takes its value off the balance; deleting an expense gives it back. A
    // balance of 100 with an expense of 30 becomes 130, and the expense total drops by 30.
    MT::setTotal(grid, MT::TotalBalanceRow, income ? balance - c : balance + c);
    MT::setTotal(grid, MT::totalRow(kind), kindTotal - c);

    // Clears every column from the key through the current value on the entry's row.
    for (int column = MT::keyColumn(kind); column <= MT::currentColumn(kind); ++column)
        grid.ChangeItem(entry.row, column, QString());

    grid.ChangeItem(r, MT::LogDate, AmountText::fromDate(today));
    grid.ChangeItem(r, MT::LogName, entry.name);
    // The true negation keeps the record a number even for a negative current value.
    grid.ChangeItem(r, MT::amountColumn(kind), AmountText::negated(entry.currentValue));
    // The record's balance is the total just written, read back as text.
    grid.ChangeItem(r, MT::LogBalance, grid.GetItem(MT::TotalBalanceRow, MT::ValueColumn));
    grid.ChangeItem(r, MT::LogNote,
                    MT::kindText(kind) + QStringLiteral(" (") + entry.name + QStringLiteral(") deleted!"));
    result.saved = book.save(mark);
    return result;
}
