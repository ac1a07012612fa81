/*
 * Tests the reports window's menu, list reports, pickers, date and balance panels, navigation,
 * help, exit and error paths against a saved data grid and a fixed clock. init fills a grid with
 * three incomes, two expenses and five log rows with one gap, saves it and takes the reports
 * window from the app. Most tests call showMenu, click controls by object name and check List1,
 * the panels and the labels. The scripted prompter records each message and can be answered ahead
 * of time or hooked through onPrompt to act while a message is up. MenuEntries and the menuShown
 * and menuHidden helpers tie the twelve menu links together for every check of the menu state.
 */
#include "app/PenvaraProgram.h"
#include "charts/ui/frmGraph.h"
#include "grid/List.h"
#include "grid/ui/ListControl.h"
#include "grid/ui/lblTxt.h"
#include "output/ui/frmPrintTransactionOptions.h"
#include "records/ui/frmIncome.h"
#include "reports/ui/DatePanel.h"
#include "reports/ui/frmReports.h"
#include "shell/ProgramFolder.h"
#include "shell/ui/HelpAccess.h"
#include "shell/ui/IconLabel.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/StackedCaption.h"
#include "shell/ui/Twips.h"
#include "shell/ui/frmPassword.h"
#include "support/DataGridFixture.h"
#include "support/RecordsProgram.h"
#include "support/WindowControls.h"

#include <QCalendarWidget>
#include <QFile>
#include <QFrame>
#include <QListWidget>
#include <QtTest>

using Icon = Prompter::Icon;
using Answer = Prompter::Answer;
using windowcontrols::click;

namespace {
// The mouse moving over `w` without a button, as the window system hands it over.
void hover(QWidget *w, QPoint at = QPoint(2, 2))
{
    // Sent straight to the widget with no button held, so hover handlers run without a click or a
    // real cursor; the default point lies just inside the top left corner.
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

QStringList names(const List &report)
{
    // Collects cell 2, the transaction name, of rows 1 to ListCount; blank rows give empty
    // strings, so gaps in a report show up in comparisons.
    QStringList out;
    for (qint32 r = 1; r <= report.ListCount; ++r)
        out << report.GetItem(r, 2);
    return out;
}

// The order matters: menuView checks these against the captions index by index, from top to
// bottom.
const char *const MenuEntries[] = {
    "lblbalancereport",         "lbltransactionsfirstlast",  "lbltransactions",
    "lbltransactionsperincome", "lbltransactionsperexpense", "lbltransactionsperbalance",
    "lbltransactionsperdate",   "lbltransactionsper1income", "lbltransactionsper1expense",
    "lblIncomeReport",          "lblExpenseReport",          "lblGraph"};
} // namespace

class TestReportsWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menuView();
    void transactionReports_data();
    void transactionReports();
    void rankings_data();
    void rankings();
    void rebuildLeavesNoStaleEditor();
    void chartBuildersLeaveTheWindowAlone();
    void picker();
    void datePanel();
    void dateRangeTellsOfUnreadDates();
    void balancePanel();
    void reportsIconResetsEverything();
    void navigation_data();
    void navigation();
    void helpTopics();
    void exitQuestion();
    void hoverMarks();
    void chartReports();
    void invalidDataFileEndsWithoutWriting();
    void buildDuringBuildIsPassedOver_data();
    void buildDuringBuildIsPassedOver();
    void fileChangedOutsideIsReadAgain();

private:
    void showMenu()
    {
        // Waiting for exposure lets the geometry and childAt checks see widgets that are already
        // laid out.
        m_reports->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_reports));
    }
    bool menuShown() const
    {
        // One entry that is not visible is enough to count the menu as not shown; Label1, the
        // "Pick a report..." caption, must show too.
        for (const char *entry : MenuEntries) {
            if (!windowcontrols::child<QLabel>(m_reports, entry)->isVisible()) return false;
        }
        return windowcontrols::child<QLabel>(m_reports, "Label1")->isVisible();
    }
    bool menuHidden() const
    {
        // isHidden reads the widget's own hidden flag, so this checks that every entry was hidden
        // explicitly, not merely that the window is hidden.
        for (const char *entry : MenuEntries) {
            if (!windowcontrols::child<QLabel>(m_reports, entry)->isHidden()) return false;
        }
        return windowcontrols::child<QLabel>(m_reports, "Label1")->isHidden();
    }
    // Used by transactionReports to read the caption the password window carries after a report is
    // built.
    QString passwordCaption() { return m_program->app().passwordWindow()->windowTitle(); }

    std::unique_ptr<RecordsProgram> m_program;
    // Taken from the app in init and never shown there; tests that need it on screen call
    // showMenu.
    frmReports *m_reports = nullptr;
};

