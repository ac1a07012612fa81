/*
 * Tests TransactionEntry on a fixture data grid. Before each slot, init names Salary in row 3 with
 * current value 100 and Food in row 1 with current value 40, and sets the totals to 500|800|300.
 * Each request is recorded through a MoneyBook that saves to a fresh test folder, or through
 * m_failing, whose saves fail. The checks follow one entry's amount into the three totals, into
 * the named entry's current value, and into a log record in columns 9 to 14. They also check how
 * log rows are reused or appended, and that a failed save leaves the grid matching the file on
 * disk.
 */
#include "grid/List.h"
#include "records/MoneyBook.h"
#include "records/TransactionDeletion.h"
#include "records/TransactionEntry.h"
#include "support/DataGridFixture.h"

#include "support/TestHome.h"

#include <QtTest>

using MT = MoneyTables;

class TestTransactionEntry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void checks_data();
    void checks();
    void recordsIncomeAndExpense_data();
    void recordsIncomeAndExpense();
    void reusesFreedLogRowAndAppendsWhenFull();
    void emptiedCurrentValueCountsAsZero();
    void unknownNameChangesNoCurrentValue();
    void failedSaveIsReported();
    void everySaveEmptiesTheJournal();

private:
    // Builds a request with a fixed date of 3/14/2026 and the note "weekly", so every expected log
    // record in the data tables starts with that date and ends with that note.
    TransactionEntry::Request request(EntryKind kind, const QString &name, const QString &amount) const;
    List m_grid;
    // Saves go to the test's own program folder; m_failing names a folder that does not exist.
    MoneyBook m_book{m_grid, testhome::fresh() + QStringLiteral("/0.pnvr")};
    MoneyBook m_failing{m_grid, QStringLiteral("/nonexistent-penvara-folder/0.pnvr")};
};

void TestTransactionEntry::init()
{
    // The fixture's setUp runs first, so the entry and total cells written after it are the same
    // starting state for every slot.
    datagrid::setUp(m_grid);
    m_grid.ChangeItem(3, MT::IncomeName, QStringLiteral("Salary"));
    m_grid.ChangeItem(3, MT::IncomeCurrent, QStringLiteral("100"));
    m_grid.ChangeItem(1, MT::ExpenseName, QStringLiteral("Food"));
    m_grid.ChangeItem(1, MT::ExpenseCurrent, QStringLiteral("40"));
    // Totals read back in this order: the first moves with every entry, the second with incomes,
    // the third with expenses. An income of 25 gives 525|825|300.
    datagrid::setTotals(m_grid, QStringLiteral("500"), QStringLiteral("800"), QStringLiteral("300"));
}

TransactionEntry::Request TestTransactionEntry::request(EntryKind kind, const QString &name,
                                                        const QString &amount) const
{
    TransactionEntry::Request r;
    r.kind = kind;
    r.name = name;
    r.amountText = amount;
    r.date = QStringLiteral("3/14/2026");
    r.note = QStringLiteral("weekly");
    return r;
}

void TestTransactionEntry::checks_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // Each row pairs an amount and a name with the message check must give, or an empty message
    // when the request is accepted.
    QTest::newRow("empty amount") << ""
                                  << "Salary"
                                  << "Transaction value must be numbered!";
    QTest::newRow("lone dot") << "."
                              << "Salary"
                              << "Transaction value must be numbered!";
    QTest::newRow("zero") << "0"
                          << "Salary"
                          << "Transaction value must be more than zero! ";
    QTest::newRow("zero with decimals") << "0.00"
                                        << "Salary"
                                        << "Transaction value must be more than zero! ";
    // Amount 0 with no name still gives the amount message, so the amount is checked before the
    // name.
    QTest::newRow("amount before name") << "0"
                                        << ""
                                        << "Transaction value must be more than zero! ";
    QTest::newRow("no name") << "5"
                             << ""
                             << "Please select Income for this transaction.";
    QTest::newRow("fine") << "5"
                          << "Salary"
                          << "";
}

void TestTransactionEntry::checks()
{
    QFETCH(QString, amount);
    QFETCH(QString, name);
    QFETCH(QString, message);
    const TransactionEntry::Request r = request(EntryKind::Income, name, amount);
    // Snapshot of the totals and the cells of log row 1, to show that a rejected request writes
    // nothing at all.
    const QString before = datagrid::totals(m_grid) + datagrid::cells(m_grid, 1, 9, 14);
    QCOMPARE(TransactionEntry::message(TransactionEntry::check(r), EntryKind::Income), message);
    // Only rejected requests are recorded here: record must report row 0 and leave the snapshot
    // unchanged.
    if (!message.isEmpty()) {
        const TransactionEntry::Result result = TransactionEntry::record(m_book, r);
        QCOMPARE(result.row, 0);
        QCOMPARE(datagrid::totals(m_grid) + datagrid::cells(m_grid, 1, 9, 14), before);
    }
}

