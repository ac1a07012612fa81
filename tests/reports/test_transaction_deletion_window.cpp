/*
 * Tests for the reports window's delete-transaction action, run against a RecordsProgram fixture.
 * init seeds the data grid with one income, one expense, totals and log rows, then saves them.
 * Most tests follow one order: show the window, Run3rdreport, pick a row, script the prompter's
 * answer, then click the delete icon. Each test then checks the prompter's recorded messages, the
 * file read back through loadedDataFile, the in-memory data grid and the rebuilt report. A fresh
 * program is built for every test and dropped in cleanup, so no grid, file or prompter state
 * carries over.
 */
#include "app/PenvaraProgram.h"
#include "grid/List.h"
#include "grid/ui/ListControl.h"
#include "records/MoneyBook.h"
#include "records/ui/frmIncome.h"
#include "reports/ui/frmReports.h"
#include "shell/ui/IconLabel.h"
#include "support/DataGridFixture.h"
#include "support/RecordsProgram.h"
#include "support/WindowControls.h"

#include <QLabel>
#include <QtTest>

using Icon = Prompter::Icon;
using Answer = Prompter::Answer;

class TestTransactionDeletionWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void handOverFromSetupWindow();
    void deletesSelectedTransaction_data();
    void deletesSelectedTransaction();
    void refusals_data();
    void refusals();
    void selectionFromAnEarlierShowingIsRefused();
    void failedSaveKeepsGridAndDoesNotReload();
    void rowPickedWithTheMouse();
    void invalidDataFileEndsProgram();

private:
    // Clicks the icon with a real mouse event, so the deletion starts through the label's own
    // click handling, as it would for a user.
    void clickDelete()
    {
        QTest::mouseClick(windowcontrols::child<IconLabel>(m_reports, "imgDeleteTransaction"),
                          Qt::LeftButton);
    }
    // The contents read back from the saved data file, unlike dataGrid(), which is in memory;
    // comparing the two tells a completed save from a change that only reached the grid.
    const List &loaded() { return m_program->loadedDataFile(); }

    std::unique_ptr<RecordsProgram> m_program;
    // Taken from the program's app in init, so it is valid only while m_program lives.
    frmReports *m_reports = nullptr;
};

void TestTransactionDeletionWindow::init()
{
    m_program = std::make_unique<RecordsProgram>();
    List &grid = m_program->dataGrid();
    // The log rows put data-grid columns 9 to 14 in the order date, name, income, expense,
    // balance, note. Row 4 stays blank, row 3 is an adjustment and row 5 records a deletion.
    datagrid::putIncome(grid, 2, QStringLiteral("Salary"), QStringLiteral("300"));
    datagrid::putExpense(grid, 4, QStringLiteral("Food"), QStringLiteral("100"));
    datagrid::setTotals(grid, QStringLiteral("200"), QStringLiteral("300"), QStringLiteral("100"));
    datagrid::putLog(grid, 1, QStringLiteral("3/1/2026|Salary|50||50|pay"));
    datagrid::putLog(grid, 2, QStringLiteral("3/2/2026|Food||50|0|"));
    datagrid::putLog(grid, 3, QStringLiteral("3/3/2026|Adjustment|300|100|200|Adjustment"));
    datagrid::putLog(grid, 5, QStringLiteral("3/5/2026|Gone|-40||160|Income (Gone) deleted!"));
    // Adds blank rows past the last log entry, so the refusal test has a row with no transaction
    // to select.
    grid.AddMoreThanOneRow(3);
    // Saving first makes the file match the grid, so refusal checks can expect the untouched
    // totals 200|300|100.
    m_program->save();
    m_reports = m_program->app().reports();
}

void TestTransactionDeletionWindow::cleanup()
{
    m_program.reset();
}

void TestTransactionDeletionWindow::handOverFromSetupWindow()
{
    frmIncome *setup = m_program->app().income();
    setup->show();
    // The setup window's label hands over to the reports window: it hides itself and shows the
    // report with the delete icon.
    QTest::mouseClick(setup->findChild<QLabel *>(QStringLiteral("deletetransaction")), Qt::LeftButton);
    QVERIFY(!setup->isVisible());
    QVERIFY(m_reports->isVisible());
    QVERIFY(windowcontrols::child<IconLabel>(m_reports, "imgDeleteTransaction")->isVisible());
    QCOMPARE(windowcontrols::child<IconLabel>(m_reports, "imgDeleteTransaction")->toolTip(),
             QStringLiteral("Delete Transaction"));
    QCOMPARE(
        m_program->prompter.texts(),
        QStringList{QStringLiteral("Select the Transaction that you would like to delete and click on the "
                                   "Delete Transaction button ")});
    QCOMPARE(m_program->prompter.last().icon, Icon::Information);
    // Report row r is data-grid row r, blank rows included.
    const List &report = *m_reports->List1;
    QCOMPARE(report.ColumnCount, 6);
    QCOMPARE(report.ListCount, 10);
    QCOMPARE(report.GetColumnHeader(6), QStringLiteral("Note"));
    QCOMPARE(report.GetWidthColumn(2), 120);
    QCOMPARE(datagrid::cells(report, 5, 1, 6),
             QStringLiteral("3/5/2026|Gone|-40||160|Income (Gone) deleted!"));
    QCOMPARE(datagrid::cells(report, 4, 1, 6), QStringLiteral("|||||"));
    // Once the report is closed, the delete icon must be hidden again.
    m_reports->ZATVARAJREPORT();
    QVERIFY(!windowcontrols::child<IconLabel>(m_reports, "imgDeleteTransaction")->isVisible());
}

