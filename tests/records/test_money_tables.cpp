/*
 * Checks how MoneyTables finds rows in the data grid: where the next income or log record goes,
 * which row holds a name of a given kind, and the names of one kind. Qt Test runs init before
 * every test slot, so each test starts from the grid that datagrid::setUp builds.
 */
#include "grid/List.h"
#include "records/MoneyTables.h"
#include "support/DataGridFixture.h"

#include <QtTest>

using MT = MoneyTables;

class TestMoneyTables : public QObject
{
    Q_OBJECT

private slots:
    void init() { datagrid::setUp(m_grid); }
    void freeRowTakesFirstEmptyKeyCell();
    void freeRowAppendsOneRowWhenFull();
    void findNameIsExactAndCaseSensitive_data();
    void findNameIsExactAndCaseSensitive();
    void findNameWrapsAroundFromStart();
    void namesInGridOrder();

private:
    List m_grid;
};

void TestMoneyTables::freeRowTakesFirstEmptyKeyCell()
{
    // On a new grid the first income and the first log record share row 1 with "Password:".
    QCOMPARE(MT::freeRow(m_grid, MT::IncomeName), 1);
    QCOMPARE(MT::freeRow(m_grid, MT::LogDate), 1);
    for (int r = 1; r <= 7; ++r)
        datagrid::putLog(m_grid, r, QStringLiteral("1/1/2026|A|1||1|"));
    // Blanking only row 4's log date frees that row again. The scan returns the first empty key
    // cell and does not go to the end of the list.
    m_grid.ChangeItem(4, MT::LogDate, QString());
    QCOMPARE(MT::freeRow(m_grid, MT::LogDate), 4);
    // freeRow also selects the row it returns. It reuses the row without adding one.
    QCOMPARE(m_grid.iSelected, 4);
    QCOMPARE(m_grid.ListCount, 7);
}

void TestMoneyTables::freeRowAppendsOneRowWhenFull()
{
    for (int r = 1; r <= 7; ++r)
        datagrid::putLog(m_grid, r, QStringLiteral("1/1/2026|A|1||1|"));
    // With all seven log dates filled there is no empty key cell, so freeRow appends a row and
    // returns 7 + 1 = 8.
    QCOMPARE(MT::freeRow(m_grid, MT::LogDate), 8);
    QCOMPARE(m_grid.ListCount, 8);
    // The appended row is free until something is written into it.
    QCOMPARE(MT::freeRow(m_grid, MT::LogDate), 8);
    QCOMPARE(m_grid.ListCount, 8);
}

void TestMoneyTables::findNameIsExactAndCaseSensitive_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    // Each kind searches only its own name column: "Rent" is row 2 as income but row 3 as expense.
    // The lowercase "rent" in row 5 counts as a different name.
    QTest::newRow("income Rent") << int(EntryKind::Income) << "Rent" << 2;
    QTest::newRow("income rent") << int(EntryKind::Income) << "rent" << 5;
    QTest::newRow("expense Rent") << int(EntryKind::Expense) << "Rent" << 3;
    // A prefix or a trailing blank finds nothing, and 0 stands for no row found.
    QTest::newRow("part of a name") << int(EntryKind::Income) << "Ren" << 0;
    QTest::newRow("trailing blank") << int(EntryKind::Income) << "Rent " << 0;
    QTest::newRow("expense rent") << int(EntryKind::Expense) << "rent" << 0;
}

void TestMoneyTables::findNameIsExactAndCaseSensitive()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(int, row);
    m_grid.ChangeItem(2, MT::IncomeName, QStringLiteral("Rent"));
    m_grid.ChangeItem(5, MT::IncomeName, QStringLiteral("rent"));
    m_grid.ChangeItem(3, MT::ExpenseName, QStringLiteral("Rent"));
    // The log's name column must not count as a hit.
    m_grid.ChangeItem(1, MT::LogName, QStringLiteral("Ren"));
    QCOMPARE(MT::findName(m_grid, EntryKind(kind), name), row);
}

void TestMoneyTables::findNameWrapsAroundFromStart()
{
    m_grid.ChangeItem(1, MT::IncomeName, QStringLiteral("Salary"));
    // The fourth argument is the row to start from. Starting at 7, the last row, the search
    // continues from the top and still returns 1.
    QCOMPARE(MT::findName(m_grid, EntryKind::Income, QStringLiteral("Salary"), 1), 1);
    QCOMPARE(MT::findName(m_grid, EntryKind::Income, QStringLiteral("Salary"), 7), 1);
    QCOMPARE(m_grid.iSelected, 1);
}

void TestMoneyTables::namesInGridOrder()
{
    m_grid.ChangeItem(4, MT::IncomeName, QStringLiteral("Zeta"));
    m_grid.ChangeItem(2, MT::IncomeName, QStringLiteral("beta"));
    m_grid.ChangeItem(6, MT::ExpenseName, QStringLiteral("Food"));
    // Names come back in row order, not sorted: "beta" in row 2 comes before "Zeta" in row 4.
    // Expense names stay out of the income list.
    QCOMPARE(MT::names(m_grid, EntryKind::Income), QStringList({"beta", "Zeta"}));
    QCOMPARE(MT::names(m_grid, EntryKind::Expense), QStringList({"Food"}));
}

QTEST_GUILESS_MAIN(TestMoneyTables)
#include "test_money_tables.moc"
