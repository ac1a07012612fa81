/*
 * Tests EntryEditor against a fixture grid through a MoneyBook. It covers creating entries (name
 * checks and row choice), finding an entry by kind and name, and deleting one. A deletion books
 * the negated current value as a log record and moves the totals. init resets the grid before each
 * test and puts an income named Salary with value 0 in row 1. Totals read as
 * balance|income|expense, and log records as date|name|income|expense|balance|note across columns
 * 9 to 14.
 */
#include "grid/List.h"
#include "records/EntryEditor.h"
#include "records/MoneyBook.h"
#include "support/DataGridFixture.h"

#include "support/TestHome.h"

#include <QtTest>

using MT = MoneyTables;

class TestEntryEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void createChecks_data();
    void createChecks();
    void createTakesFirstFreeRow();
    void createAppendsOneRowWhenTableFull();
    void deleteIncomeAndExpense_data();
    void deleteIncomeAndExpense();
    void deleteNegativeCurrentValueKeepsNumber();
    void deleteTakesTheSelectedEntry();
    void questionOnlyForNonZeroValue();

private:
    // Declared before both books, so it is constructed first; each book takes it by reference.
    List m_grid;
    // Saves go to the test's own program folder; m_failing names a folder that does not exist.
    MoneyBook m_book{m_grid, testhome::fresh() + QStringLiteral("/0.pnvr")};
    MoneyBook m_failing{m_grid, QStringLiteral("/nonexistent-penvara-folder/0.pnvr")};
    const QDate m_today{2026, 3, 14};
};

void TestEntryEditor::init()
{
    datagrid::setUp(m_grid);
    m_grid.ChangeItem(1, MT::IncomeName, QStringLiteral("Salary"));
    m_grid.ChangeItem(1, MT::IncomeCurrent, QStringLiteral("0"));
}

void TestEntryEditor::createChecks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("row");
    // Line breaks are stripped before the blank check. Names match exactly, case and trailing
    // blanks included, and only within one kind. A new entry fills the first free row: row 2 for a
    // second income, row 1 for the first expense.
    QTest::newRow("blank") << int(EntryKind::Income) << ""
                           << "Name can't be blank! " << 0;
    QTest::newRow("only a line break") << int(EntryKind::Income) << "\n"
                                       << "Name can't be blank! " << 0;
    QTest::newRow("existing") << int(EntryKind::Income) << "Salary"
                              << "Salary Already exist like an Income" << 0;
    QTest::newRow("other case") << int(EntryKind::Income) << "salary"
                                << "" << 2;
    QTest::newRow("trailing blank") << int(EntryKind::Income) << "Salary "
                                    << "" << 2;
    QTest::newRow("same name as expense") << int(EntryKind::Expense) << "Salary"
                                          << "" << 1;
}

void TestEntryEditor::createChecks()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(int, row);
    const EntryEditor::Created created =
        EntryEditor::create(m_book, EntryKind(kind), name, QStringLiteral("n"));
    // createMessage is empty when the name was accepted; row 0 means nothing was created.
    QCOMPARE(EntryEditor::createMessage(created.check, EntryKind(kind), name), message);
    QCOMPARE(created.row, row);
    if (row > 0) {
        const int key = MT::keyColumn(EntryKind(kind));
        QCOMPARE(datagrid::cells(m_grid, row, key, key + 2), name + QStringLiteral("|n|0"));
    }
    // Creating an entry moves no totals.
    QCOMPARE(datagrid::totals(m_grid), QStringLiteral("0|0|0"));
}

void TestEntryEditor::createTakesFirstFreeRow()
{
    // Rows 1, 2 and 4 hold names, so row 3 is the first free one. CR and LF are removed from the
    // name and the note alike, giving Rent and flatA.
    m_grid.ChangeItem(2, MT::IncomeName, QStringLiteral("Bonus"));
    m_grid.ChangeItem(4, MT::IncomeName, QStringLiteral("Gift"));
    const auto created =
        EntryEditor::create(m_book, EntryKind::Income, QStringLiteral("Rent\r\n"), QStringLiteral("flat\nA"));
    QCOMPARE(created.row, 3);
    QCOMPARE(datagrid::cells(m_grid, 3, 3, 5), QStringLiteral("Rent|flatA|0"));
    QVERIFY(created.saved);
}

void TestEntryEditor::createAppendsOneRowWhenTableFull()
{
    // Names in all seven fixture rows leave no free row, so create appends exactly one row, row 8.
    for (int r = 1; r <= 7; ++r)
        m_grid.ChangeItem(r, MT::ExpenseName, QStringLiteral("E%1").arg(r));
    const auto created = EntryEditor::create(m_book, EntryKind::Expense, QStringLiteral("New"), QString());
    QCOMPARE(created.row, 8);
    QCOMPARE(m_grid.ListCount, 8);
}

