#include "reports/ui/frmReports.h"

#include "grid/List.h"
#include "grid/ui/ListControl.h"
#include "grid/ui/PictureBox.h"
#include "output/PrintLayouts.h"
#include "output/ui/BalancePrint.h"
#include "output/ui/frmPrintTransactionOptions.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "records/AmountText.h"
#include "records/TransactionDeletion.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportLoad.h"
#include "shell/DataGridLayout.h"
#include "shell/ProgramFolder.h"
#include "shell/ui/Artwork.h"
#include "shell/ui/BusyScope.h"
#include "shell/ui/CaptionFit.h"
#include "shell/ui/IconLabel.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/Penvara.h"
#include "shell/ui/StackedCaption.h"
#include "shell/ui/Twips.h"
#include "shell/ui/frmPassword.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>

#include <optional>

namespace {
// Colours of the window's design, as style sheet colours.
constexpr const char *Blue = "#0000ff";
constexpr const char *Red = "#ff0000";
constexpr const char *Green = "#008000";
constexpr const char *Cyan = "#00ffff";

// One build at a time: a click that arrives while a report is built is passed over. The wait box
// is on the screen while the build runs.
class BuildScope
{
public:
    BuildScope(bool &flag, QWidget *waitBox) : m_flag(flag), m_entered(!flag)
    {
        m_flag = true;
        if (m_entered) m_busy.emplace(waitBox);
    }
    ~BuildScope()
    {
        if (m_entered) m_flag = false;
    }
    bool entered() const { return m_entered; }

private:
    bool &m_flag;
    bool m_entered;
    std::optional<BusyScope> m_busy;
};

QLabel *makeText(QWidget *parent, const char *name, const QString &caption, const QRect &place)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    return label;
}

QFrame *makePanel(QWidget *parent, const char *name, const QRect &place)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(place);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setAutoFillBackground(true);
    frame->setStyleSheet(
        QStringLiteral("QFrame#%1 { background-color: %2; }").arg(frame->objectName(), Cyan));
    frame->setMouseTracking(true);
    frame->hide();
    return frame;
}
} // namespace

frmReports::frmReports(Penvara &app, PrintLayouts &layouts)
    : ChromeWindow(app, Place::Reports, QStringLiteral("frmReports"), QStringLiteral("Penvara Reports")),
      m_book(app.dataGrid(), ProgramFolder::dataFile()), m_layouts(layouts), m_reportFiles(app),
      m_spreadsheet(app)
{
    setFixedBorder(true);
    // Its own icon resets the window; it never shows a pressed border.
    strip()->Reports->setPressBorder(IconLabel::PressBorder::None);

    List1 = new List(this);
    List1->setObjectName(QStringLiteral("List1"));
    List2 = new List(this);
    List2->setObjectName(QStringLiteral("List2"));
    List1View = new ListControl(this, List1);
    List1View->setObjectName(QStringLiteral("List1"));
    List1View->hide();
    List1View->lower(); // under the window's icons
    List1View->installEventFilter(this);
    connect(List1View, &ListControl::editorFocused, this, [this] { makeReportReadOnly(); });

    buildMenu();
    buildListView();
    buildBalancePanel();
    buildPickerPanel();
    buildDatePanel();

    frmPrintTransactionOptions = new ::frmPrintTransactionOptions(
        *List1, m_layouts, [this] { return TRANSACTIONTITLE->text(); }, this);
    frmPrintTransactionOptions->setStyleSheet(
        QStringLiteral("QFrame#frmPrintTransactionOptions { background-color: %1; }")
            .arg(QLatin1String(Cyan)));

    PleaseWait = new QGroupBox(
        QStringLiteral("Please wait...Penvara is exporting data into Microsoft Excel file:"), this);
    PleaseWait->setObjectName(QStringLiteral("PleaseWait"));
    PleaseWait->setGeometry(twips::rect(1800, 2160, 5775, 615));
    // It stands over the report grid, which must not show through its caption.
    PleaseWait->setAutoFillBackground(true);
    PleaseWait->hide();
    ProgressBar1 = new QProgressBar(PleaseWait);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(twips::rect(120, 270, 5535, 255));
    m_spreadsheet.setProgressBar(ProgressBar1);
    List1->setExportHooks(&m_spreadsheet);
}

