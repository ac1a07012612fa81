/*
 * Runs the charts window. Picking a chart runs one of the reports window's reports; ChartBuilder
 * turns its list into the ChartView's model, and ChartLook applies the menu and scroll-bar
 * settings. showLook then copies the look back into the menu marks, rotate buttons, scroll bars
 * and the chart container's place. Save writes the drawn picture as a bitmap. Print records the
 * chart's size in twips in chht and chwd, puts the picture on the clipboard and hands over to the
 * printing window. Closing by X returns to the reports window with the design look restored, and
 * client resizes drive layoutStep.
 */
#include "charts/ui/frmGraph.h"

#include "charts/ChartClipboard.h"
#include "charts/ui/ChartView.h"
#include "charts/ui/frmGraphPrint.h"
#include "output/ReportFile.h"
#include "platform/Clock.h"
#include "platform/FileExtension.h"
#include "platform/Prompter.h"
#include "platform/SafeFile.h"
#include "platform/WriteRefusal.h"
#include "reports/ui/frmReports.h"
#include "shell/ProgramFolder.h"
#include "shell/ui/Artwork.h"
#include "shell/ui/CaptionFit.h"
#include "shell/ui/IconLabel.h"
#include "shell/ui/IconStrip.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/Penvara.h"
#include "shell/ui/Twips.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <cmath>

namespace {
// Given to series 6 after every build, whether or not a new chart was built.
const QColor Orange(255, 128, 0);

// Each scroll bar spans ChartLook's scroll range, so its value passes straight to the look.
QScrollBar *makeBar(Qt::Orientation orientation, const char *name, int value, QWidget *parent)
{
    auto *bar = new QScrollBar(orientation, parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(ChartLook::ScrollMin, ChartLook::ScrollMax);
    bar->setValue(value);
    // The chart moves when the thumb is let go, not while it is dragged.
    bar->setTracking(false);
    return bar;
}

// Used alone for refusals and encoding failures, and with the write failure's reason appended when
// the file cannot be written.
QString chartSaveFailedText()
{
    return QStringLiteral("Chart was not saved!");
}
} // namespace

frmGraph::frmGraph(Penvara &app, frmReports &reports)
    : ChartWindowBase(app, QStringLiteral("frmGraph"), QStringLiteral("Penvara Charts")), m_reports(reports)
{
    QWidget *c = client();

    ChartName = new QComboBox(c);
    ChartName->setObjectName(QStringLiteral("ChartName"));
    ChartName->setEditable(true);
    ChartName->addItems(ChartBuilder::names());
    ChartName->setGeometry(twips::rect(1200, 0, 1935, 300));
    // The chart names are longer than the box is wide in the fonts of a Linux desktop: the box
    // and its list grow to the longest, to the right, where the window has room.
    ChartName->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The width never falls below the designed 1935 twips, even when the longest name is shorter.
    ChartName->resize(std::max(ChartName->width(), ChartName->sizeHint().width()), ChartName->height());
    // Typed text never adds an item; ChartName_Change holds the text to a known name.
    ChartName->setInsertPolicy(QComboBox::NoInsert);

    rotateleft = new QPushButton(QStringLiteral("<"), c);
    rotateleft->setObjectName(QStringLiteral("rotateleft"));
    rotateleft->setToolTip(QStringLiteral("Rotate Left"));
    rotateleft->setGeometry(twips::rect(3120, 0, 375, 255));
    RotateRight = new QPushButton(QStringLiteral(">"), c);
    RotateRight->setObjectName(QStringLiteral("RotateRight"));
    RotateRight->setToolTip(QStringLiteral("Rotate Right"));
    RotateRight->setGeometry(twips::rect(3480, 0, 375, 255));
    // The buttons stand after the chart choice wherever it has grown to, and side by side: in
    // the design's own places they would lie over the box's arrow and a pixel over each other.
    captionfit::standAfter(rotateleft, ChartName->geometry().right() + 1);
    // Moved only rightwards: RotateRight keeps its designed place unless rotateleft now reaches
    // it.
    RotateRight->move(std::max(RotateRight->x(), rotateleft->geometry().right() + 1), RotateRight->y());

    // Save and Print sit in one container, so layoutStep moves both with a single move.
    PictureSavePrint = new QWidget(c);
    PictureSavePrint->setObjectName(QStringLiteral("PictureSavePrint"));
    PictureSavePrint->setGeometry(twips::rect(6720, 0, 1455, 240));
    lblSave = new LinkLabel(QStringLiteral("lblSave"), QStringLiteral("Save"), LinkLabel::Hover::Underline,
                            PictureSavePrint);
    lblSave->setToolTip(QStringLiteral("Save Report"));
    lblSave->setStyleSheet(QStringLiteral("color: #008000;"));
    lblSave->setAlignment(Qt::AlignCenter);
    lblSave->setGeometry(twips::rect(120, 0, 495, 255));
    PrintPage = new LinkLabel(QStringLiteral("PrintPage"), QStringLiteral("Print"),
                              LinkLabel::Hover::Underline, PictureSavePrint);
    PrintPage->setToolTip(QStringLiteral("Print"));
    PrintPage->setStyleSheet(QStringLiteral("color: #000080;"));
    PrintPage->setAlignment(Qt::AlignCenter);
    PrintPage->setGeometry(twips::rect(870, 0, 495, 255));

    closefilter =
        new LinkLabel(QStringLiteral("closefilter"), QStringLiteral("X"), LinkLabel::Hover::Bold, c);
    closefilter->setToolTip(QStringLiteral("Close Chart Reports"));
    closefilter->setStyleSheet(QStringLiteral("color: #ff0000;"));
    closefilter->setAlignment(Qt::AlignCenter);
    closefilter->setGeometry(twips::rect(8400, 0, 255, 255));

    // The eventFilter paints this container's background and consumes its mouse moves.
    Picture1 = new QWidget(c);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twips::rect(1200, 240, 7095, 4515));
    Picture1->setMouseTracking(true);
    Picture1->installEventFilter(this);
    // The chart is a child of the container, so moving Picture1 in showLook pans the chart.
    MSChart1 = new ChartView(Picture1);
    MSChart1->setGeometry(twips::rect(0, 0, 7005, 4485));
    // The strip stays above the chart when the chart is panned under it.
    Picture1->lower();