void TestReportsWindow::init()
{
    m_program = std::make_unique<RecordsProgram>();
    List &grid = m_program->dataGrid();
    grid.AddMoreThanOneRow(3);
    grid.ChangeItem(1, 3, QStringLiteral("Salary"));
    grid.ChangeItem(1, 4, QStringLiteral("monthly"));
    grid.ChangeItem(1, 5, QStringLiteral("300"));
    // Row 2 holds a zero income, so the income ranking ends with Bonus 0.
    datagrid::putIncome(grid, 2, QStringLiteral("Bonus"), QStringLiteral("0"));
    datagrid::putIncome(grid, 3, QStringLiteral("Gift"), QStringLiteral("450"));
    // Food is the expense beside Salary in row 1; row 4 holds only Rent, an expense with a note.
    datagrid::putExpense(grid, 1, QStringLiteral("Food"), QStringLiteral("100"));
    grid.ChangeItem(4, 6, QStringLiteral("Rent"));
    grid.ChangeItem(4, 7, QStringLiteral("flat"));
    grid.ChangeItem(4, 8, QStringLiteral("500"));
    // Totals are balance 150, income 750, expense 600; balancePanel expects them unchanged.
    datagrid::setTotals(grid, QStringLiteral("150"), QStringLiteral("750"), QStringLiteral("600"));
    // Log rows 1, 2, 4, 5 and 6 are filled and row 3 is left empty; the entering-order report
    // keeps the gap, the other orders skip it.
    datagrid::putLog(grid, 1, QStringLiteral("3/1/2026|Salary|300||300|pay"));
    datagrid::putLog(grid, 2, QStringLiteral("3/2/2026|Food||100|200|"));
    datagrid::putLog(grid, 4, QStringLiteral("3/4/2026|Gift|450||650|"));
    datagrid::putLog(grid, 5, QStringLiteral("3/5/2026|Rent||500|150|"));
    // Row 6 puts -12 in the income cell of a Food record, so Food also ranks last in the
    // income-descending report, after Gift 450 and Salary 300.
    datagrid::putLog(grid, 6, QStringLiteral("3/6/2026|Food|-12||138|Income (Food) deleted!"));
    m_program->save();
    // 3/5/2026 is the starting day for both date links and the balance panel's date.
    m_program->clock.set(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    m_reports = m_program->app().reports();
}

void TestReportsWindow::cleanup()
{
    // The help viewer is set through a static call, so it is cleared here before helpTopics'
    // collector can outlive its local list.
    HelpAccess::setViewer({});
    m_program.reset();
}

void TestReportsWindow::menuView()
{
    showMenu();
    QCOMPARE(m_reports->windowTitle(), QStringLiteral("Penvara Reports"));
    QVERIFY(menuShown());
    QCOMPARE(windowcontrols::child<QLabel>(m_reports, "Label1")->text(), QStringLiteral("Pick a report..."));
    const QStringList captions{"Current Balance",
                               "Transactions, last one on top",
                               "Transactions by entering order",
                               "Income transactions descending",
                               "Expense transactions descending",
                               "Transactions per balance descending",
                               "Transactions per date",
                               "Transactions per single income",
                               "Transactions per single expense",
                               "Income by descending value",
                               "Expense by descending value",
                               "Chart Reports"};
    int lastTop = 0;
    for (int i = 0; i < 12; ++i) {
        auto *entry = windowcontrols::child<QLabel>(m_reports, MenuEntries[i]);
        QCOMPARE(entry->text(), captions[i]);
        // Each entry must lie lower than the one before it, the first below y 0.
        QVERIFY(entry->y() > lastTop); // top to bottom in this order
        lastTop = entry->y();
    }
    // Every report-only part starts hidden while the menu is up.
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_reports->List1View, windowcontrols::child<QLabel>(m_reports, "TRANSACTIONTITLE"),
             windowcontrols::child<IconLabel>(m_reports, "imgDeleteTransaction"),
             windowcontrols::child<QFrame>(m_reports, "BALANCEREPORT"),
             windowcontrols::child<QFrame>(m_reports, "frmFilter"),
             windowcontrols::child<QFrame>(m_reports, "frmDate")})
        QVERIFY(w->isHidden());
}

void TestReportsWindow::transactionReports_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("expected"); // Transaction cells in report order
    QTest::addColumn<bool>("deleteIcon");
    // Entering order lists the log rows as they stand, blank ones included: row 3 and the four
    // trailing rows show as empty names. Only this report shows the delete icon.
    QTest::newRow("entering order") << "lbltransactions" << QStringList{"Salary", "Food", "", "Gift", "Rent",
                                                                        "Food",   "",     "", "",     ""}
                                    << true;
    // The filled rows in reverse, row 6 Food first and row 1 Salary last; the blank rows are
    // skipped.
    QTest::newRow("last one on top") << "lbltransactionsfirstlast"
                                     << QStringList{"Food", "Rent", "Gift", "Food", "Salary"} << false;
    // Ranked by the income cell, 450, 300, -12; rows with no income drop out.
    QTest::newRow("income descending")
        << "lbltransactionsperincome" << QStringList{"Gift", "Salary", "Food"} << false;
    QTest::newRow("expense descending")
        << "lbltransactionsperexpense" << QStringList{"Rent", "Food"} << false;
    // Ranked by the balance cell: 650, 300, 200, 150, 138.
    QTest::newRow("balance descending")
        << "lbltransactionsperbalance" << QStringList{"Gift", "Salary", "Food", "Rent", "Food"} << false;
}