void TestTransactionDeletionWindow::rowPickedWithTheMouse()
{
    m_reports->show();
    m_reports->Run3rdreport();
    QVERIFY(m_reports->List1View->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(m_reports));
    // The user reads the report; its cells take no typing.
    for (int c = 1; c <= 6; ++c)
        QVERIFY(!m_reports->List1->isEditEnabled(c));
    QWidget *area = m_reports->List1View->findChild<QWidget *>(QStringLiteral("picOzadje"));
    QVERIFY(area);
    const int rowHeight = m_reports->List1->rowHeight();
    // A click at y = rowHeight + rowHeight / 2 lands halfway down the second row of the drawing
    // area, so iSelected becomes 2, the Food entry.
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(10, rowHeight + rowHeight / 2));
    QCOMPARE(m_reports->List1->iSelected, 2);
    m_program->prompter.answer(Answer::Yes);
    clickDelete();
    QCOMPARE(m_program->prompter.messages.size(), 1); // the question, no refusal
    // The Food log entry is blank in the saved file, so the deletion was written.
    QCOMPARE(loaded().GetItem(2, 9), QString());
    m_reports->ZATVARAJREPORT();
    QVERIFY(!m_reports->List1View->isVisible());
}

void TestTransactionDeletionWindow::deletesSelectedTransaction_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("totals");
    QTest::addColumn<QString>("salary");
    QTest::addColumn<QString>("food");
    // Deleting the +50 Salary entry takes 50 off balance and income (200→150, 300→250) and off
    // Salary's amount (300→250).
    QTest::newRow("income") << 1 << "150|250|100"
                            << "250"
                            << "100";
    // Deleting the 50 Food expense gives the 50 back to the balance (200→250), lowers expenses
    // 100→50 and lowers Food to 50.
    QTest::newRow("expense") << 2 << "250|300|50"
                             << "300"
                             << "50";
    // Undoing the -40 record adds 40 to balance and income (240|340). Salary and Food stay as they
    // were, because the name "Gone" matches neither.
    QTest::newRow("deletion record of a gone income") << 5 << "240|340|100"
                                                      << "300"
                                                      << "100";
}

void TestTransactionDeletionWindow::deletesSelectedTransaction()
{
    QFETCH(int, row);
    QFETCH(QString, totals);
    QFETCH(QString, salary);
    QFETCH(QString, food);
    m_reports->show();
    m_reports->Run3rdreport();
    m_reports->List1->SelectItem(row, 1);
    m_program->prompter.answer(Answer::Yes);
    clickDelete();
    const Prompter::Message &question = m_program->prompter.last();
    QCOMPARE(question.title, QStringLiteral("Not Reversible Action"));
    QCOMPARE(question.icon, Icon::Critical);
    // The question defaults to No, so an accidental Enter does not delete.
    QCOMPARE(question.defaultAnswer, std::optional(Answer::No));
    QCOMPARE(m_program->prompter.messages.size(), 1);

    const List &file = loaded();
    QCOMPARE(datagrid::totals(file), totals);
    // The row is blanked, not removed: ListCount stays 10, so later log rows keep their indexes.
    QCOMPARE(datagrid::cells(file, row, 9, 14), QStringLiteral("|||||"));
    QCOMPARE(file.GetItem(2, 5), salary);
    QCOMPARE(file.GetItem(4, 8), food);
    // Row 3's balance of 200 is not recomputed after another row is deleted.
    QCOMPARE(file.GetItem(3, 13), QStringLiteral("200")); // other balances stay
    QCOMPARE(file.ListCount, 10);
    // The data grid was loaded again and the report rebuilt with the row now blank.
    QCOMPARE(datagrid::totals(m_program->dataGrid()), totals);
    QCOMPARE(m_reports->List1->ListCount, 10);
    QCOMPARE(datagrid::cells(*m_reports->List1, row, 1, 6), QStringLiteral("|||||"));
    QVERIFY(windowcontrols::child<IconLabel>(m_reports, "imgDeleteTransaction")->isVisible());

    // The next transaction takes the freed row.
    QCOMPARE(m_program->dataGrid().GetItem(row, 9), QString());
}