    VScroll1 = makeBar(Qt::Vertical, "VScroll1", 10, c);
    VScroll1->setGeometry(twips::rect(8400, 240, 255, 4575));
    HScroll1 = makeBar(Qt::Horizontal, "HScroll1", 0, c);
    HScroll1->setGeometry(twips::rect(1025, 4800, 7335, 255));

    // The look is built over the view's model; every menu and scroll change goes through it and is
    // shown by showLook.
    m_look = std::make_unique<ChartLook>(MSChart1->model());

    QMenu *file = menuBar()->addMenu(QStringLiteral("Chart"));
    file->setObjectName(QStringLiteral("File"));
    // Creates one action with the given object name, by which menuItem later finds it, and
    // connects it to a member slot or a lambda.
    auto item = [this](QMenu *menu, const char *name, const QString &caption, auto slot) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    item(file, "Center", QStringLiteral("Center"), &frmGraph::Center_Click)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    item(file, "Restore", QStringLiteral("Restore"), &frmGraph::Restore_Click)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    item(file, "save", QStringLiteral("Save"), &frmGraph::lblSave_Click);
    item(file, "PrintPreview", QStringLiteral("Print"), &frmGraph::PrintPage_Click);

    QMenu *graph = menuBar()->addMenu(QStringLiteral("Select"));
    graph->setObjectName(QStringLiteral("graph"));
    item(graph, "Default", QStringLiteral("Default"), &frmGraph::Default_Click);
    item(graph, "Shadow", QStringLiteral("Shadow"), &frmGraph::Shadow_Click);
    item(graph, "Border", QStringLiteral("Border"), &frmGraph::Border_Click);
    item(graph, "twoDBar", QStringLiteral("2D Bar"), [this] { chooseType(ChartLook::Item::TwoDBar); });
    item(graph, "treeDBar", QStringLiteral("3D Bar"), [this] { chooseType(ChartLook::Item::TreeDBar); });
    // The line types have no slot and stay disabled.
    item(graph, "twoDLine", QStringLiteral("2D Line"), [] {})->setEnabled(false);
    item(graph, "treeDLine", QStringLiteral("3D Line"), [] {})->setEnabled(false);
    item(graph, "twoDPie", QStringLiteral("2D Pie"), [this] { chooseType(ChartLook::Item::TwoDPie); });
    item(graph, "treeDstep", QStringLiteral("3D step"), [this] { chooseType(ChartLook::Item::TreeDStep); });
    item(graph, "RowCol", QStringLiteral("Row/Col"), &frmGraph::RowCol_Click);
    // Only these eight items are checkable; showLook sets their marks from the look under the same
    // names.
    for (const char *name :
         {"Default", "Shadow", "Border", "twoDBar", "treeDBar", "twoDPie", "treeDstep", "RowCol"})
        menuItem(QString::fromLatin1(name))->setCheckable(true);
    // Sized once the menus are in: an empty bar is lower, and the strip's last icon would fall
    // below the window's edge.
    resize(twips::px(8775), twips::px(5235) + menuBar()->sizeHint().height());