void TestReportsWindow::transactionReports()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, expected);
    QFETCH(bool, deleteIcon);
    showMenu();
    // Taken while the menu shows; the report must keep this size.
    const QSize menuSize = m_reports->size();
    click(m_reports, qPrintable(entry));
    // A report built from a valid file raises no message.
    QVERIFY(m_program->prompter.messages.isEmpty());
    QCOMPARE(names(*m_reports->List1), expected);
    QCOMPARE(m_reports->List1->ColumnCount, 6);
    QCOMPARE(m_reports->List1->GetColumnHeader(1), QStringLiteral("Date"));
    QCOMPARE(m_reports->List1->GetColumnHeader(6), QStringLiteral("Note"));
    QCOMPARE(windowcontrols::child<QLabel>(m_reports, "TRANSACTIONTITLE")->text(),
             QStringLiteral("TRANSACTION REPORT"));
    QVERIFY(m_reports->List1View->isVisible());
    QVERIFY(menuHidden());
    // Each link must be visible and also be the topmost widget at its centre.
    for (const char *link : {"lblOpenTransactionFile", "lblSaveTransactionReport", "LabelExcel",
                             "lblPrinttransactionsreport", "lblCloseTransactionReport"}) {
        auto *label = windowcontrols::child<QLabel>(m_reports, link);
        QVERIFY(label->isVisible());
        // Nothing lies over a link: the user sees and clicks it.
        QCOMPARE(m_reports->childAt(label->geometry().center()), label);
    }
    // The Online icon gives "Print" and "X" its corner: none of its picture lies behind them.
    QVERIFY(m_reports->strip()->ImageOnline->isHidden());
    // Nor does the icon lie over the grid's top right corner: the last header and the scroll
    // bar's up arrow stay the grid's.
    const QRect grid = m_reports->List1View->geometry();
    // Two points near the grid's top right, one on the last header and one further in on the
    // scroll bar, must hit the grid or one of its children.
    for (const QPoint corner : {grid.topRight() + QPoint(-4, 4), grid.topRight() + QPoint(-24, 24)}) {
        QWidget *hit = m_reports->childAt(corner);
        QVERIFY(hit == m_reports->List1View || m_reports->List1View->isAncestorOf(hit));
    }
    QCOMPARE(windowcontrols::child<IconLabel>(m_reports, "imgDeleteTransaction")->isVisible(), deleteIcon);
    // The report's size is the window's normal one, frame included: the client area the menu
    // first showed in, so the window does not jump. The grid is reckoned from that outer size
    // and lies whole inside it.
    QCOMPARE(m_reports->size(), menuSize);
    // Both the window size and the grid size come from fixed twip measures converted by twips::px.
    QCOMPARE(m_reports->size(), QSize(twips::px(8775), twips::px(5370)));
    QCOMPARE(m_reports->List1View->size(), QSize(twips::px(8895 - 1400), twips::px(5880 - 1200)));
    QVERIFY(m_reports->rect().contains(m_reports->List1View->geometry()));
    // The entering-order report leaves nothing picked for the delete icon; the others row 1.
    QCOMPARE(m_reports->List1->iSelected, deleteIcon ? 0 : 1);
    // After the build the password window carries this plain caption and shows no wait image.
    QCOMPARE(passwordCaption(), QStringLiteral("PASSWORD") + QString(23, QLatin1Char(' ')) + "Penvara");
    QVERIFY(m_program->app().passwordWindow()->waitreportimage->isHidden());

    click(m_reports, "lblCloseTransactionReport");
    QVERIFY(menuShown());
    QVERIFY(m_reports->List1View->isHidden());
    QVERIFY(windowcontrols::child<IconLabel>(m_reports, "imgDeleteTransaction")->isHidden());
    QVERIFY(m_reports->strip()->ImageOnline->isVisible());          // back with the menu
    // Closing returns to the menu but does not empty List1: its row count still matches the report
    // just shown.
    QCOMPARE(m_reports->List1->ListCount, qint32(expected.size())); // the grid keeps its rows
}

void TestReportsWindow::rankings_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("nameHeader");
    // Each expected row joins cells 1 to 3 with "|"; an empty note leaves a trailing "|".
    QTest::addColumn<QStringList>("expected"); // "name|current|note"
    QTest::newRow("incomes") << "lblIncomeReport"
                             << "INCOME REPORT"
                             << "Income" << QStringList{"Gift|450|", "Salary|300|monthly", "Bonus|0|"};
    QTest::newRow("expenses") << "lblExpenseReport"
                              << "EXPENSE REPORT"
                              << "Expense" << QStringList{"Rent|500|flat", "Food|100|"};
}

void TestReportsWindow::rankings()
{
    QFETCH(QString, entry);
    QFETCH(QString, kind);
    QFETCH(QString, nameHeader);
    QFETCH(QStringList, expected);
    // A data grid that no longer holds the saved file: the ranking reads the file, notes included.
    m_program->dataGrid().ChangeItem(1, 4, QStringLiteral("changed in memory"));
    // 99999 would put Salary first if the grid in memory were read; Salary still ranks second with
    // the 300 from the file.
    m_program->dataGrid().ChangeItem(1, 5, QStringLiteral("99999"));
    showMenu();
    click(m_reports, qPrintable(entry));
    const List &report = *m_reports->List1;
    QStringList got;
    for (qint32 r = 1; r <= report.ListCount; ++r)
        got << datagrid::cells(report, r, 1, 3);
    QCOMPARE(got, expected);
    QCOMPARE(report.ColumnCount, 3);
    QCOMPARE(report.GetColumnHeader(1), nameHeader);
    QCOMPARE(report.GetColumnHeader(2), QStringLiteral("Current"));
    // The third column, the note, is 160 wide.
    QCOMPARE(report.GetWidthColumn(3), 160);
    QCOMPARE(windowcontrols::child<QLabel>(m_reports, "TRANSACTIONTITLE")->text(), kind);
    QVERIFY(windowcontrols::child<QLabel>(m_reports, "TRANSACTIONTITLE")->isVisible());

    // After "X" the next transaction report is a transaction report again.
    click(m_reports, "lblCloseTransactionReport");
    QCOMPARE(windowcontrols::child<QLabel>(m_reports, "TRANSACTIONTITLE")->text(),
             QStringLiteral("TRANSACTION REPORT"));
    // Opened straight from the menu after the ranking was closed, the expense-descending
    // transaction report must carry the transaction title, not the ranking's.
    click(m_reports, "lbltransactionsperexpense");
    QCOMPARE(windowcontrols::child<QLabel>(m_reports, "TRANSACTIONTITLE")->text(),
             QStringLiteral("TRANSACTION REPORT"));
}

void TestReportsWindow::rebuildLeavesNoStaleEditor()
{
    showMenu();
    click(m_reports, "lbltransactionsfirstlast");
    // Selecting a cell puts lblTxt editors into the grid view, as the next check confirms.
    m_reports->List1->SelectItem(1, 1, 1); // the user picks the first row's date
    QVERIFY(!m_reports->List1View->findChildren<lblTxt *>().isEmpty());
    click(m_reports, "lblCloseTransactionReport");
    click(m_reports, "lblIncomeReport");
    // No editor of the old report's row stays over the new report's cells.
    for (const lblTxt *ed : m_reports->List1View->findChildren<lblTxt *>()) {
        if (ed->isVisible())
            QVERIFY2(ed->Text().isEmpty() || ed->Text() == m_reports->List1->GetItem(1, 1) ||
                         ed->Text() == m_reports->List1->GetItem(1, 2),
                     qPrintable(ed->Text()));
    }
}

