#pragma once

#include "output/ui/ReportFileActions.h"
#include "output/ui/SpreadsheetExport.h"
#include "records/MoneyBook.h"
#include "records/MoneyTables.h"
#include "shell/ui/ChromeWindow.h"

#include <QHash>

class IconLabel;
class LinkLabel;
class List;
class ListControl;
class QCalendarWidget;
class QFrame;
class QLabel;
class QGroupBox;
class QListWidget;
class QProgressBar;
struct PrintLayouts;
struct ReportTable;

// The reports window: the report menu, the list view with the report grid, and the balance,
// name-picker and date panels.
class frmPrintTransactionOptions;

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

    // The report grid and the hidden work grid the data file is loaded into.
    List *List1 = nullptr;
    List *List2 = nullptr;
    // The report grid on screen; the work grid is never shown.
    ListControl *List1View = nullptr;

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

    // Current balance panel; its four value labels are the balance report.
    QFrame *BALANCEREPORT = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *lblBalanceDate = nullptr;
    QLabel *lblBalanceIncome = nullptr;
    QLabel *lblBalanceExpense = nullptr;
    QLabel *lblCurrentBalance = nullptr;
    LinkLabel *lblOpenFile = nullptr;
    LinkLabel *lblSaveBalanceReport = nullptr;
    LinkLabel *lblPrint = nullptr;
    LinkLabel *lblCancelBalanceReport = nullptr;

    // Name picker panel.
    QFrame *frmFilter = nullptr;
    QListWidget *Lista = nullptr;
    LinkLabel *showfilter = nullptr;
    LinkLabel *closefilter = nullptr;

    // Date panel. The calendar's mode is which date its next day click sets; its tool tip
    // tells the user.
    enum class CalendarMode
    {
        None,
        From,
        To
    };
    QFrame *frmDate = nullptr;
    QLabel *Image2 = nullptr;
    LinkLabel *lbldatefrom = nullptr;
    LinkLabel *lbldateto = nullptr;
    QCalendarWidget *MonthView1 = nullptr;
    LinkLabel *setkeyboard = nullptr;
    LinkLabel *clsekeyboard = nullptr;

    // The print options open over the list view.
    ::frmPrintTransactionOptions *frmPrintTransactionOptions = nullptr;

    // The spreadsheet export's progress, on view while it writes.
    QGroupBox *PleaseWait = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

    QString helpTopic() const override;
    bool printOptionsShown() const;
    bool building() const { return m_building; }
    CalendarMode calendarMode() const { return m_calendarMode; }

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

    void lblOpenFile_Click();
    void lblSaveBalanceReport_Click();
    void lblPrint_Click();
    void lblCancelBalanceReport_Click();

    void showfilter_Click();
    void closefilter_Click();

    void lbldatefrom_Click();
    void lbldateto_Click();
    void MonthView1_DateClick();
    void setkeyboard_Click();
    void clsekeyboard_Click();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    void buildListView();
    void buildBalancePanel();
    void buildPickerPanel();
    void buildDatePanel();
    LinkLabel *makeLink(QWidget *parent, const char *name, const QString &caption, bool bold,
                        const QRect &place, const char *color, const QString &toolTip = QString());
    // A mouse move over `area` takes the hover mark off `links`.
    void resetOnMouseMove(QWidget *area, QList<LinkLabel *> links);
    void setMenuVisible(bool visible);

    // Window state normal and the list-report size.
    void sizeWindow();
    // The data file as saved, loaded into the work grid and checked; on a file that fails the
    // check the program ends after saying why, and false is returned.
    bool loadDataFile();
    const List *reportSource();
    // The report grid takes the transaction columns and one blank row and is shown.
    bool PrepareTransactionReport();
    void showReport(const ReportTable &table);
    void transactionReport(int logColumn, qint32 start);
    void ranking(EntryKind kind);
    // The entering-order report from `source`, a grid laid out as the data file.
    void showEnteringOrder(const List &source);
    // A transaction report's date column as wide as the locale's widest short date, and its
    // date and amount columns as wide as their widest texts, where the report's widths are
    // narrower; its files keep the report's widths.
    void fitColumns();
    void FillBalanceReport();
    void openPicker(EntryKind kind);
    void SingleNameTransactionReport();
    void openCalendar(CalendarMode mode);
    // The calendar's mode, and its tool tip with it.
    void setCalendarMode(CalendarMode mode);
    void closePrintOptions();

    // Report output: saving, opening, exporting and printing reports.
    void saveReport();
    void openReport();
    void exportReport();
    void printReport();
    void saveBalanceReport();
    void openBalanceReport();
    void printBalanceReport();

    // The user reads reports; he never edits them.
    void makeReportReadOnly();
    void placeReportGrid();

    MoneyBook m_book;
    PrintLayouts &m_layouts;
    ReportFileActions m_reportFiles;
    SpreadsheetExport m_spreadsheet;
    QHash<QObject *, QList<LinkLabel *>> m_hoverResets;
    bool m_building = false;
    CalendarMode m_calendarMode = CalendarMode::None;
};