    // activated comes from the user's pick; editTextChanged comes from every change of the text,
    // whether typed or set in code.
    connect(ChartName, &QComboBox::activated, this, &frmGraph::ChartName_Click);
    connect(ChartName, &QComboBox::editTextChanged, this, &frmGraph::ChartName_Change);
    connect(rotateleft, &QPushButton::clicked, this, &frmGraph::rotateleft_Click);
    connect(RotateRight, &QPushButton::clicked, this, &frmGraph::RotateRight_Click);
    // With tracking off, these fire once the thumb is let go; showLook blocks them while it sets
    // the values itself.
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) {
        m_look->setVScroll(v);
        showLook();
    });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int h) {
        m_look->setHScroll(h);
        showLook();
    });
    connect(MSChart1, &ChartView::SeriesSelected, this, &frmGraph::MSChart1_SeriesSelected);
    connect(MSChart1, &ChartView::SeriesActivated, this, &frmGraph::MSChart1_SeriesActivated);
    // Moves over the chart clear the Save and Print hovers but not the hover on X.
    connect(MSChart1, &ChartView::mouseMoved, this, [this] { hoverReset(false); });
    connect(lblSave, &LinkLabel::clicked, this, &frmGraph::lblSave_Click);
    connect(PrintPage, &LinkLabel::clicked, this, &frmGraph::PrintPage_Click);
    connect(closefilter, &LinkLabel::clicked, this, &frmGraph::closefilter_Click);
    connect(strip()->Setup, &IconLabel::clicked, this, &frmGraph::Setup_Click);
    connect(strip()->Transactions, &IconLabel::clicked, this, &frmGraph::Transactions_Click);
    connect(strip()->Reports, &IconLabel::clicked, this, &frmGraph::Reports_Click);
    connect(strip()->Database, &IconLabel::clicked, this, &frmGraph::Database_Click);
    // The client's resizes run layoutStep and its moves clear every hover; see eventFilter.
    c->installEventFilter(this);

    // The window starts with the design look and the Income name, without building anything.
    backToDesign();
}

frmGraph::~frmGraph()
{
    // The children go after this body: the chart choice losing its focus then must not reach a
    // build, which would use the look, the report runner and the reports window as they go.
    m_tearingDown = true;
    // Dropping every connection from ChartName keeps its last signals from reaching
    // ChartName_Click, ChartName_Change or the other slots here while the children are destroyed.
    disconnect(ChartName, nullptr, this, nullptr);
}

