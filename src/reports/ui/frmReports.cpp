#include "reports/ui/frmReports.h"

#include "grid/List.h"
#include "grid/ui/ListControl.h"
#include "platform/Prompter.h"
#include "records/TransactionDeletion.h"
#include "reports/ReportBuilder.h"
#include "reports/ui/BalancePanel.h"
#include "reports/ui/BuildScope.h"
#include "reports/ui/DatePanel.h"
#include "reports/ui/ListReportOutput.h"
#include "reports/ui/NamePicker.h"
#include "reports/ui/ReportControls.h"
#include "reports/ui/ReportGrids.h"
#include "reports/ui/ReportTransactionDeletion.h"
#include "shell/ui/Artwork.h"
#include "shell/ui/CaptionFit.h"
#include "shell/ui/IconLabel.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/Penvara.h"
#include "shell/ui/Twips.h"
#include "shell/ui/frmPassword.h"

#include <QLabel>
#include <QTimer>

using reportcontrols::Blue;
using reportcontrols::Green;
using reportcontrols::makeLink;
using reportcontrols::makeText;
using reportcontrols::Red;

frmReports::frmReports(Penvara &app, PrintLayouts &layouts)
    : ChromeWindow(app, Place::Reports, QStringLiteral("frmReports"), QStringLiteral("Penvara Reports")),
      m_layouts(layouts), m_reportFiles(app)
{
    setFixedBorder(true);
    // Its own icon resets the window; it never shows a pressed border.
    strip()->Reports->setPressBorder(IconLabel::PressBorder::None);

    m_grids = new ReportGrids(app, this);
    List1 = m_grids->List1;
    List2 = m_grids->List2;
    List1View = m_grids->List1View;
    m_deletion = new ReportTransactionDeletion(app, *List1, this);

    buildMenu();
    buildListView();
    BALANCEREPORT = new BalancePanel(app.dataGrid(), m_reportFiles, m_layouts, this);
    connect(BALANCEREPORT, &BalancePanel::closeClicked, this, &frmReports::lblCancelBalanceReport_Click);
    frmFilter = new NamePicker(this);
    connect(frmFilter, &NamePicker::showClicked, this, &frmReports::showfilter_Click);
    connect(frmFilter, &NamePicker::closeClicked, this, &frmReports::closefilter_Click);
    frmDate = new DatePanel(this);
    connect(frmDate, &DatePanel::showClicked, this, &frmReports::setkeyboard_Click);
    connect(frmDate, &DatePanel::closeClicked, this, &frmReports::clsekeyboard_Click);

    m_output = new ListReportOutput(
        app, *List1, m_reportFiles, m_layouts, [this] { return TRANSACTIONTITLE->text(); }, this);
}

void frmReports::buildMenu()
{
    Label1 = makeText(this, "Label1", QStringLiteral("Pick a report..."), twips::rect(1200, 120, 1575, 375));
    QFont heading(QStringLiteral("Arial"));
    heading.setPointSize(12);
    Label1->setFont(heading);
    const struct
    {
        LinkLabel **slot;
        const char *name;
        const char *caption;
        void (frmReports::*click)();
    } entries[] = {
        {&lblbalancereport, "lblbalancereport", "Current Balance", &frmReports::lblbalancereport_Click},
        {&lbltransactionsfirstlast, "lbltransactionsfirstlast", "Transactions, last one on top",
         &frmReports::lbltransactionsfirstlast_Click},
        {&lbltransactions, "lbltransactions", "Transactions by entering order",
         &frmReports::lbltransactions_Click},
        {&lbltransactionsperincome, "lbltransactionsperincome", "Income transactions descending",
         &frmReports::lbltransactionsperincome_Click},
        {&lbltransactionsperexpense, "lbltransactionsperexpense", "Expense transactions descending",
         &frmReports::lbltransactionsperexpense_Click},
        {&lbltransactionsperbalance, "lbltransactionsperbalance", "Transactions per balance descending",
         &frmReports::lbltransactionsperbalance_Click},
        {&lbltransactionsperdate, "lbltransactionsperdate", "Transactions per date",
         &frmReports::lbltransactionsperdate_Click},
        {&lbltransactionsper1income, "lbltransactionsper1income", "Transactions per single income",
         &frmReports::lbltransactionsper1income_Click},
        {&lbltransactionsper1expense, "lbltransactionsper1expense", "Transactions per single expense",
         &frmReports::lbltransactionsper1expense_Click},
        {&lblIncomeReport, "lblIncomeReport", "Income by descending value",
         &frmReports::lblIncomeReport_Click},
        {&lblExpenseReport, "lblExpenseReport", "Expense by descending value",
         &frmReports::lblExpenseReport_Click},
        {&lblGraph, "lblGraph", "Chart Reports", &frmReports::lblGraph_Click},
    };
    int top = 720;
    for (const auto &e : entries) {
        LinkLabel *link = makeLink(this, e.name, QString::fromLatin1(e.caption), false,
                                   twips::rect(1200, top, 3600, 255), Blue);
        connect(link, &LinkLabel::clicked, this, e.click);
        registerLink(link);
        *e.slot = link;
        top += 360;
    }
}