LinkLabel *frmReports::makeLink(QWidget *parent, const char *name, const QString &caption, bool bold,
                                const QRect &place, const char *color, const QString &toolTip)
{
    auto *link = new LinkLabel(QString::fromLatin1(name), caption,
                               bold ? LinkLabel::Hover::Bold : LinkLabel::Hover::Underline, parent);
    link->setGeometry(place);
    link->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(color)));
    if (!toolTip.isEmpty()) link->setToolTip(toolTip);
    return link;
}

void frmReports::resetOnMouseMove(QWidget *area, QList<LinkLabel *> links)
{
    area->setMouseTracking(true);
    area->installEventFilter(this);
    m_hoverResets.insert(area, std::move(links));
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

void frmReports::buildBalancePanel()
{
    BALANCEREPORT = makePanel(this, "BALANCEREPORT", twips::rect(2520, 0, 6255, 5175));
    Image1 = makeText(BALANCEREPORT, "Image1", QString(), twips::rect(0, 0, 4140, 5220));
    auto *title = makeText(BALANCEREPORT, "balancetitle", QStringLiteral("BALANCE REPORT"),
                           twips::rect(1200, 120, 1575, 255));
    title->setAlignment(Qt::AlignCenter);
    captionfit::growCentred(title);
    captionfit::shrinkToFit(makeText(BALANCEREPORT, "ReportDate", QStringLiteral("Report Date:"),
                                     twips::rect(120, 1680, 975, 255)));
    lblBalanceDate = makeText(BALANCEREPORT, "lblBalanceDate", QString(), twips::rect(1320, 1635, 2175, 255));
    // Each caption stands level with its value, whatever the line height of the font it takes.
    auto *captions = new StackedCaption(
        QStringLiteral("Current Income :\n\n\n\nCurrent Expense :\n\n\n\nCurrent Balance :"),
        {0, twips::px(3195 - 2400), twips::px(3960 - 2400)}, twips::px(255), BALANCEREPORT);
    captions->setObjectName(QStringLiteral("Label3"));
    captions->setTextFormat(Qt::PlainText);
    captions->setGeometry(twips::rect(120, 2400, 1335, 1815));
    captionfit::shrinkToFit(captions);
    lblBalanceIncome =
        makeText(BALANCEREPORT, "lblBalanceIncome", QString(), twips::rect(1320, 2400, 2295, 255));
    lblBalanceExpense =
        makeText(BALANCEREPORT, "lblBalanceExpense", QString(), twips::rect(1440, 3195, 2175, 255));
    lblCurrentBalance =
        makeText(BALANCEREPORT, "lblCurrentBalance", QString(), twips::rect(1440, 3960, 2175, 255));

    lblOpenFile = makeLink(BALANCEREPORT, "lblOpenFile", QStringLiteral("Open"), false,
                           twips::rect(3840, 240, 495, 255), "#808000", QStringLiteral("Open Saved Report"));
    lblSaveBalanceReport = makeLink(BALANCEREPORT, "lblSaveBalanceReport", QStringLiteral("Save"), false,
                                    twips::rect(4560, 240, 495, 255), Green, QStringLiteral("Save Report"));
    lblPrint = makeLink(BALANCEREPORT, "lblPrint", QStringLiteral("Print"), false,
                        twips::rect(5280, 240, 375, 255), "#000040", QStringLiteral("Print Report"));
    lblCancelBalanceReport = makeLink(BALANCEREPORT, "lblCancelBalanceReport", QStringLiteral("X"), true,
                                      twips::rect(5880, 240, 255, 255), Red, QStringLiteral("Close Report"));
    for (LinkLabel *link : {lblOpenFile, lblSaveBalanceReport, lblPrint, lblCancelBalanceReport}) {
        link->setAlignment(Qt::AlignCenter);
        captionfit::growCentred(link);
    }
    connect(lblOpenFile, &LinkLabel::clicked, this, &frmReports::lblOpenFile_Click);
    connect(lblSaveBalanceReport, &LinkLabel::clicked, this, &frmReports::lblSaveBalanceReport_Click);
    connect(lblPrint, &LinkLabel::clicked, this, &frmReports::lblPrint_Click);
    connect(lblCancelBalanceReport, &LinkLabel::clicked, this, &frmReports::lblCancelBalanceReport_Click);
    resetOnMouseMove(BALANCEREPORT, {lblOpenFile, lblSaveBalanceReport, lblPrint, lblCancelBalanceReport});
    resetOnMouseMove(Image1, {lblSaveBalanceReport, lblPrint});
}

void frmReports::buildPickerPanel()
{
    frmFilter = makePanel(this, "frmFilter", twips::rect(2520, 0, 6300, 5295));
    makeText(frmFilter, "Image3", QString(), twips::rect(0, 0, 4140, 5220));
    auto *title = makeText(frmFilter, "Label6", QStringLiteral("TRANSACTIONS PER SINGLE"),
                           twips::rect(720, 240, 2415, 255));
    title->setAlignment(Qt::AlignCenter);
    captionfit::growCentred(title);
    Lista = new QListWidget(frmFilter);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setGeometry(twips::rect(360, 1080, 3405, 3660));
    Lista->setStyleSheet(QStringLiteral("QListWidget { background-color: #c0ffff; color: #008000; }"));
    QFont listFont(QStringLiteral("Comic Sans MS"));
    listFont.setPointSizeF(8.25);
    Lista->setFont(listFont);
    showfilter = makeLink(frmFilter, "showfilter", QStringLiteral("Show"), false,
                          twips::rect(5160, 240, 495, 255), Green);
    closefilter =
        makeLink(frmFilter, "closefilter", QStringLiteral("X"), true, twips::rect(5880, 240, 255, 255), Red);
    showfilter->setAlignment(Qt::AlignCenter);
    closefilter->setAlignment(Qt::AlignCenter);
    connect(showfilter, &LinkLabel::clicked, this, &frmReports::showfilter_Click);
    connect(closefilter, &LinkLabel::clicked, this, &frmReports::closefilter_Click);
    resetOnMouseMove(frmFilter, {showfilter, closefilter});
}

void frmReports::buildDatePanel()
{
    frmDate = makePanel(this, "frmDate", twips::rect(2520, 0, 6300, 5295));
    Image2 = makeText(frmDate, "Image2", QString(), twips::rect(0, 0, 4140, 5220));
    auto *title = makeText(frmDate, "datetitle", QStringLiteral("TRANSACTIONS PER DATE"),
                           twips::rect(960, 120, 2175, 255));
    title->setAlignment(Qt::AlignCenter);
    captionfit::growCentred(title);
    auto *words =
        makeText(frmDate, "lbldatetitle", QStringLiteral("FROM:\n\n\nTO:"), twips::rect(840, 1440, 735, 855));
    words->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbldatefrom =
        makeLink(frmDate, "lbldatefrom", QString(), false, twips::rect(1560, 1440, 1815, 255), Blue);
    lbldateto = makeLink(frmDate, "lbldateto", QString(), false, twips::rect(1560, 2040, 1815, 255), Blue);
    MonthView1 = new QCalendarWidget(frmDate);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    MonthView1->setGeometry(twips::rect(840, 1440, 2640, 2310));
    MonthView1->setMinimumSize(MonthView1->sizeHint().boundedTo(QSize(260, 200)));
    MonthView1->hide();
    setkeyboard = makeLink(frmDate, "setkeyboard", QStringLiteral(" Show"), false,
                           twips::rect(5040, 240, 615, 255), Green);
    clsekeyboard =
        makeLink(frmDate, "clsekeyboard", QStringLiteral("X"), true, twips::rect(5880, 240, 255, 255), Red);
    setkeyboard->setAlignment(Qt::AlignCenter);
    clsekeyboard->setAlignment(Qt::AlignCenter);
    connect(lbldatefrom, &LinkLabel::clicked, this, &frmReports::lbldatefrom_Click);
    connect(lbldateto, &LinkLabel::clicked, this, &frmReports::lbldateto_Click);
    connect(MonthView1, &QCalendarWidget::clicked, this, &frmReports::MonthView1_DateClick);
    connect(setkeyboard, &LinkLabel::clicked, this, &frmReports::setkeyboard_Click);
    connect(clsekeyboard, &LinkLabel::clicked, this, &frmReports::clsekeyboard_Click);
    resetOnMouseMove(frmDate, {setkeyboard, clsekeyboard});
    resetOnMouseMove(Image2, {lbldatefrom, lbldateto});
}

QString frmReports::helpTopic() const
{
    return printOptionsShown() ? QStringLiteral("ReportPrinting.htm") : QStringLiteral("Reports.htm");
}

bool frmReports::printOptionsShown() const
{
    return frmPrintTransactionOptions->isVisible();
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

void frmReports::fitColumns()
{
    if (List1->GetColumnHeader(1) != QLatin1String("Date")) return;
    // The widest short date of the locale: every month's 28th, in a year of like digits.
    QStringList dates;
    for (int month = 1; month <= 12; ++month)
        dates << AmountText::fromDate(QDate(2028, month, 28));
    List1View->fitColumns({1}, dates);
    // Income, Expense and Balance: an amount cut short reads as another amount.
    List1View->fitColumns({3, 4, 5});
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
    placeReportGrid();
}

void frmReports::placeReportGrid()
{
    const int width = this->width() - twips::px(1400);
    const int height = this->height() - twips::px(1200);
    // A size that would be negative is not applied: the grid keeps the one it had.
    if (width > 0 && height > 0)
        List1View->setGeometry(twips::px(1200), twips::px(480), width, height);
    else
        List1View->move(twips::px(1200), twips::px(480));
}

void frmReports::sizeWindow()
{
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    setFixedSize(twips::px(8895), twips::px(5880));
}

void frmReports::makeReportReadOnly()
{
    for (int c = 1; c <= 6; ++c)
        List1->DisableEdit(c);
}

void frmReports::resizeEvent(QResizeEvent *event)
{
    ChromeWindow::resizeEvent(event);
    placeReportGrid();
}

bool frmReports::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == List1View && event->type() == QEvent::FocusIn) makeReportReadOnly();
    if (event->type() == QEvent::MouseMove) {
        if (auto it = m_hoverResets.constFind(watched); it != m_hoverResets.constEnd()) {
            for (LinkLabel *link : *it)
                link->setHovered(false);
            // The move ends here: passed on to the frame or the window it would take other marks.
            return true;
        }
    }
    return ChromeWindow::eventFilter(watched, event);
}