void TestTransactionEntry::recordsIncomeAndExpense_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("totals");
    QTest::addColumn<int>("entryRow");
    QTest::addColumn<QString>("current");
    // Income 25: the balance is 500 + 25 = 525, the income total is 800 + 25 = 825, and Salary's
    // current value in row 3 is 100 + 25 = 125. The record's columns are date, name, income,
    // expense, balance and note.
    QTest::newRow("income") << int(EntryKind::Income) << "Salary"
                            << "25"
                            << "3/14/2026|Salary|25||525|weekly"
                            << "525|825|300" << 3 << "125";
    // Expense 25: the balance is 500 - 25 = 475, the expense total is 300 + 25 = 325, and Food in
    // row 1 goes from 40 to 65. The income cell of the record stays empty.
    QTest::newRow("expense") << int(EntryKind::Expense) << "Food"
                             << "25"
                             << "3/14/2026|Food||25|475|weekly"
                             << "475|800|325" << 1 << "65";
    // The record keeps "007" as typed, but the sums read it as 7: 507, 807 and 107.
    QTest::newRow("leading zeros stored as typed") << int(EntryKind::Income) << "Salary"
                                                   << "007"
                                                   << "3/14/2026|Salary|007||507|weekly"
                                                   << "507|807|300" << 3 << "107";
    // Decimals carry into every sum: 500 - 0.1 = 499.9, 300 + 0.1 = 300.1 and 40 + 0.1 = 40.1.
    QTest::newRow("decimals") << int(EntryKind::Expense) << "Food"
                              << "0.1"
                              << "3/14/2026|Food||0.1|499.9|weekly"
                              << "499.9|800|300.1" << 1 << "40.1";
}

void TestTransactionEntry::recordsIncomeAndExpense()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, amount);
    QFETCH(QString, record);
    QFETCH(QString, totals);
    QFETCH(int, entryRow);
    QFETCH(QString, current);
    const TransactionEntry::Result result =
        TransactionEntry::record(m_book, request(EntryKind(kind), name, amount));
    QCOMPARE(result.check, TransactionEntry::Check::Ok);
    // The log starts empty after init, so the first record lands in row 1.
    QCOMPARE(result.row, 1);
    QCOMPARE(datagrid::cells(m_grid, 1, 9, 14), record);
    QCOMPARE(datagrid::totals(m_grid), totals);
    QCOMPARE(result.entryRow, entryRow);
    QCOMPARE(result.newCurrentValue, current);
    QCOMPARE(m_grid.GetItem(entryRow, MT::currentColumn(EntryKind(kind))), current);
    // Recording into a free log row adds no row; the grid keeps its 7 rows.
    QCOMPARE(m_grid.ListCount, 7);
}

void TestTransactionEntry::reusesFreedLogRowAndAppendsWhenFull()
{
    // Seven records of 1 fill log rows 1 to 7 without adding a row; the eighth has no free row and
    // appends row 8.
    for (int i = 0; i < 7; ++i)
        (void)TransactionEntry::record(m_book, request(EntryKind::Income, "Salary", "1"));
    QCOMPARE(m_grid.ListCount, 7);
    const TransactionEntry::Result appended =
        TransactionEntry::record(m_book, request(EntryKind::Income, "Salary", "1"));
    QCOMPARE(appended.row, 8);
    QCOMPARE(m_grid.ListCount, 8);
    // Emptying log row 4's six cells frees it, so the next record reuses row 4 instead of
    // appending row 9.
    for (int c = 9; c <= 14; ++c)
        m_grid.ChangeItem(4, c, QString());
    QCOMPARE(TransactionEntry::record(m_book, request(EntryKind::Income, "Salary", "1")).row, 4);
    // Nine records of 1 each: Salary is 100 + 9 = 109, and the balance written in row 4 is 500 + 9
    // = 509.
    QCOMPARE(m_grid.GetItem(3, MT::IncomeCurrent), QStringLiteral("109"));
    QCOMPARE(m_grid.GetItem(4, MT::LogBalance), QStringLiteral("509"));
}

void TestTransactionEntry::emptiedCurrentValueCountsAsZero()
{
    // With the current value emptied, 10 is added to zero and gives 10.
    m_grid.ChangeItem(3, MT::IncomeCurrent, QString());
    const auto result = TransactionEntry::record(m_book, request(EntryKind::Income, "Salary", "10"));
    QCOMPARE(m_grid.GetItem(3, MT::IncomeCurrent), QStringLiteral("10"));
    QCOMPARE(result.newCurrentValue, QStringLiteral("10"));
}