QString frmGraph::helpTopic() const
{
    return QStringLiteral("ChartReports.htm");
}

frmGraphPrint *frmGraph::printWindow() const
{
    // Null until the first Print creates the printing window.
    return m_print.data();
}

QAction *frmGraph::menuItem(const QString &name) const
{
    // Finds an action by the object name the item lambda gave it; an unknown name gives null.
    return findChild<QAction *>(name);
}

void frmGraph::backToDesign()
{
    // A fresh model drops the last built chart, so the design look starts from an empty chart with
    // its legend on.
    MSChart1->model() = ChartModel();
    m_look->toDesign();
    MSChart1->model().setShowLegend(true);
    // Blocked so that resetting the index and the text neither builds a chart nor runs
    // ChartName_Change.
    const QSignalBlocker block(ChartName);
    ChartName->setCurrentIndex(0);
    ChartName->setEditText(ChartBuilder::definition(ChartBuilder::Kind::Income).name);
    ChartName->setEnabled(true);
    showLook();
}

void frmGraph::showLook()
{
    using Item = ChartLook::Item;
    // Each menu name is paired with the look item whose check it shows; the names match the
    // checkable items set up in the constructor.
    const QList<QPair<const char *, Item>> marks{{"Default", Item::Default},     {"Shadow", Item::Shadow},
                                                 {"Border", Item::Border},       {"twoDBar", Item::TwoDBar},
                                                 {"treeDBar", Item::TreeDBar},   {"twoDPie", Item::TwoDPie},
                                                 {"treeDstep", Item::TreeDStep}, {"RowCol", Item::RowCol}};
    for (const auto &[name, mark] : marks)
        menuItem(QString::fromLatin1(name))->setChecked(m_look->isChecked(mark));
    rotateleft->setVisible(m_look->rotateButtonsVisible());
    RotateRight->setVisible(m_look->rotateButtonsVisible());
    {
        // Signals are off so that setting the bars does not call setVScroll or setHScroll and run
        // showLook again.
        const QSignalBlocker v(VScroll1);
        const QSignalBlocker h(HScroll1);
        VScroll1->setValue(m_look->vScroll());
        HScroll1->setValue(m_look->hScroll());
    }
    const QPoint place = m_look->containerPlace();
    // Places are twips on the client area; negative places round towards the left edge too.
    Picture1->move(int(std::lround(place.x() / 15.0)), int(std::lround(place.y() / 15.0)));
    MSChart1->update();
}

// ---- Building --------------------------------------------------------------------------

void frmGraph::openFromReports()
{
    // X shows while the window is opened from the reports, which is what Form_Unload checks; the
    // reports window hides before the income chart is built.
    closefilter->show();
    show();
    m_reports.hide();
    SHOWINCOMECHART();
}

void frmGraph::SHOWINCOMECHART()
{
    build(ChartBuilder::Kind::Income);
}

bool frmGraph::runReport(ChartBuilder::Kind kind)
{
    // When m_runReport is set, it replaces the reports window entirely, and its answer alone says
    // whether a report ran.
    if (m_runReport) return m_runReport(kind);
    // A report already being built (its data file load lets events run) is not started twice;
    // the chart shown stays.
    if (m_reports.building()) return false;
    switch (kind) {
    case ChartBuilder::Kind::Income:
        m_reports.CeoIncomeReport();
        break;
    case ChartBuilder::Kind::Expense:
        m_reports.CeoExpenseReport();
        break;
    case ChartBuilder::Kind::IncomeTransactions:
        m_reports.CeoIncomeTransactionReport();
        break;
    case ChartBuilder::Kind::ExpenseTransactions:
        m_reports.CeoExpenseTransactionReport();
        break;
    }
    // The report counts as run unless the application ended while it ran; build then reads its
    // result from m_reports.List1.
    return !m_app.ended();
}