void TestReportsWindow::chartBuildersLeaveTheWindowAlone()
{
    // The window has not been shown, so these builders run on a hidden window.
    QVERIFY(!m_reports->isVisible());
    const QSize before = m_reports->size();
    m_reports->CeoExpenseTransactionReport();
    // The same order as the expense-descending report: Rent 500 before Food 100.
    QCOMPARE(names(*m_reports->List1), (QStringList{"Rent", "Food"}));
    QVERIFY(!m_reports->isVisible());
    // Building must neither show nor resize the hidden window.
    QCOMPARE(m_reports->size(), before);
    m_reports->CeoIncomeReport();
    QCOMPARE(windowcontrols::child<QLabel>(m_reports, "TRANSACTIONTITLE")->text(),
             QStringLiteral("INCOME REPORT"));
    QCOMPARE(m_reports->List1->GetItem(1, 1), QStringLiteral("Gift"));
    // ZATVARAJREPORT restores the transaction title and hides the grid, still without showing the
    // window.
    m_reports->ZATVARAJREPORT();
    QCOMPARE(windowcontrols::child<QLabel>(m_reports, "TRANSACTIONTITLE")->text(),
             QStringLiteral("TRANSACTION REPORT"));
    QVERIFY(!m_reports->isVisible());
    QVERIFY(m_reports->List1View->isHidden());
}

void TestReportsWindow::picker()
{
    showMenu();
    click(m_reports, "lbltransactionsper1income");
    QVERIFY(windowcontrols::child<QFrame>(m_reports, "frmFilter")->isVisible());
    QVERIFY(menuHidden());
    QListWidget *list = windowcontrols::child<QListWidget>(m_reports, "Lista");
    QCOMPARE(list->toolTip(), QStringLiteral("Select INCOME transaction type"));
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    // The distinct income names of the grid, sorted by name.
    QCOMPARE(items, (QStringList{"Bonus", "Gift", "Salary"}));

    // Showing with nothing picked only informs and keeps the picker open.
    click(m_reports, "showfilter");
    QCOMPARE(m_program->prompter.texts(), QStringList{"Please select transaction type for this report."});
    QCOMPARE(m_program->prompter.last().icon, Icon::Information);
    QVERIFY(windowcontrols::child<QFrame>(m_reports, "frmFilter")->isVisible());

    click(m_reports, "closefilter");
    QVERIFY(menuShown());
    click(m_reports, "lbltransactionsper1expense");
    QCOMPARE(list->toolTip(), QStringLiteral("Select EXPENSE transaction type"));
    // The two expense names, Food and Rent.
    QCOMPARE(list->count(), 2);
    windowcontrols::pickName(list, QStringLiteral("Food"));
    click(m_reports, "showfilter");
    QVERIFY(windowcontrols::child<QFrame>(m_reports, "frmFilter")->isHidden());
    QVERIFY(m_reports->List1View->isVisible());
    // Both records named Food, the income-side deletion record too, highest row first.
    QCOMPARE(names(*m_reports->List1), (QStringList{"Food", "Food"}));
    // Row 6, dated 3/6, comes before row 2, dated 3/2.
    QCOMPARE(m_reports->List1->GetItem(1, 1), QStringLiteral("3/6/2026"));
    QCOMPARE(m_reports->List1->GetItem(2, 1), QStringLiteral("3/2/2026"));
    QCOMPARE(windowcontrols::child<QLabel>(m_reports, "TRANSACTIONTITLE")->text(),
             QStringLiteral("TRANSACTION REPORT"));
}

void TestReportsWindow::datePanel()
{
    showMenu();
    click(m_reports, "lbltransactionsperdate");
    QVERIFY(windowcontrols::child<QFrame>(m_reports, "frmDate")->isVisible());
    QVERIFY(menuHidden());
    // Both links start on the clock's day.
    QCOMPARE(windowcontrols::child<LinkLabel>(m_reports, "lbldatefrom")->text(), QStringLiteral("3/5/2026"));
    QCOMPARE(windowcontrols::child<LinkLabel>(m_reports, "lbldateto")->text(), QStringLiteral("3/5/2026"));
    QCalendarWidget *calendar = windowcontrols::child<QCalendarWidget>(m_reports, "MonthView1");
    QVERIFY(calendar->isHidden());

    click(m_reports, "lbldatefrom");
    QVERIFY(calendar->isVisible());
    QCOMPARE(calendar->toolTip(), QStringLiteral("Select FROM date"));
    QCOMPARE(calendar->selectedDate(), QDate(2026, 3, 5));
    calendar->setSelectedDate(QDate(2026, 3, 2));
    // The date is set and clicked is emitted, as a real day click would do; the click writes the
    // FROM link, closes the calendar and clears its tool tip.
    emit calendar->clicked(QDate(2026, 3, 2));
    QCOMPARE(windowcontrols::child<LinkLabel>(m_reports, "lbldatefrom")->text(), QStringLiteral("3/2/2026"));
    QVERIFY(calendar->isHidden());
    QCOMPARE(calendar->toolTip(), QString());

    // The TO calendar opens on the FROM date.
    click(m_reports, "lbldateto");
    QCOMPARE(calendar->toolTip(), QStringLiteral("Select TO date"));
    QCOMPARE(windowcontrols::child<DatePanel>(m_reports, "frmDate")->calendarMode(),
             DatePanel::CalendarMode::To);
    QCOMPARE(calendar->selectedDate(), QDate(2026, 3, 2));
    // The tool tip only tells the user; the mode decides which date a day click sets.
    calendar->setToolTip(QStringLiteral("Select FROM date"));
    calendar->setSelectedDate(QDate(2026, 3, 4));
    emit calendar->clicked(QDate(2026, 3, 4));
    QCOMPARE(windowcontrols::child<LinkLabel>(m_reports, "lbldateto")->text(), QStringLiteral("3/4/2026"));
    QCOMPARE(windowcontrols::child<LinkLabel>(m_reports, "lbldatefrom")->text(), QStringLiteral("3/2/2026"));
    // Only TO changed, and the mode goes back to None once the day is taken.
    QCOMPARE(windowcontrols::child<DatePanel>(m_reports, "frmDate")->calendarMode(),
             DatePanel::CalendarMode::None);

    click(m_reports, "setkeyboard");
    QVERIFY(windowcontrols::child<QFrame>(m_reports, "frmDate")->isHidden());
    // 3/2 to 3/4 holds log rows 2 (Food) and 4 (Gift), listed higher row first, with row 1
    // selected.
    QCOMPARE(names(*m_reports->List1), (QStringList{"Gift", "Food"}));
    QVERIFY(m_program->prompter.messages.isEmpty());
    QCOMPARE(m_reports->List1->iSelected, 1);

    // FROM after TO: the headers and one blank row.
    click(m_reports, "lblCloseTransactionReport");
    click(m_reports, "lbltransactionsperdate");
    click(m_reports, "lbldatefrom");
    calendar->setSelectedDate(QDate(2026, 3, 9));
    // FROM 3/9 lies after TO, so no log row is in range; the report still has its six columns and
    // a single blank row.
    emit calendar->clicked(QDate(2026, 3, 9));
    click(m_reports, "setkeyboard");
    QCOMPARE(m_reports->List1->ListCount, 1);
    QCOMPARE(datagrid::cells(*m_reports->List1, 1, 1, 6), QStringLiteral("|||||"));
    QCOMPARE(m_reports->List1->ColumnCount, 6);

    // A calendar left open shows again, still in its mode; "X" closes it for good.
    click(m_reports, "lblCloseTransactionReport");
    click(m_reports, "lbltransactionsperdate");
    click(m_reports, "lbldateto");
    // The report is built while the TO calendar is still open.
    click(m_reports, "setkeyboard");
    click(m_reports, "lblCloseTransactionReport");
    click(m_reports, "lbltransactionsperdate");
    QVERIFY(calendar->isVisible());
    QCOMPARE(calendar->toolTip(), QStringLiteral("Select TO date"));
    // Reopening resets FROM to the clock's day, even though the calendar's mode survives.
    QCOMPARE(windowcontrols::child<LinkLabel>(m_reports, "lbldatefrom")->text(), QStringLiteral("3/5/2026"));
    // Closing from the calendar shuts it, clears its tool tip and returns to the menu.
    click(m_reports, "clsekeyboard");
    QVERIFY(calendar->isHidden());
    QCOMPARE(calendar->toolTip(), QString());
    QVERIFY(menuShown());
}