void TestEntryEditor::deleteIncomeAndExpense_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("totals");
    QTest::addColumn<QString>("record");
    // Deleting books the negated value. Income 125 takes income from 800 to 675 and balance from
    // 500 to 375. Expense 12.25 takes expense to 287.75 and balance to 512.25. A zero or empty
    // value is booked as -0 and moves nothing.
    QTest::newRow("income") << int(EntryKind::Income) << "125"
                            << "375|675|300"
                            << "3/14/2026|Rent|-125||375|Income (Rent) deleted!";
    QTest::newRow("expense") << int(EntryKind::Expense) << "12.25"
                             << "512.25|800|287.75"
                             << "3/14/2026|Rent||-12.25|512.25|Expense (Rent) deleted!";
    QTest::newRow("zero") << int(EntryKind::Income) << "0"
                          << "500|800|300"
                          << "3/14/2026|Rent|-0||500|Income (Rent) deleted!";
    QTest::newRow("empty") << int(EntryKind::Expense) << ""
                           << "500|800|300"
                           << "3/14/2026|Rent||-0|500|Expense (Rent) deleted!";
}

void TestEntryEditor::deleteIncomeAndExpense()
{
    QFETCH(int, kind);
    QFETCH(QString, current);
    QFETCH(QString, totals);
    QFETCH(QString, record);
    const EntryKind k = EntryKind(kind);
    const int key = MT::keyColumn(k);
    datagrid::setTotals(m_grid, QStringLiteral("500"), QStringLiteral("800"), QStringLiteral("300"));
    m_grid.ChangeItem(5, key, QStringLiteral("Rent"));
    m_grid.ChangeItem(5, key + 1, QStringLiteral("note"));
    m_grid.ChangeItem(5, key + 2, current);
    // Log row 1 is already taken, so the deletion record must land in row 2.
    datagrid::putLog(m_grid, 1, QStringLiteral("1/1/2026|Salary|1||1|"));

    const auto entry = EntryEditor::find(m_grid, k, QStringLiteral("Rent"));
    QVERIFY(entry);
    QCOMPARE(entry->row, 5);
    const auto deleted = EntryEditor::remove(m_book, k, *entry, m_today);
    QCOMPARE(deleted.logRow, 2);
    QCOMPARE(datagrid::totals(m_grid), totals);
    // The entry's name, note and value are all cleared.
    QCOMPARE(datagrid::cells(m_grid, 5, key, key + 2), QStringLiteral("||"));
    QCOMPARE(datagrid::cells(m_grid, 2, 9, 14), record);
}

void TestEntryEditor::deleteNegativeCurrentValueKeepsNumber()
{
    datagrid::setTotals(m_grid, QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("0"));
    // -30 is non-zero, so a question is asked. The record books 30 rather than --30, and income
    // and balance each rise from 100 to 130.
    m_grid.ChangeItem(1, MT::IncomeCurrent, QStringLiteral("-30"));
    const auto entry = EntryEditor::find(m_grid, EntryKind::Income, QStringLiteral("Salary"));
    QVERIFY(entry);
    QVERIFY(EntryEditor::needsQuestion(*entry));
    QCOMPARE(EntryEditor::questionText(*entry),
             QStringLiteral("Deleting Salary will change your balance for -30!  Proceed with deletion?"));
    EntryEditor::remove(m_book, EntryKind::Income, *entry, m_today);
    QCOMPARE(datagrid::totals(m_grid), QStringLiteral("130|130|0"));
    QCOMPARE(m_grid.GetItem(1, MT::LogIncome), QStringLiteral("30"));
}

void TestEntryEditor::deleteTakesTheSelectedEntry()
{
    // The entry is found by the selected name only; another name never changes what is deleted.
    m_grid.ChangeItem(2, MT::IncomeName, QStringLiteral("Bonus"));
    m_grid.ChangeItem(2, MT::IncomeCurrent, QStringLiteral("7"));
    // An empty name finds nothing. Lookup is per kind, so Bonus is not found as an expense.
    QVERIFY(!EntryEditor::find(m_grid, EntryKind::Income, QString()));
    QVERIFY(!EntryEditor::find(m_grid, EntryKind::Expense, QStringLiteral("Bonus")));
    const auto entry = EntryEditor::find(m_grid, EntryKind::Income, QStringLiteral("Bonus"));
    QCOMPARE(entry->row, 2);
    QCOMPARE(entry->currentValue, QStringLiteral("7"));
}

void TestEntryEditor::questionOnlyForNonZeroValue()
{
    // An empty value reads as 0, and zero needs no question.
    m_grid.ChangeItem(1, MT::IncomeCurrent, QString());
    const auto entry = EntryEditor::find(m_grid, EntryKind::Income, QStringLiteral("Salary"));
    QCOMPARE(entry->currentValue, QStringLiteral("0"));
    QVERIFY(!EntryEditor::needsQuestion(*entry));
    QCOMPARE(EntryEditor::selectMessage(EntryKind::Expense),
             QStringLiteral("Please select Expense to delete."));
}

QTEST_GUILESS_MAIN(TestEntryEditor)
#include "test_entry_editor.moc"