void frmGraph::build(ChartBuilder::Kind kind)
{
    // Nothing is built once the destructor has begun.
    if (m_tearingDown) return;
    // The chart stays hidden while the report runs and is shown again at the end.
    MSChart1->hide();
    const bool reported = runReport(kind);
    // If the application ended during the report, everything is left as it is, with the chart
    // still hidden.
    if (m_app.ended()) return;
    if (reported) {
        // Built into a copy so that a failed build leaves the shown model untouched; only a Built
        // result replaces it and brings back the default look.
        ChartModel built = MSChart1->model();
        if (ChartBuilder::build(*m_reports.List1, kind, Clock::instance().now(), built) ==
            ChartBuilder::Result::Built) {
            MSChart1->model() = built;
            m_look->restoreDefaults();
        } else {
            // The chart shown before stays; a value that is no number never reaches it.
            Prompter::instance().show(ChartBuilder::notANumberText(), Prompter::Icon::Critical);
        }
    }
    // Runs after every attempt, including a refused or failed one.
    m_reports.ZATVARAJREPORT();
    MSChart1->model().setSeriesColor(6, Orange);
    showLook();
    MSChart1->show();
}

void frmGraph::ChartName_Click()
{
    // Disabled while building so the list cannot start a second build; a text that is no chart
    // name builds nothing.
    ChartName->setEnabled(false);
    if (const std::optional<ChartBuilder::Kind> kind = ChartBuilder::kindOf(ChartName->currentText()))
        build(*kind);
    ChartName->setEnabled(true);
}

void frmGraph::ChartName_Change()
{
    const QString text = ChartName->currentText();
    // Any text that is no chart name, such as a partly typed one, is replaced by the Income name
    // at once.
    if (!ChartBuilder::kindOf(text)) {
        // Setting the text comes back here with a name.
        ChartName->setEditText(ChartBuilder::definition(ChartBuilder::Kind::Income).name);
        return;
    }
    // When an edit ends (focus lost, Return), the combo takes a text that differs from its
    // current item as a pick from the list. Only a real pick builds, so the current item
    // follows the text, quietly, and leaves the combo nothing to take.
    const int item = ChartName->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // findText gives -1 when no item matches exactly, case included, and the index is then left
    // alone.
    if (item >= 0 && item != ChartName->currentIndex()) {
        const QSignalBlocker quiet(ChartName);
        ChartName->setCurrentIndex(item);
    }
}

// ---- Look --------------------------------------------------------------------------------

void frmGraph::Default_Click()
{
    m_look->restoreDefaults();
    showLook();
}

void frmGraph::Center_Click()
{
    m_look->center();
    showLook();
}

void frmGraph::Restore_Click()
{
    m_look->resetAndCenter();
    showLook();
}

void frmGraph::chooseType(ChartLook::Item item)
{
    m_look->chooseType(item);
    showLook();
}

void frmGraph::Shadow_Click()
{
    m_look->toggleFrame();
    showLook();
}

void frmGraph::Border_Click()
{
    m_look->toggleShadow();
    showLook();
}

void frmGraph::RowCol_Click()
{
    m_look->toggleSeriesInRow();
    showLook();
}

void frmGraph::RotateRight_Click()
{
    // Only the chart is redrawn here; showLook is not run.
    m_look->rotateRight();
    MSChart1->update();
}

void frmGraph::rotateleft_Click()
{
    m_look->rotateLeft();
    MSChart1->update();
}

void frmGraph::MSChart1_SeriesSelected(int series)
{
    // Nothing is shown for a series without legend text or for the series labelled Others.
    const QString legend = MSChart1->model().legendText(series);
    if (legend.isEmpty() || legend == QLatin1String("Others")) return;
    Prompter::instance().show(legend);
}

