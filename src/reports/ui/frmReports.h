#pragma once

#include "output/ui/ReportFileActions.h"
#include "records/MoneyTables.h"
#include "shell/ui/ChromeWindow.h"

#include <functional>

class BalancePanel;
class DatePanel;
class IconLabel;
class LinkLabel;
class List;
class ListControl;
class ListReportOutput;
class NamePicker;
class QLabel;
class ReportGrids;
class ReportTransactionDeletion;
struct PrintLayouts;
struct ReportTable;

// The reports window: the report menu, the list view with the report grid and the switching
// between them and the balance, name-picker and date panels, which open over the menu; and the
// window's icons. The panels, the grids, the list view's output and the deletion of a transaction
// are classes of their own.
class frmReports : public ChromeWindow
{
    Q_OBJECT

public:
    // The reports print on `layouts`.
    frmReports(Penvara &app, PrintLayouts &layouts);

    // The captions of TRANSACTIONTITLE: the kind of the report in the list view.
    static QString transactionKind() { return QStringLiteral("TRANSACTION REPORT"); }
    static QString incomeKind() { return QStringLiteral("INCOME REPORT"); }
    static QString expenseKind() { return QStringLiteral("EXPENSE REPORT"); }

    // The report grid on screen, which the charts read, and its view.
    List *List1 = nullptr;
    ListControl *List1View = nullptr;

    QString helpTopic() const override;
    bool printOptionsShown() const;
    bool building() const { return m_building; }

    // Builders that the charts and printing call; they neither size, show nor hide the window.
    void CeoIncomeReport();
    void CeoExpenseReport();
    void CeoIncomeTransactionReport();
    void CeoExpenseTransactionReport();
    // Builds the entering-order report (the setup window's "Delete one transaction" uses it).
    void Run3rdreport();
    // The setup window's hand-over: the entering-order report with its delete icon and the hint.
    void startTransactionDeletion();

    // The list view shown, the wait box dressed back.
    void Palireportform();
    // The report grid fills the window right of the icon strip and below the title.
    void Reposition();

signals:
    // "Chart Reports": the charts window is wanted in place of this one, showing the income chart.
    void chartReportsRequested();

public slots:
    // Navigation that the charts windows use as well.
    void zovesetup();
    void zovetransactions();
    void zovedatabase();
    // Back to the report menu.
    void ZATVARAJREPORT();

    // Its own icon resets the window.
    void Reports_Click() override;
    void Setup_Click() override;
    void Transactions_Click() override;
    void Database_Click() override;
    void Form_MouseMove() override;

    void lblbalancereport_Click();
    void lbltransactionsfirstlast_Click();
    void lbltransactions_Click();
    void lbltransactionsperincome_Click();
    void lbltransactionsperexpense_Click();
    void lbltransactionsperbalance_Click();
    void lbltransactionsperdate_Click();
    void lbltransactionsper1income_Click();
    void lbltransactionsper1expense_Click();
    void lblIncomeReport_Click();
    void lblExpenseReport_Click();
    void lblGraph_Click();

    void imgDeleteTransaction_Click();
    void lblOpenTransactionFile_Click();
    void lblSaveTransactionReport_Click();
    void LabelExcel_Click();
    void lblPrinttransactionsreport_Click();
    void lblCloseTransactionReport_Click();

    void lblCancelBalanceReport_Click();

    void showfilter_Click();
    void closefilter_Click();

    void setkeyboard_Click();
    void clsekeyboard_Click();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Time for the menu to reach the screen after the window is shown.
    static constexpr int MenuDrawnMs = 50;

    void buildMenu();
    void buildListView();
    void setMenuVisible(bool visible);

    // The normal size is an outer one, frame and title bar included, as the window was laid out:
    // a 4-pixel border round it and a 26-pixel title bar. Its client area is then the one the
    // window first shows, so that a report never makes the window jump; the report grid's place
    // is reckoned from the outer size.
    static constexpr QSize NormalOuterTwips{8895, 5880};
    static constexpr QSize FrameTwips{120, 510};
    QSize outerSize() const;
    // Window state normal and the normal size.
    void sizeWindow();
    // Whether a build takes the list-report size first: the menu and the panels' Show links do,
    // the builders that the charts and printing call keep the window's size.
    enum class Sizing
    {
        Keep,
        ListReport
    };
    // One build at a time, with the wait box while it runs: a build that another one is still
    // running is passed over. Once in, the window is sized as `sizing` says and `prepare` runs
    // (the panel the build was asked from goes), both before the data file is read; `show` builds
    // the report from the grid read, and is not run after a file that failed its check.
    void build(Sizing sizing, const std::function<void()> &prepare,
               const std::function<void(const List &source)> &show);
    // The report grid takes the transaction columns and one blank row and is shown.
    bool PrepareTransactionReport();
    void showReport(const ReportTable &table);
    void transactionReport(Sizing sizing, int logColumn, qint32 start);
    void ranking(Sizing sizing, EntryKind kind);
    // The entering-order report from `source`, a grid laid out as the data file.
    void showEnteringOrder(const List &source);
    void openPicker(EntryKind kind);
    void SingleNameTransactionReport();
    void closePrintOptions();
    // Back to the report menu with every panel closed.
    void closeViews();
    // `target` shown in place of this window, which is left in the report menu.
    void leaveFor(ChromeWindow *target);

    // The work grid the data file is loaded into; never shown.
    List *List2 = nullptr;

    // Report menu.
    QLabel *Label1 = nullptr;
    LinkLabel *lblbalancereport = nullptr;
    LinkLabel *lbltransactionsfirstlast = nullptr;
    LinkLabel *lbltransactions = nullptr;
    LinkLabel *lbltransactionsperincome = nullptr;
    LinkLabel *lbltransactionsperexpense = nullptr;
    LinkLabel *lbltransactionsperbalance = nullptr;
    LinkLabel *lbltransactionsperdate = nullptr;
    LinkLabel *lbltransactionsper1income = nullptr;
    LinkLabel *lbltransactionsper1expense = nullptr;
    LinkLabel *lblIncomeReport = nullptr;
    LinkLabel *lblExpenseReport = nullptr;
    LinkLabel *lblGraph = nullptr;

    // List view. TRANSACTIONTITLE's caption is the report kind.
    QLabel *TRANSACTIONTITLE = nullptr;
    // Deletes the transaction of the selected row; shown only with the entering-order report.
    IconLabel *imgDeleteTransaction = nullptr;
    LinkLabel *lblOpenTransactionFile = nullptr;
    LinkLabel *lblSaveTransactionReport = nullptr;
    LinkLabel *LabelExcel = nullptr;
    LinkLabel *lblPrinttransactionsreport = nullptr;
    LinkLabel *lblCloseTransactionReport = nullptr;

    // The panels that open over the report menu.
    BalancePanel *BALANCEREPORT = nullptr;
    DatePanel *frmDate = nullptr;
    NamePicker *frmFilter = nullptr;

    PrintLayouts &m_layouts;
    ReportFileActions m_reportFiles;
    ReportGrids *m_grids = nullptr;
    ReportTransactionDeletion *m_deletion = nullptr;
    ListReportOutput *m_output = nullptr;
    bool m_building = false;
};