void frmReports::Form_MouseMove()
{
    ChromeWindow::Form_MouseMove();
    imgDeleteTransaction->setBorder(false);
}

// ---------------------------------------------------------------------------------------------
// Building

// The data grid itself while it holds exactly what the data file would load as, and passes the
// same check; else the file loaded and checked in the work grid.
const List *frmReports::reportSource()
{
    const List &data = m_app.dataGrid();
    if (data.holdsFileOf(ProgramFolder::dataFile()) && DataGridLayout::signatureValid(data)) return &data;
    return loadDataFile() ? List2 : nullptr;
}

bool frmReports::loadDataFile()
{
    m_app.passwordWindow()->dressAsWaitBox();
    const std::optional<QString> failure = ReportLoad::load(*List2, ProgramFolder::dataFile());
    if (!failure) return true;
    Prompter::instance().show(*failure, Prompter::Icon::Critical);
    m_app.end();
    return false;
}

bool frmReports::PrepareTransactionReport()
{
    if (!reportSource()) return false;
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
    fitColumns();
    // The work grid is not needed until the next build loads the file again.
    List2->ClearEntireList();
    List1->iSelected = 1;
    makeReportReadOnly();
    Palireportform();
}

void frmReports::transactionReport(int logColumn, qint32 start)
{
    const BuildScope scope(m_building, m_app.passwordWindow());
    const List *source = scope.entered() ? reportSource() : nullptr;
    if (!source) return;
    showReport(ReportBuilder::descending(*source, logColumn, start));
}