void frmGraph::MSChart1_SeriesActivated(int series)
{
    // The colour dialog opens on white; no value is taken as a cancel.
    const std::optional<QColor> color = Prompter::instance().chooseColor(QColor(Qt::white));
    if (!color) {
        // The colour dialog's own words for a cancel.
        Prompter::instance().show(QStringLiteral("Cancel was selected."));
        return;
    }
    // Packs the colour with red in the low byte, green in the next and blue above it: (255, 128,
    // 0) gives 0x0080FF.
    const qint32 bgr = color->red() | (color->green() << 8) | (color->blue() << 16);
    MSChart1->model().setSeriesColor(series, QColor(RedFromRGB(bgr), GreenFromRGB(bgr), BlueFromRGB(bgr)));
    MSChart1->update();
}

// ---- Saving and printing ---------------------------------------------------------------------

void frmGraph::lblSave_Click()
{
    Prompter::FileRequest request;
    request.title = QStringLiteral("Save Chart Report As");
    // The dialog opens in the program folder's reports directory and offers only bitmaps.
    request.directory = ProgramFolder::file(QStringLiteral("/System/Vok/Reports/"));
    request.filters = {QStringLiteral("Pictures (*.bmp)")};
    const std::optional<QString> chosen = Prompter::instance().saveFileName(request);
    // A cancelled dialog or an empty name saves nothing.
    if (!chosen || chosen->isEmpty()) return;
    // A picture is a bitmap whatever the name says: the name ends in ".bmp" unless typed so.
    const QString path = FileExtension::ensure(*chosen, u"bmp");
    // A picture never takes the place of the data file or a backup, as no report does; the
    // write would follow a link to them.
    if (ReportFile::isProtectedTarget(*chosen) || ReportFile::isProtectedTarget(path)) {
        // Either name matching stops the save before anything is drawn or written.
        Prompter::instance().show(chartSaveFailedText(), Prompter::Icon::Critical);
        return;
    }

    const QImage picture = MSChart1->picture();
    // Saving also leaves the picture on the clipboard.
    ChartClipboard::copy(picture);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The picture is encoded in memory first, so a failed encoding writes no file at all.
    if (!picture.save(&buffer, "BMP")) {
        Prompter::instance().show(chartSaveFailedText(), Prompter::Icon::Critical);
        return;
    }
    // The error code from the write goes to WriteRefusal, whose words for it follow the failure
    // text.
    if (int error = 0; !writeFileWhole(path, bytes, SafeFile::Link::Follow, &error))
        Prompter::instance().show(chartSaveFailedText() +
                                      QStringLiteral(" Your computer cannot write to the selected file:") +
                                      WriteRefusal::failure(path, error, ProgramFolder::path()),
                                  Prompter::Icon::Critical);
}

void frmGraph::PrintPage_Click()
{
    // The chart's size on screen in twips, at 15 per pixel: 467 pixels high gives chht 7005. The
    // printing window's preview takes chht and chwd as the chart's 100 % size.
    chht = qint32(std::nearbyint(MSChart1->height() * 15.0));
    chwd = qint32(std::nearbyint(MSChart1->width() * 15.0));
    // Kept as well, so that activationStep can restore this size when the window shows again.
    m_keptht = chht;
    m_keptwd = chwd;
    ChartClipboard::clearIfOurs();
    // The chart's current picture goes on the clipboard before the printing window opens.
    MSChart1->EditCopy();
    // The printing window is created on the first Print and reused after that.
    if (!m_print) m_print = new frmGraphPrint(m_app, *this);
    m_print->printerdefault_Click();
    hide();
    // Whatever the set-up said, the user is left with the printing window, never with none.
    if (m_print && !m_print->isVisible()) m_print->show();
}

// ---- Window ----------------------------------------------------------------------------------

void frmGraph::closefilter_Click()
{
    // X is hidden first, so that Form_Unload, reached through close(), lets the window close
    // without the exit question.
    closefilter->hide();
    close();
    backToDesign();
    closefilter->hide();
    // The reports window returns with the chart reset to its design look.
    m_reports.show();
}

void frmGraph::Setup_Click()
{
    closefilter_Click();
    // The chosen section opens in the reports window after the chart window has closed.
    m_reports.zovesetup();
}