void frmReports::buildListView()
{
    TRANSACTIONTITLE =
        makeText(this, "TRANSACTIONTITLE", transactionKind(), twips::rect(3480, 120, 2295, 255));
    TRANSACTIONTITLE->setAlignment(Qt::AlignCenter);
    TRANSACTIONTITLE->hide();

    imgDeleteTransaction =
        new IconLabel(QStringLiteral("imgDeleteTransaction"), QStringLiteral("Delete Transaction"), this);
    imgDeleteTransaction->setIcon(Artwork::icon(Artwork::Picture::DeleteTransaction));
    imgDeleteTransaction->setGeometry(twips::rect(5640, 150, 345, 360));
    // Its mark is a border while the mouse is over it; the window background takes it away.
    imgDeleteTransaction->setPressBorder(IconLabel::PressBorder::None);
    imgDeleteTransaction->hide();
    // The title's place reaches under the delete picture: the title is centred in the part left
    // of it, where the screen font's wider caption is read clear of the picture.
    QRect title = TRANSACTIONTITLE->geometry();
    title.setRight(imgDeleteTransaction->x() - 1);
    TRANSACTIONTITLE->setGeometry(title);
    captionfit::growCentred(TRANSACTIONTITLE);
    connect(imgDeleteTransaction, &IconLabel::mouseMoved, this,
            [this] { imgDeleteTransaction->setBorder(true); });
    connect(imgDeleteTransaction, &IconLabel::clicked, this, &frmReports::imgDeleteTransaction_Click);

    const struct
    {
        LinkLabel **slot;
        const char *name;
        const char *caption;
        int left;
        int width;
        const char *color;
        const char *toolTip;
        void (frmReports::*click)();
    } links[] = {
        {&lblOpenTransactionFile, "lblOpenTransactionFile", "Open", 6120, 495, "#808000", "Open Saved Report",
         &frmReports::lblOpenTransactionFile_Click},
        {&lblSaveTransactionReport, "lblSaveTransactionReport", "Save", 6720, 375, Green, "Save Report",
         &frmReports::lblSaveTransactionReport_Click},
        {&LabelExcel, "LabelExcel", "Excel", 7200, 495, "#004000", "Export Report into Microsoft Excel",
         &frmReports::LabelExcel_Click},
        {&lblPrinttransactionsreport, "lblPrinttransactionsreport", "Print", 7800, 495, "#000040",
         "Print Report", &frmReports::lblPrinttransactionsreport_Click},
        {&lblCloseTransactionReport, "lblCloseTransactionReport", "X", 8400, 255, Red, "Close Report",
         &frmReports::lblCloseTransactionReport_Click},
    };
    for (const auto &l : links) {
        const bool close = *l.caption == 'X';
        LinkLabel *link =
            makeLink(this, l.name, QString::fromLatin1(l.caption), close,
                     twips::rect(l.left, 240, l.width, 255), l.color, QString::fromLatin1(l.toolTip));
        link->setAlignment(Qt::AlignCenter);
        captionfit::growCentred(link);
        link->hide();
        connect(link, &LinkLabel::clicked, this, l.click);
        registerLink(link);
        *l.slot = link;
    }
}