void frmReports::ranking(EntryKind kind)
{
    const BuildScope scope(m_building, m_app.passwordWindow());
    const List *source = scope.entered() ? reportSource() : nullptr;
    if (!source) return;
    // Names, values and notes all come from the one grid read: a data file changed on disk
    // holds its entries in other rows than the data grid in memory.
    showReport(ReportBuilder::ranking(*source, kind));
    TRANSACTIONTITLE->setText(kind == EntryKind::Income ? incomeKind() : expenseKind());
}

void frmReports::CeoIncomeReport()
{
    ranking(EntryKind::Income);
}

void frmReports::CeoExpenseReport()
{
    ranking(EntryKind::Expense);
}

void frmReports::CeoIncomeTransactionReport()
{
    transactionReport(MoneyTables::LogIncome, ReportBuilder::AmountStart);
}

void frmReports::CeoExpenseTransactionReport()
{
    transactionReport(MoneyTables::LogExpense, ReportBuilder::AmountStart);
}

void frmReports::lbltransactionsperincome_Click()
{
    sizeWindow();
    CeoIncomeTransactionReport();
}

void frmReports::lbltransactionsperexpense_Click()
{
    sizeWindow();
    CeoExpenseTransactionReport();
}

void frmReports::lbltransactionsperbalance_Click()
{
    sizeWindow();
    transactionReport(MoneyTables::LogBalance, ReportBuilder::BalanceStart);
}