void frmGraph::Transactions_Click()
{
    closefilter_Click();
    m_reports.zovetransactions();
}

void frmGraph::Reports_Click()
{
    // closefilter_Click already shows the reports window, so nothing more is needed.
    closefilter_Click();
}

void frmGraph::Database_Click()
{
    closefilter_Click();
    m_reports.zovedatabase();
}

bool frmGraph::Form_Unload()
{
    ChartClipboard::clearIfOurs();
    // A hidden X lets the close through; with X shown, a close from the window frame is always
    // refused.
    if (closefilter->isHidden()) return true;
    // When askExit answers true, the reports window stays hidden.
    if (m_app.askExit()) return false;
    m_reports.show();
    return false;
}

void frmGraph::closeEvent(QCloseEvent *event)
{
    if (Form_Unload())
        event->accept();
    else
        event->ignore();
}

// Every size and place follows the outer window size in twips: with W 8895, the chart is 7395
// twips wide, the vertical bar and X stand at 8495, and Save and Print stand at 6895.
void frmGraph::layoutStep()
{
    const int W = outerWidthTwips();
    const int H = outerHeightTwips();
    // A size the control cannot take (negative) leaves it as it was.
    auto height = [](QWidget *w, int twipsValue) {
        // A zero size is left alone too; only a positive size is applied.
        if (twipsValue > 0) w->resize(w->width(), twips::px(twipsValue));
    };
    auto width = [](QWidget *w, int twipsValue) {
        if (twipsValue > 0) w->resize(twips::px(twipsValue), w->height());
    };
    height(strip()->MenuFrame, H);
    // The chart is made 270 twips wider than its container (W - 1500 against W - 1770), and
    // ChartView's shownArea keeps the legend out of that overhang.
    height(MSChart1, H - 1400);
    width(MSChart1, W - 1500);
    height(VScroll1, H - 1340);
    VScroll1->move(twips::px(W - 400), VScroll1->y());
    closefilter->move(twips::px(W - 400), closefilter->y());
    PictureSavePrint->move(twips::px(W - 2000), PictureSavePrint->y());
    width(HScroll1, W - 1165);
    HScroll1->move(HScroll1->x(), twips::px(H - 1100));
    height(Picture1, H - 1245);
    width(Picture1, W - 1770);
}

void frmGraph::activationStep()
{
    // Zero until the first Print; afterwards each show brings back the size the chart had when
    // printing began, over the size layoutStep has just given it.
    if (m_keptht > 0) MSChart1->resize(twips::px(m_keptwd), twips::px(m_keptht));
}

void frmGraph::showEvent(QShowEvent *event)
{
    // The base runs first so the window is placed, then the layout, then the kept size, which must
    // come last to win over layoutStep.
    ChartWindowBase::showEvent(event);
    layoutStep();
    activationStep();
}

void frmGraph::hoverReset(bool all)
{
    lblSave->setHovered(false);
    PrintPage->setHovered(false);
    // X keeps its hover on chart moves and loses it only on moves over the client.
    if (all) closefilter->setHovered(false);
}

bool frmGraph::eventFilter(QObject *watched, QEvent *event)
{
    // Any client resize reruns the whole layout.
    if (watched == client() && event->type() == QEvent::Resize) {
        layoutStep();
    } else if (event->type() == QEvent::MouseMove) {
        if (watched == client()) {
            hoverReset(true);
        } else if (watched == Picture1) {
            hoverReset(false);
            // Consumed, so the move goes no further up to the client and its full hover reset.
            return true;
        }
    } else if (watched == Picture1 && event->type() == QEvent::Paint) {
        // Picture1 shows the window's artwork behind the chart; returning true keeps its own paint
        // from running.
        QPainter p(Picture1);
        Artwork::paintBackground(p, Picture1->rect());
        return true;
    }
    return ChartWindowBase::eventFilter(watched, event);
}