// Dates written under other date settings: those whose form tells the day from the month are
// listed, the others are counted, and the user is told of them over the report.
void TestReportsWindow::dateRangeTellsOfUnreadDates()
{
    List &grid = m_program->dataGrid();
    // Four rows with dates written in other forms, added after row 6.
    datagrid::putLog(grid, 7, QStringLiteral("03.03.2026|Food||1|149|"));
    datagrid::putLog(grid, 8, QStringLiteral("4 Mar 2026|Food||1|148|"));
    datagrid::putLog(grid, 9, QStringLiteral("13/3/2026|Food||1|147|"));
    datagrid::putLog(grid, 10, QStringLiteral("13/3/2026|Gift|1||148|"));
    m_program->save();
    showMenu();
    click(m_reports, "lbltransactionsperdate");
    click(m_reports, "lbldatefrom");
    auto *calendar = windowcontrols::child<QCalendarWidget>(m_reports, "MonthView1");
    calendar->setSelectedDate(QDate(2026, 3, 1));
    // The range runs from 3/1 to TO, which is still the clock's day, 3/5.
    emit calendar->clicked(QDate(2026, 3, 1));
    QStringList behind;
    // Runs while the message is up and records what the grid holds at that moment.
    m_program->prompter.onPrompt = [&] { behind = names(*m_reports->List1); };
    click(m_reports, "setkeyboard");
    // The in-range rows 5, 4, 2 and 1 plus two Food rows from the added ones, higher row first;
    // row 6, dated 3/6, is out of range.
    const QStringList listed{"Food", "Food", "Rent", "Gift", "Food", "Salary"};
    QCOMPARE(names(*m_reports->List1), listed);
    QCOMPARE(m_program->prompter.texts(),
             QStringList{"2 transactions were left out: their dates could not be read."});
    QCOMPARE(m_program->prompter.messages.front().icon, Prompter::Icon::Information);
    // Equal to the final list: the report is complete before the message appears over it.
    QCOMPARE(behind, listed);
}