void frmReports::lblIncomeReport_Click()
{
    sizeWindow();
    CeoIncomeReport();
}

void frmReports::lblExpenseReport_Click()
{
    sizeWindow();
    CeoExpenseReport();
}

void frmReports::lbltransactionsfirstlast_Click()
{
    const BuildScope scope(m_building, m_app.passwordWindow());
    if (!scope.entered()) return;
    sizeWindow();
    const List *source = reportSource();
    if (!source) return;
    showReport(ReportBuilder::lastOnTop(*source));
}

void frmReports::Run3rdreport()
{
    lbltransactions_Click();
}

void frmReports::lbltransactions_Click()
{
    const BuildScope scope(m_building, m_app.passwordWindow());
    if (!scope.entered()) return;
    sizeWindow();
    imgDeleteTransaction->show();
    const List *source = reportSource();
    if (!source) return;
    showEnteringOrder(*source);
    List2->ClearEntireList();
}

void frmReports::showEnteringOrder(const List &source)
{
    ReportBuilder::fill(*List1, ReportBuilder::enteringOrder(source));
    fitColumns();
    // A row counts as chosen only once the user picks it in this showing of the report.
    List1->iSelected = 0;
    makeReportReadOnly();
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
    const qint32 r = List1->iSelected;
    List &data = m_book.grid();
    const TransactionDeletion::Selection selection =
        TransactionDeletion::checkSelection(*List1, r, r > 0, data);
    if (selection != TransactionDeletion::Selection::Ok) {
        Prompter::instance().show(TransactionDeletion::message(selection),
                                  selection == TransactionDeletion::Selection::AdjustmentRecord
                                      ? Prompter::Icon::Information
                                      : Prompter::Icon::Critical);
        return;
    }
    if (!Prompter::instance().askYesNo(TransactionDeletion::deleteOneQuestion(), Prompter::Icon::Critical,
                                       Prompter::Answer::No, TransactionDeletion::questionTitle()))
        return;
    std::optional<BusyScope> busy(std::in_place, m_app.passwordWindow());
    data.iSelected = r;
    const int mark = m_book.mark();
    TransactionDeletion::deleteOne(data, r);
    List1->iSelected = 0;
    if (!m_book.save(mark)) {
        // The file keeps the transaction, and so do the data grid (taken back by the failed
        // save) and the report, which was left as it stood.
        busy.reset();
        Prompter::instance().show(MoneyBook::saveFailedText(), Prompter::Icon::Critical);
        return;
    }
    // The file now holds exactly the data grid, so the report is rebuilt from the grid in
    // memory rather than from reading the file back. The data row stays, emptied, and so the
    // report's rows stand where they stood: only the emptied one is built anew. The wait box of
    // the deletion stays on the screen for it.
    const BuildScope scope(m_building, nullptr);
    showEnteringOrder(data);
}