void TestTransactionEntry::unknownNameChangesNoCurrentValue()
{
    // "salary" is not "Salary": the record and totals are written, no current value moves.
    const auto result = TransactionEntry::record(m_book, request(EntryKind::Income, "salary", "10"));
    // An entryRow of 0 means no entry matched. The totals still move: 500 + 10 and 800 + 10.
    QCOMPARE(result.entryRow, 0);
    QCOMPARE(datagrid::totals(m_grid), QStringLiteral("510|810|300"));
    QCOMPARE(m_grid.GetItem(3, MT::IncomeCurrent), QStringLiteral("100"));
    QCOMPARE(datagrid::cells(m_grid, 1, 9, 14), QStringLiteral("3/14/2026|salary|10||510|weekly"));
}

void TestTransactionEntry::failedSaveIsReported()
{
    auto r = request(EntryKind::Expense, "Food", "5");
    // The line break in the note is dropped when the note is stored, as the next check shows.
    r.note = QStringLiteral("two\nlines");
    const auto stored = TransactionEntry::record(m_book, r);
    QVERIFY(stored.saved);
    QCOMPARE(m_grid.GetItem(1, MT::LogNote), QStringLiteral("twolines"));

    // A save that fails takes the whole transaction back: the grid keeps what the file holds,
    // so a later save cannot write what the user was told was not saved.
    const QString totals = datagrid::totals(m_grid);
    const QString food = m_grid.GetItem(1, MT::ExpenseCurrent);
    // m_failing writes to the same grid as m_book, so only the save differs from the first record.
    const auto failed = TransactionEntry::record(m_failing, request(EntryKind::Expense, "Food", "7"));
    QVERIFY(!failed.saved);
    QCOMPARE(datagrid::totals(m_grid), totals);
    QCOMPARE(m_grid.GetItem(1, MT::ExpenseCurrent), food);
    // Log row 2, where the failed record went, is blank again.
    QCOMPARE(datagrid::cells(m_grid, 2, 9, 14), QStringLiteral("|||||"));
}

// The data grid's journal serves only to take back a save that fails, so each save that
// succeeds empties it: a long session of records and deletions leaves it empty, and a save that
// fails after many good ones still takes back its own action, and only that.
void TestTransactionEntry::everySaveEmptiesTheJournal()
{
    // 100 records alternate between Salary and Food. Every third one is deleted and saved again,
    // mixing both kinds of change in one session.
    for (int i = 0; i < 100; ++i) {
        const bool income = i % 2 == 0;
        const auto result =
            TransactionEntry::record(m_book, request(income ? EntryKind::Income : EntryKind::Expense,
                                                     income ? "Salary" : "Food", "3"));
        QVERIFY(result.saved);
        QCOMPARE(m_grid.UndoLogCount(), 0);
        if (i % 3 == 2) {
            // The mark is taken before deleteOne and handed to save, the same order a caller uses
            // around a deletion.
            const int mark = m_book.mark();
            TransactionDeletion::deleteOne(m_grid, result.row);
            QVERIFY(m_book.save(mark));
            QCOMPARE(m_grid.UndoLogCount(), 0);
        }
    }
    QCOMPARE(m_grid.RedoLogCount(), 0);

    // Every log row is taken, so the failing record appends one; taking it back removes it.
    QCOMPARE(m_grid.firstRowWithoutText(MT::LogDate), m_grid.ListCount + 1);
    // Captures every cell of columns 1 to 14 in every row, so the appended row and all totals are
    // compared as a whole.
    auto table = [this] {
        QStringList rows;
        for (int r = 1; r <= m_grid.ListCount; ++r)
            rows << datagrid::cells(m_grid, r, 1, 14);
        return rows;
    };
    const QStringList kept = table();
    QVERIFY(!TransactionEntry::record(m_failing, request(EntryKind::Income, "Salary", "7")).saved);
    QCOMPARE(table(), kept);
    QCOMPARE(m_grid.UndoLogCount(), 0);

    // Reading the saved file back shows the grid holds what the last good save wrote: the same
    // totals and the same row count.
    List file;
    QCOMPARE(file.OpenFile(m_book.dataFile()), ListLoadResult::Loaded);
    QCOMPARE(datagrid::totals(file), datagrid::totals(m_grid));
    QCOMPARE(file.ListCount, m_grid.ListCount);
}

QTEST_GUILESS_MAIN(TestTransactionEntry)
#include "test_transaction_entry.moc"