void TestReportsWindow::balancePanel()
{
    showMenu();
    click(m_reports, "lblbalancereport");
    QVERIFY(windowcontrols::child<QFrame>(m_reports, "BALANCEREPORT")->isVisible());
    QVERIFY(menuHidden());
    QCOMPARE(windowcontrols::child<QLabel>(m_reports, "lblBalanceDate")->text(), QStringLiteral("3/5/2026"));
    QCOMPARE(windowcontrols::child<QLabel>(m_reports, "lblBalanceIncome")->text(), QStringLiteral("750"));
    QCOMPARE(windowcontrols::child<QLabel>(m_reports, "lblBalanceExpense")->text(), QStringLiteral("600"));
    QCOMPARE(windowcontrols::child<QLabel>(m_reports, "lblCurrentBalance")->text(), QStringLiteral("150"));
    // Plain text, so markup in a stored total shows as characters; the second half of this test
    // relies on that.
    QCOMPARE(windowcontrols::child<QLabel>(m_reports, "lblCurrentBalance")->textFormat(), Qt::PlainText);
    // Each caption stands level with its value, in whatever font the captions fit.
    auto *captions = dynamic_cast<StackedCaption *>(
        windowcontrols::child<QLabel>(windowcontrols::child<QFrame>(m_reports, "BALANCEREPORT"), "Label3"));
    QVERIFY(captions);
    const QList<QLabel *> values{windowcontrols::child<QLabel>(m_reports, "lblBalanceIncome"),
                                 windowcontrols::child<QLabel>(m_reports, "lblBalanceExpense"),
                                 windowcontrols::child<QLabel>(m_reports, "lblCurrentBalance")};
    QCOMPARE(captions->parts(), QStringList({"Current Income :", "Current Expense :", "Current Balance :"}));
    for (int i = 0; i < 3; ++i) {
        const int captionMiddle = captions->mapTo(m_reports, captions->partRect(i).center()).y();
        const int valueMiddle = values[i]->mapTo(m_reports, values[i]->rect().center()).y();
        // The middle of each caption part must lie within 1 pixel of its value's middle, both
        // mapped into window coordinates.
        QVERIFY2(std::abs(captionMiddle - valueMiddle) <= 1, qPrintable(captions->parts().at(i)));
    }
    click(m_reports, "lblCancelBalanceReport");
    QVERIFY(windowcontrols::child<QFrame>(m_reports, "BALANCEREPORT")->isHidden());
    QVERIFY(menuShown());

    // The totals of the data grid in memory, as stored, on the day the panel opens.
    datagrid::setTotals(m_program->dataGrid(), QStringLiteral("-1234.5"), QStringLiteral("1e3"),
                        QStringLiteral("<b>2234.5</b>"));
    // A later clock, so the date label must follow the day the panel opens, not the day set in
    // init.
    m_program->clock.set(QDateTime(QDate(2027, 1, 2), QTime(9, 0)));
    click(m_reports, "lblbalancereport");
    QCOMPARE(windowcontrols::child<QLabel>(m_reports, "lblBalanceDate")->text(), QStringLiteral("1/2/2027"));
    // "-1234.5", "1e3" and the bold tags come back exactly as stored, neither reformatted nor
    // rendered.
    QCOMPARE(windowcontrols::child<QLabel>(m_reports, "lblCurrentBalance")->text(),
             QStringLiteral("-1234.5"));
    QCOMPARE(windowcontrols::child<QLabel>(m_reports, "lblBalanceIncome")->text(), QStringLiteral("1e3"));
    QCOMPARE(windowcontrols::child<QLabel>(m_reports, "lblBalanceExpense")->text(),
             QStringLiteral("<b>2234.5</b>"));
    // A list report hides the panel.
    m_reports->CeoIncomeReport();
    QVERIFY(windowcontrols::child<QFrame>(m_reports, "BALANCEREPORT")->isHidden());
}

void TestReportsWindow::reportsIconResetsEverything()
{
    showMenu();
    click(m_reports, "lblIncomeReport");
    // The print options are shown by hand over an income report, to check that the icon closes
    // them too.
    windowcontrols::child<QFrame>(m_reports, "frmPrintTransactionOptions")->show();
    click(m_reports, "Reports");
    // The icon must lose its hover border once it is clicked.
    QVERIFY(!m_reports->strip()->Reports->hasBorder());
    QVERIFY(menuShown());
    QCOMPARE(windowcontrols::child<QLabel>(m_reports, "TRANSACTIONTITLE")->text(),
             QStringLiteral("TRANSACTION REPORT"));
    for (QWidget *w : std::initializer_list<QWidget *>{
             windowcontrols::child<QFrame>(m_reports, "frmPrintTransactionOptions"), m_reports->List1View,
             windowcontrols::child<QFrame>(m_reports, "BALANCEREPORT"),
             windowcontrols::child<QFrame>(m_reports, "frmFilter"),
             windowcontrols::child<QFrame>(m_reports, "frmDate"),
             windowcontrols::child<QCalendarWidget>(m_reports, "MonthView1")})
        QVERIFY(w->isHidden());
    // The window stays shown; only its panels are reset.
    QVERIFY(m_reports->isVisible());

    click(m_reports, "lbltransactionsperdate");
    click(m_reports, "lbldatefrom");
    click(m_reports, "Reports");
    // Unlike the date panel's own close, the icon shuts an open calendar and clears its tool tip.
    QVERIFY(windowcontrols::child<QCalendarWidget>(m_reports, "MonthView1")->isHidden());
    QCOMPARE(windowcontrols::child<QCalendarWidget>(m_reports, "MonthView1")->toolTip(), QString());
    QVERIFY(menuShown());
}

void TestReportsWindow::navigation_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("calendarKept");
    // Setup leads to frmIncome and drops an open calendar; Transactions and Database keep it.
    QTest::newRow("setup") << "Setup"
                           << "frmIncome" << false;
    QTest::newRow("transactions") << "Transactions"
                                  << "frmTransactions" << true;
    QTest::newRow("backup") << "Database"
                            << "frmBackup" << true;
}

void TestReportsWindow::navigation()
{
    QFETCH(QString, icon);
    QFETCH(QString, target);
    QFETCH(bool, calendarKept);
    showMenu();
    click(m_reports, "lbltransactionsperdate");
    click(m_reports, "lbldatefrom");
    // An open FROM calendar and the print options are set up so the test can see which of them
    // survive leaving.
    windowcontrols::child<QFrame>(m_reports, "frmPrintTransactionOptions")->show();
    click(m_reports, qPrintable(icon));
    QVERIFY(!m_reports->isVisible());
    QWidget *shown = nullptr;
    // Finds, among the three places, the window whose object name is the expected one.
    for (ChromeWindow::Place p :
         {ChromeWindow::Place::Setup, ChromeWindow::Place::Transactions, ChromeWindow::Place::Backup}) {
        if (m_program->app().window(p)->objectName() == target) shown = m_program->app().window(p);
    }
    QVERIFY(shown && shown->isVisible());
    // At least one menu entry is not explicitly hidden after leaving.
    QVERIFY(menuHidden() == false);
    QVERIFY(windowcontrols::child<QFrame>(m_reports, "frmDate")->isHidden());
    QVERIFY(windowcontrols::child<QFrame>(m_reports, "frmPrintTransactionOptions")->isHidden());
    // The date panel and the print options close for each of the three places; the calendar closes
    // only for Setup.
    QCOMPARE(windowcontrols::child<QCalendarWidget>(m_reports, "MonthView1")->isHidden(), !calendarKept);
    // Shown again, the window shows its menu; the date panel its calendar where it was kept.
    shown->hide();
    m_reports->show();
    QVERIFY(menuShown());
    click(m_reports, "lbltransactionsperdate");
    // Reopening the date panel brings back a kept calendar.
    QCOMPARE(windowcontrols::child<QCalendarWidget>(m_reports, "MonthView1")->isVisible(), calendarKept);
}