void TestTransactionDeletionWindow::refusals_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("icon");
    // Row 0 means nothing is selected; refusals() calls SelectItem only when row > 0.
    QTest::newRow("nothing selected") << 0 << ""
                                      << "Please select a transaction to delete." << int(Icon::Critical);
    QTest::newRow("blank row") << 4 << ""
                               << "Please select a transaction to delete." << int(Icon::Critical);
    QTest::newRow("settings row without transaction")
        << 7 << ""
        << "Please select a transaction to delete." << int(Icon::Critical);
    // Unlike the other refusals, the adjustment refusal uses the Information icon.
    QTest::newRow("adjustment")
        << 3 << ""
        << "Please select a transaction to delete. You can't delete adjustment record!"
        << int(Icon::Information);
    // Answering No to the warning is a refusal too: the question is the only message, and nothing
    // changes.
    QTest::newRow("no to the question")
        << 1 << "no"
        << "Attention! Deleting the Transaction will permanently delete selected transaction and change your "
           "current balance!  You should only use this option if you enter transaction by error.  Continue "
           "with "
           "permanently deleting the transaction?"
        << int(Icon::Critical);
}

void TestTransactionDeletionWindow::refusals()
{
    QFETCH(int, row);
    QFETCH(QString, answer);
    QFETCH(QString, message);
    QFETCH(int, icon);
    m_reports->show();
    m_reports->Run3rdreport();
    if (row > 0) m_reports->List1->SelectItem(row, 1);
    // Without a scripted answer, the remaining rows must be refused before any question is asked.
    if (answer == QLatin1String("no")) m_program->prompter.answer(Answer::No);
    clickDelete();
    QCOMPARE(m_program->prompter.texts(), QStringList{message});
    QCOMPARE(int(m_program->prompter.last().icon), icon);
    const List &file = loaded();
    // The file totals and row 1's log entry are as init saved them, so a refusal writes nothing.
    QCOMPARE(datagrid::totals(file), QStringLiteral("200|300|100"));
    QCOMPARE(datagrid::cells(file, 1, 9, 14), QStringLiteral("3/1/2026|Salary|50||50|pay"));
    QCOMPARE(m_reports->List1->ListCount, 10);
}

void TestTransactionDeletionWindow::selectionFromAnEarlierShowingIsRefused()
{
    m_reports->show();
    m_reports->Run3rdreport();
    m_reports->List1->SelectItem(1, 1);
    // Running the report again drops a pick made on the earlier showing.
    m_reports->Run3rdreport();
    clickDelete();
    QCOMPARE(m_program->prompter.texts(),
             QStringList{QStringLiteral("Please select a transaction to delete.")});
    // A report row that no longer shows its data row is refused as well.
    m_reports->List1->SelectItem(2, 1);
    // Changing row 2's expense cell in the grid means report row 2 no longer matches its data row,
    // so the click is refused and the Food entry stays.
    m_program->dataGrid().ChangeItem(2, 12, QStringLiteral("55"));
    clickDelete();
    QCOMPARE(m_program->prompter.last().text, QStringLiteral("Please select a transaction to delete."));
    QCOMPARE(m_program->dataGrid().GetItem(2, 10), QStringLiteral("Food"));
}

void TestTransactionDeletionWindow::failedSaveKeepsGridAndDoesNotReload()
{
    m_reports->show();
    m_reports->Run3rdreport();
    m_reports->List1->SelectItem(1, 1);
    // Makes the next save fail, so the deletion's save reports MoneyBook::saveFailedText().
    m_program->breakSaves();
    m_program->prompter.answer(Answer::Yes);
    clickDelete();
    QCOMPARE(m_program->prompter.last().text, MoneyBook::saveFailedText());
    QCOMPARE(m_program->prompter.last().icon, Icon::Critical);
    // No reload: the failed save took the deletion back in the data grid, and the report has
    // its row again, so grid, report and file agree.
    QVERIFY(!m_program->app().ended());
    QCOMPARE(datagrid::totals(m_program->dataGrid()), QStringLiteral("200|300|100"));
    QCOMPARE(m_reports->List1->ListCount, 10);
    QCOMPARE(m_reports->List1->GetItem(1, 2), m_program->dataGrid().GetItem(1, 10));
    // Nothing is picked any more, so a second click cannot take another row by chance.
    clickDelete();
    QCOMPARE(m_program->prompter.last().text, QStringLiteral("Please select a transaction to delete."));
}

void TestTransactionDeletionWindow::invalidDataFileEndsProgram()
{
    // Putting this value in row 5, column 1 and saving makes the file fail when Run3rdreport reads
    // it again.
    m_program->dataGrid().ChangeItem(5, 1, QStringLiteral("version:"));
    m_program->save();
    m_reports->Run3rdreport();
    // The message goes on to say which file failed and that the program ends.
    QVERIFY(m_program->prompter.last().text.startsWith(QStringLiteral("Invalid File Format!\n")));
    QCOMPARE(m_program->prompter.last().icon, Icon::Critical);
    QVERIFY(m_program->app().ended());
}

// QTEST_MAIN runs every private slot, calling init before each test and cleanup after it.
QTEST_MAIN(TestTransactionDeletionWindow)
#include "test_transaction_deletion_window.moc"
