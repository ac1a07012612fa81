/*
 * Tests BalanceAdjustment against a List grid that datagrid::setUp fills before each test, and a
 * MoneyBook that saves into a fresh test program folder. check compares new income, expense and
 * balance texts with the current totals, and message turns the result into text for the user.
 * addsUp checks the sum exactly. apply writes the totals and a record row, saves, and reports the
 * row it used.
 */
#include "grid/List.h"
#include "records/BalanceAdjustment.h"
#include "records/MoneyBook.h"
#include "support/DataGridFixture.h"

#include "support/TestHome.h"

#include <QtTest>

using V = BalanceAdjustment::Values;

class TestBalanceAdjustment : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts from the same grid, since apply writes into it.
    void init() { datagrid::setUp(m_grid); }
    void checks_data();
    void checks();
    void sums_data();
    void sums();
    void writesTotalsAndRecordAsTyped();
    void recordTakesFreedRow();

private:
    // Declared before the books, so the grid already exists when they are built with a reference
    // to it.
    List m_grid;
    // Saves go to the test's own program folder; m_failing names a folder that does not exist.
    MoneyBook m_book{m_grid, testhome::fresh() + QStringLiteral("/0.pnvr")};
    MoneyBook m_failing{m_grid, QStringLiteral("/nonexistent-penvara-folder/0.pnvr")};
};

void TestBalanceAdjustment::checks_data()
{
    QTest::addColumn<QString>("income");
    QTest::addColumn<QString>("expense");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("message");
    // 0, 0 and 0 match the current totals, so nothing would change.
    QTest::newRow("unchanged") << "0"
                               << "0"
                               << "0"
                               << "The old and new values are the same";
    // 0.0 counts as a change from 0, so values are compared as text.
    QTest::newRow("same number other text") << "0.0"
                                            << "0"
                                            << "0"
                                            << "";
    // Only the first field that is not a number is named, so the bad expense x goes unmentioned;
    // such messages begin with a blank.
    QTest::newRow("empty income") << ""
                                  << "x"
                                  << ""
                                  << " Enter numbers only for your new income";
    QTest::newRow("empty expense") << "1"
                                   << ""
                                   << ""
                                   << " Enter numbers only for your new expense";
    // A lone dot is not a number.
    QTest::newRow("lone dot balance") << "1"
                                      << "1"
                                      << "."
                                      << " Enter numbers only for your new balance";
    QTest::newRow("fine") << "10"
                          << "4"
                          << "6"
                          << "";
}

void TestBalanceAdjustment::checks()
{
    QFETCH(QString, income);
    QFETCH(QString, expense);
    QFETCH(QString, balance);
    QFETCH(QString, message);
    const V current = BalanceAdjustment::currentTotals(m_book);
    QCOMPARE(BalanceAdjustment::message(BalanceAdjustment::check(current, V{income, expense, balance})),
             message);
}

void TestBalanceAdjustment::sums_data()
{
    QTest::addColumn<QString>("income");
    QTest::addColumn<QString>("expense");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<bool>("addsUp");
    QTest::newRow("whole") << "10"
                           << "4"
                           << "6" << true;
    // As doubles, 0.1 + 0.2 is not exactly 0.3, so the exact check says no.
    QTest::newRow("tenths do not add up exactly") << "0.3"
                                                  << "0.1"
                                                  << "0.2" << false;
    QTest::newRow("wrong") << "10"
                           << "4"
                           << "7" << false;
}

void TestBalanceAdjustment::sums()
{
    QFETCH(QString, income);
    QFETCH(QString, expense);
    QFETCH(QString, balance);
    QFETCH(bool, addsUp);
    QCOMPARE(BalanceAdjustment::addsUp(V{income, expense, balance}), addsUp);
}

void TestBalanceAdjustment::writesTotalsAndRecordAsTyped()
{
    // Cell 2,5 is set so the last line can check that apply leaves it alone.
    m_grid.ChangeItem(2, 5, QStringLiteral("99")); // a current value stays as it is
    // Typed text keeps its form: 0100.50 is written as typed, not as 100.5.
    const auto result = BalanceAdjustment::apply(m_book, V{"0100.50", "20", "80.5"}, QDate(2026, 3, 14));
    QCOMPARE(result.row, 1);
    QVERIFY(result.saved);
    // Totals read in the order balance, income, expense.
    QCOMPARE(datagrid::totals(m_grid), QStringLiteral("80.5|0100.50|20"));
    // The record fills columns 9 to 14 of row 1: date, label, income, expense, balance, label.
    QCOMPARE(datagrid::cells(m_grid, 1, 9, 14),
             QStringLiteral("3/14/2026|Adjustment|0100.50|20|80.5|Adjustment"));
    QCOMPARE(m_grid.GetItem(2, 5), QStringLiteral("99"));
}

void TestBalanceAdjustment::recordTakesFreedRow()
{
    // Rows 1 to 7 hold records, so the next one goes to row 8.
    for (int r = 1; r <= 7; ++r)
        datagrid::putLog(m_grid, r, QStringLiteral("1/1/2026|A|1||1|"));
    QCOMPARE(BalanceAdjustment::apply(m_book, V{"1", "1", "0"}, QDate(2026, 3, 14)).row, 8);
    // Emptying columns 9 to 14 frees row 3, and the next record takes it; ListCount is 8 after
    // both.
    for (int c = 9; c <= 14; ++c)
        m_grid.ChangeItem(3, c, QString());
    QCOMPARE(BalanceAdjustment::apply(m_book, V{"2", "1", "1"}, QDate(2026, 3, 14)).row, 3);
    QCOMPARE(m_grid.ListCount, 8);
}

QTEST_GUILESS_MAIN(TestBalanceAdjustment)
#include "test_balance_adjustment.moc"