void TestReportsWindow::helpTopics()
{
    QStringList topics;
    // Topics are collected instead of opening a viewer.
    HelpAccess::setViewer([&topics](QWidget *, const QString &topic) { topics << topic; });
    QFile helpFile(ProgramFolder::helpFile());
    // An empty help file where the program looks for it, so the existence check passes.
    QVERIFY(helpFile.open(QIODevice::WriteOnly));
    helpFile.close();
    showMenu();
    click(m_reports, "HelpImage");
    click(m_reports, "lbltransactions");
    windowcontrols::child<QFrame>(m_reports, "frmPrintTransactionOptions")->show();
    click(m_reports, "HelpImage");
    windowcontrols::child<QFrame>(m_reports, "frmPrintTransactionOptions")->hide();
    click(m_reports, "lblCloseTransactionReport");
    click(m_reports, "lblbalancereport");
    click(m_reports, "HelpImage");
    // The menu and the balance panel ask for Reports.htm, the print options for
    // ReportPrinting.htm.
    QCOMPARE(topics, (QStringList{"Reports.htm", "ReportPrinting.htm", "Reports.htm"}));

    QFile::remove(ProgramFolder::helpFile());
    click(m_reports, "HelpImage");
    // The leading space is part of the message text.
    QCOMPARE(m_program->prompter.last().text,
             QStringLiteral(" Help file doesn't exist in the expected location"));
    QCOMPARE(m_program->prompter.last().icon, Icon::Critical);
    // With the file gone, only the critical message appears and the viewer is not called again.
    QCOMPARE(topics.size(), 3);
}

void TestReportsWindow::exitQuestion()
{
    showMenu();
    click(m_reports, "lblExpenseReport");
    m_program->prompter.answer(Answer::No);
    // close() returns false when the answer is No, so the window and its report stay as they were.
    QVERIFY(!m_reports->close());
    QCOMPARE(m_program->prompter.last().text, QStringLiteral("Exit Penvara?"));
    QCOMPARE(m_program->prompter.last().buttons, Prompter::Buttons::YesNo);
    QVERIFY(m_reports->isVisible());
    QVERIFY(m_reports->List1View->isVisible());
    QCOMPARE(windowcontrols::child<QLabel>(m_reports, "TRANSACTIONTITLE")->text(),
             QStringLiteral("EXPENSE REPORT"));
    QVERIFY(!m_program->app().ended());

    m_program->prompter.answer(Answer::Yes);
    m_reports->close();
    // Yes ends the whole app, not just this window.
    QVERIFY(m_program->app().ended());
}

void TestReportsWindow::hoverMarks()
{
    showMenu();
    LinkLabel *entry = windowcontrols::child<LinkLabel>(m_reports, "lblIncomeReport");
    hover(entry);
    QVERIFY(entry->font().underline());
    // A point near the bottom right corner is window background; moving there clears the marks.
    hover(m_reports, QPoint(m_reports->width() - 5, m_reports->height() - 5));
    QVERIFY(!entry->font().underline());

    click(m_reports, "lbltransactions");
    hover(windowcontrols::child<LinkLabel>(m_reports, "lblCloseTransactionReport"));
    // The close link turns bold and the delete icon gets a border while the mouse is over them.
    QVERIFY(windowcontrols::child<LinkLabel>(m_reports, "lblCloseTransactionReport")->font().bold());
    hover(windowcontrols::child<IconLabel>(m_reports, "imgDeleteTransaction"));
    QVERIFY(windowcontrols::child<IconLabel>(m_reports, "imgDeleteTransaction")->hasBorder());
    hover(m_reports, QPoint(m_reports->width() - 5, m_reports->height() - 5));
    QVERIFY(!windowcontrols::child<LinkLabel>(m_reports, "lblCloseTransactionReport")->font().bold());
    QVERIFY(!windowcontrols::child<IconLabel>(m_reports, "imgDeleteTransaction")->hasBorder());

    // The balance panel's "Open" loses its mark only over the panel's frame.
    click(m_reports, "lblCloseTransactionReport");
    click(m_reports, "lblbalancereport");
    hover(windowcontrols::child<LinkLabel>(m_reports, "lblOpenFile"));
    // Open, then Save: Open keeps its underline after the mouse has left it.
    hover(windowcontrols::child<LinkLabel>(m_reports, "lblSaveBalanceReport"));
    QVERIFY(windowcontrols::child<LinkLabel>(m_reports, "lblOpenFile")->font().underline());
    hover(windowcontrols::child<QLabel>(m_reports, "Image1"));
    // Image1 clears Save's underline but not Open's, and neither does the window's background.
    QVERIFY(windowcontrols::child<LinkLabel>(m_reports, "lblOpenFile")->font().underline());
    QVERIFY(!windowcontrols::child<LinkLabel>(m_reports, "lblSaveBalanceReport")->font().underline());
    hover(m_reports, QPoint(m_reports->width() - 5, m_reports->height() - 5));
    QVERIFY(windowcontrols::child<LinkLabel>(m_reports, "lblOpenFile")->font().underline());
    // Only a point inside the panel frame, near its bottom right, clears Open's underline.
    hover(windowcontrols::child<QFrame>(m_reports, "BALANCEREPORT"),
          QPoint(windowcontrols::child<QFrame>(m_reports, "BALANCEREPORT")->width() - 3,
                 windowcontrols::child<QFrame>(m_reports, "BALANCEREPORT")->height() - 3));
    QVERIFY(!windowcontrols::child<LinkLabel>(m_reports, "lblOpenFile")->font().underline());
}