QString frmReports::helpTopic() const
{
    return printOptionsShown() ? QStringLiteral("ReportPrinting.htm") : QStringLiteral("Reports.htm");
}

bool frmReports::printOptionsShown() const
{
    return m_output->printOptionsShown();
}

// ---------------------------------------------------------------------------------------------
// Views

void frmReports::setMenuVisible(bool visible)
{
    Label1->setVisible(visible);
    for (LinkLabel *entry :
         {lblbalancereport, lbltransactionsfirstlast, lbltransactions, lbltransactionsperincome,
          lbltransactionsperexpense, lbltransactionsperbalance, lbltransactionsperdate,
          lbltransactionsper1income, lbltransactionsper1expense, lblIncomeReport, lblExpenseReport, lblGraph})
        entry->setVisible(visible);
}

void frmReports::Palireportform()
{
    BALANCEREPORT->hide();
    setMenuVisible(false);
    // The list view's "Print" and "X" stand where the Online icon stands: the icon gives them its
    // corner until the menu comes back. The report grid and then its title and links go over the
    // icon's place, where the "Note" header and the scroll bar's up arrow lie.
    strip()->ImageOnline->hide();
    List1View->show();
    List1View->raise();
    for (QWidget *w : std::initializer_list<QWidget *>{TRANSACTIONTITLE, lblSaveTransactionReport,
                                                       lblCloseTransactionReport, lblPrinttransactionsreport,
                                                       lblOpenTransactionFile, LabelExcel}) {
        w->show();
        w->raise();
    }
    Reposition();
    m_app.passwordWindow()->dressBack();
}

void frmReports::ZATVARAJREPORT()
{
    TRANSACTIONTITLE->setText(transactionKind());
    setMenuVisible(true);
    strip()->ImageOnline->show();
    for (QWidget *w : std::initializer_list<QWidget *>{
             TRANSACTIONTITLE, imgDeleteTransaction, lblSaveTransactionReport, lblCloseTransactionReport,
             List1View, LabelExcel, lblOpenTransactionFile, lblPrinttransactionsreport})
        w->hide();
}

void frmReports::lblCloseTransactionReport_Click()
{
    ZATVARAJREPORT();
}

void frmReports::Reposition()
{
    m_grids->placeReportGrid(outerSize());
}

QSize frmReports::outerSize() const
{
    return size() * twips::PerPixel + FrameTwips;
}

void frmReports::sizeWindow()
{
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    setFixedSize(twips::size(NormalOuterTwips - FrameTwips));
}

void frmReports::resizeEvent(QResizeEvent *event)
{
    ChromeWindow::resizeEvent(event);
    Reposition();
}

void frmReports::showEvent(QShowEvent *event)
{
    ChromeWindow::showEvent(event);
    // While the user reads the menu, once it is drawn: at a million transactions the first
    // report would otherwise add a tenth of a second of measuring and as much of memory taken
    // for the first time to its own time.
    QTimer::singleShot(MenuDrawnMs, this, [this] {
        if (isVisible() && !m_building) m_grids->prepareAhead();
    });
}

void frmReports::Form_MouseMove()
{
    ChromeWindow::Form_MouseMove();
    imgDeleteTransaction->setBorder(false);
}

// ---------------------------------------------------------------------------------------------
// Building

bool frmReports::PrepareTransactionReport()
{
    if (!m_grids->reportSource()) return false;
    ReportTable empty;
    empty.columns = ReportBuilder::transactionColumns();
    ReportBuilder::fill(*List1, empty);
    List1View->show();
    Reposition();
    return true;
}

void frmReports::showReport(const ReportTable &table)
{
    ReportBuilder::fill(*List1, table);
    m_grids->fitColumns(table);
    // The work grid is not needed until the next build loads the file again.
    List2->ClearEntireList();
    List1->iSelected = 1;
    m_grids->makeReportReadOnly();
    Palireportform();
}

void frmReports::build(Sizing sizing, const std::function<void()> &prepare,
                       const std::function<void(const List &source)> &show)
{
    const BuildScope scope(m_building, m_app.passwordWindow());
    if (!scope.entered()) return;
    if (sizing == Sizing::ListReport) sizeWindow();
    if (prepare) prepare();
    const List *source = m_grids->reportSource();
    if (source) show(*source);
}

