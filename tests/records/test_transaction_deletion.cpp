/*
 * Exercises TransactionDeletion on a data grid whose columns 9 to 14 hold the transaction log,
 * beside totals and named income and expense entries. deleteOne blanks one log row and takes its
 * amounts back out of the totals and the named entry's current value. checkSelection and message
 * decide whether a row picked in the report may be deleted. deleteAll works through a MoneyBook
 * and leaves the grid as it was when it returns false.
 */
#include "grid/List.h"
#include "records/MoneyBook.h"
#include "records/TransactionDeletion.h"
#include "support/DataGridFixture.h"

#include "support/TestHome.h"

#include <QtTest>

using MT = MoneyTables;
using TD = TransactionDeletion;

class TestTransactionDeletion : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void deleteOne_data();
    void deleteOne();
    void emptyCurrentValueAndTotalCountAsZero();
    void selection_data();
    void selection();
    void deleteAllKeepsTotalsNamesAndRows();
    void failedDeleteAllTakesEverythingBack();
    void settledGridIsWhatTheFileHolds();

private:
    // The report as the entering-order report shows the data grid: columns 9 to 14.
    void mirrorReport();
    List m_grid;
    List m_report;
    // Saves go to the test's own program folder; m_failing names a folder that does not exist.
    MoneyBook m_book{m_grid, testhome::fresh() + QStringLiteral("/0.pnvr")};
    MoneyBook m_failing{m_grid, QStringLiteral("/nonexistent-penvara-folder/0.pnvr")};
};

void TestTransactionDeletion::init()
{
    datagrid::setUp(m_grid);
    // datagrid::totals reports these as balance, income, expense, as the deletions below show. The
    // log rows are an income, an expense, an adjustment, two deletion records with negative
    // amounts and a row with no amount.
    datagrid::setTotals(m_grid, QStringLiteral("200"), QStringLiteral("300"), QStringLiteral("100"));
    m_grid.ChangeItem(2, MT::IncomeName, QStringLiteral("Salary"));
    m_grid.ChangeItem(2, MT::IncomeNote, QStringLiteral("job"));
    m_grid.ChangeItem(2, MT::IncomeCurrent, QStringLiteral("300"));
    m_grid.ChangeItem(4, MT::ExpenseName, QStringLiteral("Food"));
    m_grid.ChangeItem(4, MT::ExpenseCurrent, QStringLiteral("100"));
    datagrid::putLog(m_grid, 1, QStringLiteral("3/1/2026|Salary|50||50|"));
    datagrid::putLog(m_grid, 2, QStringLiteral("3/2/2026|Food||50|0|"));
    datagrid::putLog(m_grid, 3, QStringLiteral("3/3/2026|Adjustment|300|100|200|Adjustment"));
    datagrid::putLog(m_grid, 4, QStringLiteral("3/4/2026|Gone|-40||160|Income (Gone) deleted!"));
    datagrid::putLog(m_grid, 5, QStringLiteral("3/5/2026|Food||-20|180|Expense (Food) deleted!"));
    datagrid::putLog(m_grid, 6, QStringLiteral("3/6/2026|Nameless|||180|"));
}

void TestTransactionDeletion::mirrorReport()
{
    m_report.ClearEntireList();
    for (int c = 2; c <= 6; ++c)
        m_report.AddColumn();
    // The copy below fills rows 1 to ListCount and columns 1 to 6, so the cleared report is taken
    // to start with one row and one column.
    m_report.AddMoreThanOneRow(m_grid.ListCount - 1);
    for (int r = 1; r <= m_grid.ListCount; ++r)
        for (int c = 1; c <= 6; ++c)
            m_report.ChangeItem(r, c, m_grid.GetItem(r, 8 + c));
}