void TestReportsWindow::chartReports()
{
    showMenu();
    click(m_reports, "lblGraph");
    frmGraph *graph = m_program->app().graph();
    QVERIFY(graph->isVisible());
    // The graph window opens with its close link visible and replaces the reports window.
    QVERIFY(graph->closefilter->isVisible());
    QVERIFY(!m_reports->isVisible());
}

void TestReportsWindow::invalidDataFileEndsWithoutWriting()
{
    // Cell 1 of row 3 is overwritten with this text and saved, so the file on disk fails the
    // ranking's read.
    m_program->dataGrid().ChangeItem(3, 1, QStringLiteral("Total Income: "));
    m_program->save();
    QFile file(ProgramFolder::dataFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file's bytes before the report, compared at the end.
    const QByteArray before = file.readAll();
    file.close();
    showMenu();
    click(m_reports, "lblIncomeReport");
    // The failed read ends the app after a single critical message that starts with "Invalid File
    // Format!" and a newline.
    QVERIFY(m_program->app().ended());
    QCOMPARE(m_program->prompter.messages.size(), 1);
    QVERIFY(m_program->prompter.last().text.startsWith(QStringLiteral("Invalid File Format!\n")));
    QCOMPARE(m_program->prompter.last().icon, Icon::Critical);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is left byte for byte as it was.
    QCOMPARE(file.readAll(), before);
}

void TestReportsWindow::buildDuringBuildIsPassedOver_data()
{
    QTest::addColumn<QString>("panelOpener");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("link");
    // These links build at once and need no panel; the date-range and single-name rows first open
    // their panel and then click its build link.
    QTest::newRow("last on top") << QString() << QString() << "lbltransactionsfirstlast";
    QTest::newRow("entering order") << QString() << QString() << "lbltransactions";
    QTest::newRow("per balance") << QString() << QString() << "lbltransactionsperbalance";
    QTest::newRow("ranking") << QString() << QString() << "lblExpenseReport";
    QTest::newRow("date range") << "lbltransactionsperdate"
                                << "frmDate"
                                << "setkeyboard";
    QTest::newRow("single name") << "lbltransactionsper1expense"
                                 << "frmFilter"
                                 << "showfilter";
}

// A report asked for while another one is still built (here from the message of the failed
// check, which comes mid-build) is passed over whole: nothing read, and its panel left open.
void TestReportsWindow::buildDuringBuildIsPassedOver()
{
    QFETCH(QString, panelOpener);
    QFETCH(QString, panel);
    QFETCH(QString, link);
    m_program->dataGrid().ChangeItem(3, 1, QStringLiteral("Total Income: "));
    m_program->save();
    showMenu();
    QWidget *panelFrame = nullptr;
    if (!panelOpener.isEmpty()) {
        click(m_reports, qPrintable(panelOpener));
        panelFrame = windowcontrols::child<QFrame>(m_reports, qPrintable(panel));
        // The single-name panel needs a pick, or its build link would only inform.
        if (panel == QLatin1String("frmFilter"))
            windowcontrols::pickName(windowcontrols::child<QListWidget>(m_reports, "Lista"),
                                     QStringLiteral("Food"));
    }
    int prompts = 0;
    bool panelKept = true;
    // Runs at the first message, raised by the invalid file during CeoIncomeReport; the counter
    // lets only that first message click, so a second message from a nested build cannot click
    // again and recurse.
    m_program->prompter.onPrompt = [&] {
        if (++prompts > 1) return;
        click(m_reports, qPrintable(link));
        // The panel must still be visible right after the passed-over click.
        if (panelFrame) panelKept = panelFrame->isVisible();
    };
    m_reports->CeoIncomeReport();
    // One message in all: had the clicked build read the file, it would have raised a second
    // invalid-format message.
    QCOMPARE(m_program->prompter.messages.size(), 1);
    QVERIFY(panelKept);
}

// The data grid stands in for the data file only while the file is the one it saved.
void TestReportsWindow::fileChangedOutsideIsReadAgain()
{
    showMenu();
    click(m_reports, "lbltransactionsfirstlast");
    QCOMPARE(names(*m_reports->List1), (QStringList{"Food", "Rent", "Gift", "Food", "Salary"}));
    // A second List stands for another program writing the data file.
    List outside;
    QCOMPARE(outside.OpenFile(ProgramFolder::dataFile()), ListLoadResult::Loaded);
    // A new row 7 with a Bonus income of 5 dated 3/7, which the last-on-top report must put first.
    datagrid::putLog(outside, 7, QStringLiteral("3/7/2026|Bonus|5||143|"));
    QVERIFY(outside.SaveFile(ProgramFolder::dataFile()));
    click(m_reports, "lblCloseTransactionReport");
    click(m_reports, "lbltransactionsfirstlast");
    // The changed file is read again without a message.
    QVERIFY(m_program->prompter.messages.isEmpty());
    QCOMPARE(names(*m_reports->List1), (QStringList{"Bonus", "Food", "Rent", "Gift", "Food", "Salary"}));

    // Salary and Gift change rows on disk: each name keeps its own note.
    for (const auto &[row, entry] : {std::pair{1, "Gift||450"}, std::pair{3, "Salary|monthly|300"}}) {
        const QStringList cells = QString::fromLatin1(entry).split(QLatin1Char('|'));
        for (int c = 0; c < 3; ++c)
            outside.ChangeItem(row, 3 + c, cells[c]);
    }
    QVERIFY(outside.SaveFile(ProgramFolder::dataFile()));
    click(m_reports, "lblCloseTransactionReport");
    click(m_reports, "lblIncomeReport");
    QStringList ranked;
    for (qint32 r = 1; r <= m_reports->List1->ListCount; ++r)
        ranked << datagrid::cells(*m_reports->List1, r, 1, 3);
    // The ranking is unchanged: each note follows its name, not its row.
    QCOMPARE(ranked, (QStringList{"Gift|450|", "Salary|300|monthly", "Bonus|0|"}));
}

QTEST_MAIN(TestReportsWindow)
#include "test_reports_window.moc"