void frmReports::transactionReport(Sizing sizing, int logColumn, qint32 start)
{
    build(sizing, {}, [this, logColumn, start](const List &source) {
        showReport(ReportBuilder::descending(source, logColumn, start));
    });
}

void frmReports::ranking(Sizing sizing, EntryKind kind)
{
    build(sizing, {}, [this, kind](const List &source) {
        // Names, values and notes all come from the one grid read: a data file changed on disk
        // holds its entries in other rows than the data grid in memory.
        showReport(ReportBuilder::ranking(source, kind));
        TRANSACTIONTITLE->setText(kind == EntryKind::Income ? incomeKind() : expenseKind());
    });
}

void frmReports::CeoIncomeReport()
{
    ranking(Sizing::Keep, EntryKind::Income);
}

void frmReports::CeoExpenseReport()
{
    ranking(Sizing::Keep, EntryKind::Expense);
}

void frmReports::CeoIncomeTransactionReport()
{
    transactionReport(Sizing::Keep, MoneyTables::LogIncome, ReportBuilder::AmountStart);
}

void frmReports::CeoExpenseTransactionReport()
{
    transactionReport(Sizing::Keep, MoneyTables::LogExpense, ReportBuilder::AmountStart);
}

void frmReports::lbltransactionsperincome_Click()
{
    transactionReport(Sizing::ListReport, MoneyTables::LogIncome, ReportBuilder::AmountStart);
}

void frmReports::lbltransactionsperexpense_Click()
{
    transactionReport(Sizing::ListReport, MoneyTables::LogExpense, ReportBuilder::AmountStart);
}

void frmReports::lbltransactionsperbalance_Click()
{
    transactionReport(Sizing::ListReport, MoneyTables::LogBalance, ReportBuilder::BalanceStart);
}

void frmReports::lblIncomeReport_Click()
{
    ranking(Sizing::ListReport, EntryKind::Income);
}

void frmReports::lblExpenseReport_Click()
{
    ranking(Sizing::ListReport, EntryKind::Expense);
}

void frmReports::lbltransactionsfirstlast_Click()
{
    build(Sizing::ListReport, {},
          [this](const List &source) { showReport(ReportBuilder::lastOnTop(source)); });
}

void frmReports::Run3rdreport()
{
    lbltransactions_Click();
}

void frmReports::lbltransactions_Click()
{
    build(
        Sizing::ListReport, [this] { imgDeleteTransaction->show(); },
        [this](const List &source) {
            showEnteringOrder(source);
            List2->ClearEntireList();
        });
}

void frmReports::showEnteringOrder(const List &source)
{
    const ReportTable table = ReportBuilder::enteringOrder(source);
    ReportBuilder::fill(*List1, table);
    m_grids->fitColumns(table);
    // A row counts as chosen only once the user picks it in this showing of the report.
    List1->iSelected = 0;
    m_grids->makeReportReadOnly();
    Palireportform();
}

void frmReports::startTransactionDeletion()
{
    Run3rdreport();
    if (m_app.ended()) return;
    imgDeleteTransaction->show();
    Prompter::instance().show(TransactionDeletion::handOverText(), Prompter::Icon::Information);
}

void frmReports::imgDeleteTransaction_Click()
{
    imgDeleteTransaction->setBorder(false);
    if (m_building) return;
    m_deletion->deleteSelected([this](const List &data) {
        // The file now holds exactly the data grid, so the report is rebuilt from the grid in
        // memory rather than from reading the file back. The data row stays, emptied, and so the
        // report's rows stand where they stood: only the emptied one is built anew. The wait box
        // of the deletion stays on the screen for it.
        const BuildScope scope(m_building, nullptr);
        showEnteringOrder(data);
    });
}

// ---------------------------------------------------------------------------------------------
// Current balance

void frmReports::lblbalancereport_Click()
{
    BALANCEREPORT->show();
    setMenuVisible(false);
    BALANCEREPORT->FillBalanceReport();
}