// ---------------------------------------------------------------------------------------------
// Current balance

void frmReports::lblbalancereport_Click()
{
    BALANCEREPORT->show();
    setMenuVisible(false);
    FillBalanceReport();
}

void frmReports::FillBalanceReport()
{
    const List &data = m_app.dataGrid();
    lblBalanceDate->setText(AmountText::fromDate(Clock::instance().today()));
    lblCurrentBalance->setText(data.GetItem(MoneyTables::TotalBalanceRow, MoneyTables::ValueColumn));
    lblBalanceIncome->setText(data.GetItem(MoneyTables::TotalIncomeRow, MoneyTables::ValueColumn));
    lblBalanceExpense->setText(data.GetItem(MoneyTables::TotalExpenseRow, MoneyTables::ValueColumn));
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
    Lista->clear();
    Lista->addItems(MoneyTables::sortedNames(m_app.dataGrid(), kind));
    Lista->setToolTip(kind == EntryKind::Income ? QStringLiteral("Select INCOME transaction type")
                                                : QStringLiteral("Select EXPENSE transaction type"));
    frmFilter->show();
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
    showfilter->setHovered(false);
    const QListWidgetItem *picked = Lista->currentItem();
    if (!picked || !picked->isSelected() || picked->text().isEmpty()) {
        Prompter::instance().show(QStringLiteral("Please select transaction type for this report."),
                                  Prompter::Icon::Information);
        return;
    }
    sizeWindow();
    frmFilter->hide();
    SingleNameTransactionReport();
}

void frmReports::SingleNameTransactionReport()
{
    const BuildScope scope(m_building, m_app.passwordWindow());
    if (!scope.entered()) return;
    const QString name = Lista->currentItem() ? Lista->currentItem()->text() : QString();
    const List *source = reportSource();
    if (!source) return;
    showReport(ReportBuilder::singleName(*source, name));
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
    frmDate->show();
    const QString today = AmountText::fromDate(Clock::instance().today());
    lbldatefrom->setText(today);
    lbldateto->setText(today);
    setMenuVisible(false);
}

void frmReports::setCalendarMode(CalendarMode mode)
{
    m_calendarMode = mode;
    switch (mode) {
    case CalendarMode::None:
        MonthView1->setToolTip(QString());
        break;
    case CalendarMode::From:
        MonthView1->setToolTip(QStringLiteral("Select FROM date"));
        break;
    case CalendarMode::To:
        MonthView1->setToolTip(QStringLiteral("Select TO date"));
        break;
    }
}

void frmReports::openCalendar(CalendarMode mode)
{
    const QDate from = AmountText::toDate(lbldatefrom->text());
    if (from.isValid()) MonthView1->setSelectedDate(from);
    setCalendarMode(mode);
    MonthView1->show();
    MonthView1->raise();
    MonthView1->setFocus();
}

void frmReports::lbldatefrom_Click()
{
    openCalendar(CalendarMode::From);
}

void frmReports::lbldateto_Click()
{
    openCalendar(CalendarMode::To);
}

void frmReports::MonthView1_DateClick()
{
    const QString day = AmountText::fromDate(MonthView1->selectedDate());
    if (m_calendarMode == CalendarMode::From)
        lbldatefrom->setText(day);
    else if (m_calendarMode == CalendarMode::To)
        lbldateto->setText(day);
    MonthView1->hide();
    setCalendarMode(CalendarMode::None);
}