void TestTransactionDeletion::deleteOne_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("totals");
    QTest::addColumn<int>("entryRow");
    QTest::addColumn<QString>("current");
    // Deleting Salary's 50 lowers income from 300 to 250, balance from 200 to 150, and Salary's
    // current value in row 2 from 300 to 250.
    QTest::newRow("income") << 1 << "150|250|100" << 2 << "250";
    QTest::newRow("expense") << 2 << "250|300|50" << 4 << "50";
    // A deletion record holds a negative amount, so removing it adds back: -40 raises income to
    // 340 and balance to 240. No income is named Gone, so entryRow is 0.
    QTest::newRow("income deletion record") << 4 << "240|340|100" << 0 << "";
    QTest::newRow("expense deletion record") << 5 << "180|300|120" << 4 << "120";
    QTest::newRow("no amount") << 6 << "200|300|100" << 0 << "";
}

void TestTransactionDeletion::deleteOne()
{
    QFETCH(int, row);
    QFETCH(QString, totals);
    QFETCH(int, entryRow);
    QFETCH(QString, current);
    const QString otherBalances = m_grid.GetItem(3, MT::LogBalance);
    const TD::Deleted deleted = TD::deleteOne(m_grid, row);
    // The deleted row keeps its place with all six log cells empty, and ListCount stays 7.
    QCOMPARE(datagrid::cells(m_grid, row, 9, 14), QStringLiteral("|||||"));
    QCOMPARE(datagrid::totals(m_grid), totals);
    QCOMPARE(deleted.entryRow, entryRow);
    QCOMPARE(deleted.newCurrentValue, current);
    if (entryRow > 0) QCOMPARE(m_grid.GetItem(entryRow, MT::currentColumn(*deleted.kind)), current);
    // Balances stored in other log rows are not recomputed.
    QCOMPARE(m_grid.GetItem(3, MT::LogBalance), otherBalances);
    QCOMPARE(m_grid.ListCount, 7);
}

void TestTransactionDeletion::emptyCurrentValueAndTotalCountAsZero()
{
    m_grid.ChangeItem(2, MT::IncomeCurrent, QString());
    // Row 3, column 2 holds the income total. Empty cells count as 0, so deleting 50 leaves -50 in
    // both the current value and the total, and balance becomes 200 - 50 = 150.
    m_grid.ChangeItem(3, 2, QString());
    TD::deleteOne(m_grid, 1);
    QCOMPARE(m_grid.GetItem(2, MT::IncomeCurrent), QStringLiteral("-50"));
    QCOMPARE(datagrid::totals(m_grid), QStringLiteral("150|-50|100"));
}

void TestTransactionDeletion::selection_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("picked");
    QTest::addColumn<bool>("dataChanged");
    QTest::addColumn<QString>("message");
    QTest::newRow("transaction") << 1 << true << false << "";
    QTest::newRow("not picked in this showing")
        << 1 << false << false << "Please select a transaction to delete.";
    // Row 0, row 9 past the seven rows and the empty row 7 all get the plain request. The
    // adjustment in row 3 gets an extra sentence.
    QTest::newRow("nothing selected") << 0 << true << false << "Please select a transaction to delete.";
    QTest::newRow("past the end") << 9 << true << false << "Please select a transaction to delete.";
    QTest::newRow("blank row") << 7 << true << false << "Please select a transaction to delete.";
    QTest::newRow("adjustment")
        << 3 << true << false << "Please select a transaction to delete. You can't delete adjustment record!";
    // Deleting row 1 in the grid after mirroring makes the report's row 1 disagree with the grid,
    // and checkSelection refuses it.
    QTest::newRow("data row changed since") << 1 << true << true << "Please select a transaction to delete.";
}

void TestTransactionDeletion::selection()
{
    QFETCH(int, row);
    QFETCH(bool, picked);
    QFETCH(bool, dataChanged);
    QFETCH(QString, message);
    mirrorReport();
    if (dataChanged) TD::deleteOne(m_grid, row);
    QCOMPARE(TD::message(TD::checkSelection(m_report, row, picked, m_grid)), message);
}

void TestTransactionDeletion::failedDeleteAllTakesEverythingBack()
{
    mirrorReport();
    const QString before = datagrid::cells(m_grid, 1, 1, 14) + datagrid::cells(m_grid, 2, 1, 14);
    const int columns = m_grid.ColumnCount;
    QVERIFY(!TD::deleteAll(m_failing));
    QCOMPARE(m_grid.ColumnCount, columns);
    QCOMPARE(datagrid::cells(m_grid, 1, 1, 14) + datagrid::cells(m_grid, 2, 1, 14), before);
    QCOMPARE(m_grid.GetColumnHeader(9), QStringLiteral("Date"));
}