void frmReports::lblCancelBalanceReport_Click()
{
    BALANCEREPORT->hide();
    setMenuVisible(true);
}

// ---------------------------------------------------------------------------------------------
// Single name

void frmReports::openPicker(EntryKind kind)
{
    frmFilter->open(m_app.dataGrid(), kind);
    setMenuVisible(false);
}

void frmReports::lbltransactionsper1income_Click()
{
    openPicker(EntryKind::Income);
}

void frmReports::lbltransactionsper1expense_Click()
{
    openPicker(EntryKind::Expense);
}

void frmReports::showfilter_Click()
{
    if (!frmFilter->confirmPick()) return;
    SingleNameTransactionReport();
}

void frmReports::SingleNameTransactionReport()
{
    const QString name = frmFilter->pickedName();
    build(
        Sizing::ListReport, [this] { frmFilter->hide(); },
        [this, &name](const List &source) { showReport(ReportBuilder::singleName(source, name)); });
}

void frmReports::closefilter_Click()
{
    frmFilter->hide();
    frmDate->hide();
    setMenuVisible(true);
    closePrintOptions();
}

// ---------------------------------------------------------------------------------------------
// Date range

void frmReports::lbltransactionsperdate_Click()
{
    frmDate->open();
    setMenuVisible(false);
}

void frmReports::setkeyboard_Click()
{
    qsizetype unread = 0;
    const QDate from = frmDate->from();
    const QDate to = frmDate->to();
    build(
        Sizing::ListReport, [this] { frmDate->hide(); },
        [&](const List &source) { showReport(ReportBuilder::dateRange(source, from, to, &unread)); });
    // Told over the report, once the wait box is gone.
    if (unread > 0)
        Prompter::instance().show(ReportBuilder::unreadDatesText(unread), Prompter::Icon::Information);
}

void frmReports::clsekeyboard_Click()
{
    frmDate->closeCalendar();
    frmDate->hide();
    setMenuVisible(true);
}

// ---------------------------------------------------------------------------------------------
// Report output

void frmReports::closePrintOptions()
{
    m_output->closePrintOptions();
}

void frmReports::lblSaveTransactionReport_Click()
{
    m_output->saveReport();
}

void frmReports::LabelExcel_Click()
{
    m_output->exportReport();
}

void frmReports::lblPrinttransactionsreport_Click()
{
    lblPrinttransactionsreport->setHovered(false);
    m_output->printReport();
}

void frmReports::lblOpenTransactionFile_Click()
{
    const bool opened = m_output->openReport([this] {
        List1View->hide();
        return PrepareTransactionReport();
    });
    if (!opened) return;
    m_grids->fitColumns();
    imgDeleteTransaction->hide();
    List1View->show();
}

// ---------------------------------------------------------------------------------------------
// Chrome

void frmReports::lblGraph_Click()
{
    emit chartReportsRequested();
}

void frmReports::Reports_Click()
{
    sizeWindow();
    closeViews();
    // A reset forgets the date the calendar was picking as well.
    frmDate->closeCalendar();
}

void frmReports::closeViews()
{
    BALANCEREPORT->hide();
    ZATVARAJREPORT();
    // Takes the picker and date panels and the print options away and shows the menu.
    closefilter_Click();
}

void frmReports::leaveFor(ChromeWindow *target)
{
    target->show();
    hide();
    closeViews();
}

void frmReports::zovesetup()
{
    leaveFor(m_app.window(Place::Setup));
    // Only this way out takes the calendar off the date panel (its date kept); after the other
    // two it shows again when the panel next opens.
    frmDate->hideCalendar();
}

void frmReports::zovetransactions()
{
    leaveFor(m_app.window(Place::Transactions));
}

void frmReports::zovedatabase()
{
    ChromeWindow *backup = m_app.window(Place::Backup);
    // The backup window's Setup icon may still show the border of the click that left it.
    backup->strip()->Setup->setBorder(false);
    leaveFor(backup);
}

void frmReports::Setup_Click()
{
    zovesetup();
}

void frmReports::Transactions_Click()
{
    zovetransactions();
}

void frmReports::Database_Click()
{
    zovedatabase();
}