void frmReports::setkeyboard_Click()
{
    const BuildScope scope(m_building, m_app.passwordWindow());
    if (!scope.entered()) return;
    sizeWindow();
    frmDate->hide();
    const QDate from = AmountText::toDate(lbldatefrom->text());
    const QDate to = AmountText::toDate(lbldateto->text());
    const List *source = reportSource();
    if (!source) return;
    showReport(ReportBuilder::dateRange(*source, from, to));
}

void frmReports::clsekeyboard_Click()
{
    MonthView1->hide();
    setCalendarMode(CalendarMode::None);
    frmDate->hide();
    setMenuVisible(true);
}

// ---------------------------------------------------------------------------------------------
// Report output

void frmReports::closePrintOptions()
{
    frmPrintTransactionOptions->closeprinting_Click();
}

void frmReports::lblOpenTransactionFile_Click()
{
    openReport();
}

void frmReports::lblSaveTransactionReport_Click()
{
    saveReport();
}

void frmReports::LabelExcel_Click()
{
    exportReport();
}

void frmReports::lblPrinttransactionsreport_Click()
{
    lblPrinttransactionsreport->setHovered(false);
    printReport();
}

void frmReports::lblOpenFile_Click()
{
    openBalanceReport();
}

void frmReports::lblSaveBalanceReport_Click()
{
    saveBalanceReport();
}

void frmReports::lblPrint_Click()
{
    printBalanceReport();
}

void frmReports::saveReport()
{
    m_reportFiles.saveListReport(*List1, TRANSACTIONTITLE->text());
}

void frmReports::openReport()
{
    // The list view keeps the kind under which the file was chosen.
    const bool opened = m_reportFiles.openListReport(*List1, TRANSACTIONTITLE->text(), [this] {
        List1View->hide();
        return PrepareTransactionReport();
    });
    if (!opened) return;
    fitColumns();
    imgDeleteTransaction->hide();
    List1View->show();
}

void frmReports::exportReport()
{
    m_spreadsheet.exportReport(*List1, PleaseWait);
}

void frmReports::printReport()
{
    frmPrintTransactionOptions->lblPrinttransactionsreport_Click();
}

void frmReports::saveBalanceReport()
{
    m_reportFiles.saveBalanceReport({lblBalanceDate->text(), lblBalanceIncome->text(),
                                     lblBalanceExpense->text(), lblCurrentBalance->text()});
}

void frmReports::openBalanceReport()
{
    const std::optional<ReportFile::Balance> saved = m_reportFiles.openBalanceReport();
    if (!saved) return;
    lblBalanceDate->setText(saved->date);
    lblBalanceIncome->setText(saved->income);
    lblBalanceExpense->setText(saved->expense);
    lblCurrentBalance->setText(saved->balance);
}

void frmReports::printBalanceReport()
{
    BalancePrint::lblPrint_Click(m_layouts.balancePage, lblBalanceDate->text(), lblBalanceIncome->text(),
                                 lblBalanceExpense->text(), lblCurrentBalance->text());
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
    lblCancelBalanceReport_Click();
    closefilter_Click();
    clsekeyboard_Click();
    closePrintOptions();
    lblCancelBalanceReport_Click();
    lblCloseTransactionReport_Click();
}

void frmReports::zovesetup()
{
    m_app.window(Place::Setup)->show();
    hide();
    List1View->hide();
    BALANCEREPORT->hide();
    ZATVARAJREPORT();
    frmDate->hide();
    closefilter_Click();
    MonthView1->hide();
}

void frmReports::zovetransactions()
{
    m_app.window(Place::Transactions)->show();
    hide();
    closePrintOptions();
    List1View->hide();
    BALANCEREPORT->hide();
    ZATVARAJREPORT();
    frmDate->hide();
    closefilter_Click();
}

void frmReports::zovedatabase()
{
    ChromeWindow *backup = m_app.window(Place::Backup);
    backup->show();
    backup->strip()->Setup->setBorder(false);
    hide();
    closePrintOptions();
    List1View->hide();
    BALANCEREPORT->hide();
    ZATVARAJREPORT();
    frmDate->hide();
    closefilter_Click();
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