void TestTransactionDeletion::deleteAllKeepsTotalsNamesAndRows()
{
    // The bold log cell shows that deleteAll drops formatting as well as text.
    m_grid.SetBold(1, MT::LogDate, true);
    QVERIFY(TD::deleteAll(m_book));
    QCOMPARE(m_grid.ColumnCount, 14);
    QCOMPARE(m_grid.ListCount, 7);
    QCOMPARE(datagrid::totals(m_grid), QStringLiteral("200|300|100"));
    // Names and notes stay but current values are cleared, for Salary in row 2 and Food in row 4.
    QCOMPARE(datagrid::cells(m_grid, 2, 3, 8), QStringLiteral("Salary|job||||"));
    QCOMPARE(datagrid::cells(m_grid, 4, 3, 8), QStringLiteral("|||Food||"));
    for (int r = 1; r <= 7; ++r)
        QCOMPARE(datagrid::cells(m_grid, r, 9, 14), QStringLiteral("|||||"));
    QVERIFY(!m_grid.GetBold(1, MT::LogDate));
    const QStringList captions = {"Property Name", "Value",   "Income",  "Note", "Current",
                                  "Expense",       "Note",    "Current", "Date", "Transaction",
                                  "Income",        "Expense", "Balance", "Note"};
    for (int c = 1; c <= 14; ++c) {
        QCOMPARE(m_grid.GetColumnHeader(c), captions[c - 1]);
        // Headers and widths are rebuilt too: 100 for column 1, 60 for the rest.
        QCOMPARE(m_grid.GetWidthColumn(c), c == 1 ? 100 : 60);
    }
}

QTEST_GUILESS_MAIN(TestTransactionDeletion)
#include "test_transaction_deletion.moc"

// After a deletion is saved, the data grid in memory is what loading the data file back would
// give, cell for cell, so the file need not be read back.
void TestTransactionDeletion::settledGridIsWhatTheFileHolds()
{
    QVERIFY(m_book.save(m_book.mark()));
    // An expense, an income and an expense deletion record are deleted in turn, each saved from
    // the mark taken just before it.
    for (qint32 row : {2, 1, 5}) {
        const int mark = m_book.mark();
        TD::deleteOne(m_grid, row);
        QVERIFY(m_book.save(mark));
        m_book.settle();
        QCOMPARE(m_grid.UndoLogCount(), 0);
        QCOMPARE(m_grid.RedoLogCount(), 0);

        List reloaded;
        QCOMPARE(reloaded.OpenFile(m_book.dataFile()), ListLoadResult::Loaded);
        QCOMPARE(reloaded.ColumnCount, m_grid.ColumnCount);
        QCOMPARE(reloaded.ListCount, m_grid.ListCount);
        for (int c = 1; c <= m_grid.ColumnCount; ++c) {
            QCOMPARE(reloaded.GetColumnHeader(c), m_grid.GetColumnHeader(c));
            QCOMPARE(reloaded.GetWidthColumn(c), m_grid.GetWidthColumn(c));
        }
        for (qint32 r = 1; r <= m_grid.ListCount; ++r) {
            // Cells are compared up to List::MaxColumns, beyond the 14 shown columns, with their
            // formatting as well as text.
            for (int c = 1; c <= List::MaxColumns; ++c) {
                const CellRecord &kept = m_grid.cellAt(r, c);
                const CellRecord &read = reloaded.cellAt(r, c);
                QCOMPARE(read.Text, kept.Text);
                QCOMPARE(read.Bold, kept.Bold);
                QCOMPARE(read.Italic, kept.Italic);
                QCOMPARE(read.Underlined, kept.Underlined);
                QCOMPARE(read.Color, kept.Color);
            }
        }
        QCOMPARE(m_grid.iIsEncrypted, reloaded.iIsEncrypted);
        QCOMPARE(m_grid.filePassword(), reloaded.filePassword());
    }
}
