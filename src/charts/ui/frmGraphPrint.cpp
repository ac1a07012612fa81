/*
 * Shows the chart printing window: a white page holding a picture of the charts window's chart
 * that can be dragged, with bars for zoom, chart height and width and panning, and menus for
 * printer, copies and orientation. Each bar passes its value to the ChartPreview state and then
 * calls showPreview. showPreview places the page and the chart, and renders the cached picture
 * again only when its size, layout size or pixel ratio has changed. Printing hides the charts
 * window, asks for a printer and a yes, then paints the chart afresh onto an A4 page through
 * PrintDocument. The red X goes back to the charts window; the strip's icons close both windows
 * and carry on through the reports window.
 */
#include "charts/ui/frmGraphPrint.h"

#include "charts/ChartClipboard.h"
#include "charts/ChartPainter.h"
#include "charts/ui/ChartView.h"
#include "charts/ui/frmGraph.h"
#include "output/ui/PrintDocument.h"
#include "output/ui/SharedPrinter.h"
#include "platform/Prompter.h"
#include "reports/ui/frmReports.h"
#include "shell/ui/IconLabel.h"
#include "shell/ui/IconStrip.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/Penvara.h"
#include "shell/ui/Twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>

#include <cmath>
#include <optional>

namespace {
// The icon strip's width in twips: it is handed to ChartPreview, and the Printing... cover and the
// layout leave it out.
constexpr int StripWidth = 1020;

// The value is set last, after the range, so it is already clamped into that range; no slot is
// connected yet, so setting it triggers nothing.
QScrollBar *makeBar(Qt::Orientation orientation, const QString &name, int min, int max, int value, int page,
                    QWidget *parent)
{
    auto *bar = new QScrollBar(orientation, parent);
    bar->setObjectName(name);
    bar->setRange(min, max);
    bar->setSingleStep(1);
    bar->setPageStep(page);
    bar->setValue(value);
    return bar;
}

// Converts twips to whole pixels at 15 twips a pixel, rounded to the nearest: 4185 twips give 279
// pixels, and 100 give 7 (6.67 rounded up).
int px(double twipsValue)
{
    return int(std::lround(twipsValue / 15.0));
}

// What a printed chart is called, as the PDF printer offers its file.
QString chartDocumentName()
{
    return QStringLiteral("Chart Report");
}

// Where a wider font stands in for the one a caption was laid out for, the caption is made
// smaller until it shows whole.
void fitWidth(QLabel *label)
{
    // Shrinks the font one pixel at a time and stops at 7 pixels even if the text still overflows;
    // a font sized in points reports a pixel size of -1, so it is left as it is.
    QFont font = label->font();
    while (font.pixelSize() > 7 &&
           QFontMetrics(font).horizontalAdvance(label->text()) > label->contentsRect().width())
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
}
} // namespace

// The window is a child of the charts window and sizes its preview from the chart's kept twip
// size. It deletes itself when closed, so the charts window holds it only through a guarded
// pointer.
frmGraphPrint::frmGraphPrint(Penvara &app, frmGraph &graph)
    : ChartWindowBase(app, QStringLiteral("frmGraphPrint"), QStringLiteral("Chart Printing Options"), &graph),
      m_graph(graph), m_preview(graph.chht, graph.chwd, StripWidth)
{
    setAttribute(Qt::WA_DeleteOnClose);
    QWidget *c = client();

    Picture1 = new QWidget(c);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setToolTip(QStringLiteral("Double-Click to refresh the Chart"));
    Picture1->setGeometry(twips::rect(960, 0, 3120, 4185));
    Picture1->setAutoFillBackground(true);
    Picture1->setPalette(QPalette(Qt::white));
    // Picture1 is watched for double-clicks, and Picture2 below for painting and dragging;
    // eventFilter handles both.
    Picture1->installEventFilter(this);
    Picture2 = new QWidget(Picture1);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setToolTip(QStringLiteral("Move the Chart"));
    Picture2->setCursor(Qt::SizeAllCursor);
    Picture2->setGeometry(twips::rect(120, 120, 2295, 1095));
    Picture2->installEventFilter(this);
    // Command1 stays hidden; clicking it in code reloads the preview, which the constructor and
    // PrintChartPage both do.
    Command1 = new QPushButton(QStringLiteral("Command1"), Picture1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips::rect(120, 120, 255, 375));
    Command1->hide();
    // Moved beneath its siblings, so that a page enlarged by zooming stays under the control
    // frame, bars and printing cover.
    Picture1->lower();

    Framecontrol = new QWidget(c);
    Framecontrol->setObjectName(QStringLiteral("Framecontrol"));
    Framecontrol->setGeometry(twips::rect(4680, 0, 4095, 495));
    // Tracking lets eventFilter receive plain moves over the frame, so it can clear the look of
    // both links.
    Framecontrol->setMouseTracking(true);
    Framecontrol->installEventFilter(this);
    // The bars' headings are laid out with blanks for the small dialog font, whose widths
    // Arial's (Liberation Sans here) match: each heading then stands over its bar.
    QFont small = Framecontrol->font();
    small.setFamily(QStringLiteral("Arial"));
    small.setPixelSize(11);
    Framecontrol->setFont(small);
    Label2 = new QLabel(QStringLiteral("Zoom                Chart Height  Chart Width"), Framecontrol);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setStyleSheet(QStringLiteral("color: #004000;"));
    Label2->setGeometry(twips::rect(10, 0, 3135, 255));
    fitWidth(Label2);
    Label1 = new QLabel(QStringLiteral("%"), Framecontrol);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("color: #004000;"));
    Label1->setGeometry(twips::rect(360, 0, 615, 255));
    // The zoom bar starts at 25 with a page step of 5. The two chtscroll bars, at 1080 and 2040
    // twips, stand under the "Chart Height" and "Chart Width" headings in that order.
    HScroll2 = makeBar(Qt::Horizontal, QStringLiteral("HScroll2"), ChartPreview::ZoomMin,
                       ChartPreview::ZoomMax, 25, 5, Framecontrol);
    HScroll2->setGeometry(twips::rect(0, 240, 1095, 255));
    for (int i = 0; i < 2; ++i) {
        chtscroll[i] = makeBar(Qt::Horizontal, QStringLiteral("chtscroll(%1)").arg(i), ChartPreview::BarMin,
                               ChartPreview::BarMax, 25, 5, Framecontrol);
        chtscroll[i]->setGeometry(twips::rect(1080 + 960 * i, 240, 975, 255));
    }
    Printnow = new LinkLabel(QStringLiteral("Printnow"), QStringLiteral("Print"), LinkLabel::Hover::Underline,
                             Framecontrol);
    Printnow->setToolTip(QStringLiteral("Print Chart"));
    Printnow->setStyleSheet(QStringLiteral("color: #008000;"));
    Printnow->setAlignment(Qt::AlignCenter);
    Printnow->setGeometry(twips::rect(3120, 0, 495, 255));
    clsekeyboard = new LinkLabel(QStringLiteral("clsekeyboard"), QStringLiteral("X"), LinkLabel::Hover::Bold,
                                 Framecontrol);
    clsekeyboard->setToolTip(QStringLiteral("Close Chart Printing Option"));
    clsekeyboard->setStyleSheet(QStringLiteral("color: #ff0000;"));
    clsekeyboard->setAlignment(Qt::AlignCenter);
    clsekeyboard->setGeometry(twips::rect(3820, 0, 255, 255));

    // The pan bars run from 0 to PanMax, and a page click moves them by 1.
    VScroll1 = makeBar(Qt::Vertical, QStringLiteral("VScroll1"), 0, ChartPreview::PanMax, 0, 1, c);
    VScroll1->setGeometry(twips::rect(8520, 240, 255, 4695));
    HScroll1 = makeBar(Qt::Horizontal, QStringLiteral("HScroll1"), 0, ChartPreview::PanMax, 0, 1, c);
    HScroll1->setGeometry(twips::rect(1080, 4920, 7680, 255));

    // The Printing... cover stays hidden until Printnow_Click lays it over the preview.
    picPrinting = new QWidget(c);
    picPrinting->setObjectName(QStringLiteral("picPrinting"));
    picPrinting->setAutoFillBackground(true);
    picPrinting->setGeometry(twips::rect(5280, 360, 3135, 4215));
    auto *label3 = new QLabel(QStringLiteral("Printing..."), picPrinting);
    label3->setObjectName(QStringLiteral("Label3"));
    label3->setAlignment(Qt::AlignCenter);
    label3->setStyleSheet(QStringLiteral("color: #004000; font: bold 24pt \"Arial\";"));
    label3->setGeometry(twips::rect(360, 960, 2535, 735));
    picPrinting->hide();

    QMenu *printerMenu = menuBar()->addMenu(QStringLiteral("Printer"));
    printerMenu->setObjectName(QStringLiteral("mnuPrinter"));
    printerdefault = printerMenu->addAction(QStringLiteral("Default"));
    printerdefault->setObjectName(QStringLiteral("printerdefault"));
    printchartnow = printerMenu->addAction(QStringLiteral("Print"));
    printchartnow->setObjectName(QStringLiteral("printchartnow"));
    QMenu *copiesMenu = menuBar()->addMenu(QStringLiteral("Copies"));
    copiesMenu->setObjectName(QStringLiteral("copies"));
    currentcopies = copiesMenu->addAction(QStringLiteral("Default"));
    currentcopies->setObjectName(QStringLiteral("currentcopies"));
    QMenu *orientationMenu = menuBar()->addMenu(QStringLiteral("Orientation"));
    orientationMenu->setObjectName(QStringLiteral("orientation"));
    currentorientation = orientationMenu->addAction(QStringLiteral("Default"));
    currentorientation->setObjectName(QStringLiteral("currentorientation"));
    // Any of the three menu items opens the printer set-up, which then goes straight on into
    // printing.
    for (QAction *a : {printerdefault, currentcopies, currentorientation})
        connect(a, &QAction::triggered, this, &frmGraphPrint::printerdefault_Click);
    connect(printchartnow, &QAction::triggered, this, &frmGraphPrint::Printnow_Click);

    connect(Printnow, &LinkLabel::clicked, this, &frmGraphPrint::Printnow_Click);
    connect(clsekeyboard, &LinkLabel::clicked, this, &frmGraphPrint::clsekeyboard_Click);
    connect(Command1, &QPushButton::clicked, this, &frmGraphPrint::Command1_Click);
    // showPreview writes the zoom back into this bar with its signals blocked, so this lambda does
    // not run a second time.
    connect(HScroll2, &QScrollBar::valueChanged, this, [this](int z) {
        m_preview.setZoom(z);
        showPreview();
    });
    for (int i = 0; i < 2; ++i)
        connect(chtscroll[i], &QScrollBar::valueChanged, this, [this, i](int b) {
            m_preview.setSizeBar(i, b);
            showPreview();
        });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) {
        m_preview.setVPan(v);
        showPreview();
    });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int h) {
        m_preview.setHPan(h);
        showPreview();
    });
    connect(strip()->Setup, &IconLabel::clicked, this, &frmGraphPrint::Setup_Click);
    connect(strip()->Transactions, &IconLabel::clicked, this, &frmGraphPrint::Transactions_Click);
    connect(strip()->Reports, &IconLabel::clicked, this, &frmGraphPrint::Reports_Click);
    connect(strip()->Database, &IconLabel::clicked, this, &frmGraphPrint::Database_Click);
    // Resizes of the client area reach layoutStep through eventFilter.
    c->installEventFilter(this);

    // The load step: over the charts window, the preview filled at 25 %.
    setGeometry(graph.geometry());
    markPlaced();
    // layoutStep places the bars for the size taken over from the charts window, and the hidden
    // Command1's click fills the preview.
    layoutStep();
    Command1->click();
}

frmGraphPrint::~frmGraphPrint() = default;

QString frmGraphPrint::helpTopic() const
{
    return QStringLiteral("ReportPrinting.htm");
}

// ---- Preview ---------------------------------------------------------------------------------

void frmGraphPrint::showPreview()
{
    // Everything is placed from the preview state in twips, converted by px.
    Label1->setText(m_preview.zoomLabel());
    const QPointF page = m_preview.pagePlace();
    const QSizeF size = m_preview.page();
    Picture1->setGeometry(px(page.x()), px(page.y()), px(size.width()), px(size.height()));
    // Each side is held to at least one pixel, so the renderer always gets an image that isn't
    // empty.
    const QSize chart(std::max(1, px(m_preview.chartSize().width())),
                      std::max(1, px(m_preview.chartSize().height())));
    // The chart is laid out at the size it prints at and drawn scaled to the zoom, so that every
    // zoom shows the printed page in small; laid out at the zoomed size, its axis numbers would
    // pile up and its legend be cut at 25 %.
    const QSizeF printed = m_preview.printSize() / 15.0;
    // If the printed size rounds to less than one pixel on either side, the size on screen serves
    // as the layout size instead.
    const QSizeF layout = printed.width() >= 1 && printed.height() >= 1 ? printed : QSizeF(chart);
    const qreal ratio = Picture2->devicePixelRatioF();
    // The picture is rendered again only when one of these three has changed; drags and pans just
    // move Picture2.
    if (chart != m_pictureSize || layout != m_pictureLayout || ratio != m_picture.devicePixelRatio()) {
        m_pictureSize = chart;
        m_pictureLayout = layout;
        // The image is rendered at chart times ratio in device pixels and then marked with that
        // ratio: on a 2x screen a 200x100 chart is drawn into 400x200 pixels and painted back at
        // 200x100 logical pixels.
        m_picture = ChartPainter::render(m_graph.MSChart1->model(), layout, chart * ratio);
        m_picture.setDevicePixelRatio(ratio);
    }
    Picture2->setGeometry(
        QRect(QPoint(px(m_preview.chartPlace().x()), px(m_preview.chartPlace().y())), chart));
    // The preview's zoom may differ from the value last asked for; the bar is set to it with
    // signals blocked, so the zoom lambda does not run again.
    const QSignalBlocker zoom(HScroll2);
    HScroll2->setValue(m_preview.zoom());
    Picture2->update();
}

void frmGraphPrint::Command1_Click()
{
    // Reloads the preview state and redraws; other code reaches this through Command1->click().
    m_preview.reload();
    showPreview();
}

void frmGraphPrint::ApplyPageOrientation()
{
    // Passes the orientation menu text, which is "Landscape", "Portrait", or still "Default"
    // before any set-up.
    m_preview.applyPageOrientation(currentorientation->text());
    showPreview();
}

// ---- Set-up and printing -----------------------------------------------------------------------

void frmGraphPrint::printerdefault_Click()
{
    QPrinter &p = SharedPrinter::printer();
    // A cancelled dialog leaves the printer as it was; the set-up goes on with it.
    Prompter::PrinterRequest request;
    request.selection = false;
    SharedPrinter::DialogPrint dialogPrint(chartDocumentName());
    // Selection printing is turned off for the printer dialog.
    dialogPrint.choosePrinter(request);
    const QString device = SharedPrinter::deviceName();
    // An empty device name leaves the menu text unchanged; if it still reads "Default",
    // Printnow_Click stops with the select-a-printer message.
    if (!device.isEmpty()) printerdefault->setText(device);
    currentorientation->setText(p.pageLayout().orientation() == QPageLayout::Landscape
                                    ? QStringLiteral("Landscape")
                                    : QStringLiteral("Portrait"));
    // The copies and orientation menus show what the shared printer holds after the dialog.
    currentcopies->setText(QString::number(p.copyCount()));
    ApplyPageOrientation();
    // Goes straight on into printing, which still asks before it prints.
    Printnow_Click();
}

void frmGraphPrint::Printnow_Click()
{
    // The preview takes the charts window's place before the charts window goes, so that the
    // user sees what he prints behind every question, the hand-off's first one too.
    if (!isVisible()) show();
    if (m_graph.isVisible()) m_graph.hide();
    // "Default" means no printer has been chosen through the set-up yet.
    if (printerdefault->text() == QLatin1String("Default")) {
        Prompter::instance().show(QStringLiteral("Please select a printer"), Prompter::Icon::Information);
        return;
    }
    if (!Prompter::instance().askYesNo(QStringLiteral("Print to ") + printerdefault->text() +
                                       QLatin1Char('?'))) {
        // On a no, the charts window stays hidden, and this window is hidden, shown and raised so
        // that it comes back to the front.
        hide();
        show();
        raise();
        return;
    }
    // Cancelling the PDF's file name prints nothing, and says nothing.
    const std::optional<QString> file = SharedPrinter::outputFile(chartDocumentName());
    if (!file) return;
    // The cover starts at the page's corner and spans the client's full height and its width less
    // the strip.
    picPrinting->setGeometry(Picture1->x(), Picture1->y(), client()->width() - twips::px(StripWidth),
                             client()->height());
    picPrinting->show();
    picPrinting->raise();
    // Painted at once rather than queued, so that the cover shows before printing, which blocks,
    // begins.
    repaint();
    // Moves zoom to the bar's maximum; the zoom lambda lays the preview out again at that zoom.
    HScroll2->setValue(ChartPreview::ZoomMax);
    const bool printed = PrintChartPage(*file);
    picPrinting->hide();
    // The printed file is reported only when printing succeeded.
    if (printed) SharedPrinter::tellPrinted(*file);
}

bool frmGraphPrint::PrintChartPage(const QString &file)
{
    QPrinter &p = SharedPrinter::printer();
    // The chart is placed from the paper's edge of an A4 page; the pages printed after it keep
    // the paper, orientation and margins they had.
    const SharedPrinter::KeptPageSettings kept;
    p.setFullPage(true);
    p.setPageSize(QPageSize(QPageSize::A4));
    // An orientcode of 2 prints landscape; any other value prints portrait.
    p.setPageOrientation(m_preview.orientcode() == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The chart is drawn afresh for the page, at its full size: a twip of the 100 % preview is
    // a twip on paper.
    const QPointF place = m_preview.printPlace();
    const QSizeF size = m_preview.printSize();
    PrintDocument document(p, file);
    bool printed = false;
    if (QPainter *painter = document.beginPage()) {
        // Converts twips to device pixels at 1440 twips an inch: at 600 dpi the scale is 600/1440
        // ≈ 0.4167, so a chart 4320 twips wide spans 1800 device pixels.
        const double scale = p.resolution() / 1440.0;
        // The chart is painted in units of 15 twips, the pixel size showPreview lays it out at,
        // and then stretched: 4320 twips give 288 units, and 1800/288 makes each unit 6.25 device
        // pixels at 600 dpi.
        const QSizeF logical(size.width() / 15.0, size.height() / 15.0);
        painter->translate(place.x() * scale, place.y() * scale);
        painter->scale(size.width() * scale / logical.width(), size.height() * scale / logical.height());
        ChartPainter::paint(*painter, QRectF(QPointF(0, 0), logical), m_graph.MSChart1->model());
        printed = document.finish();
    }
    // Also reached when beginPage gives no painter: the document is aborted and the printer error
    // is shown.
    if (!printed) {
        document.abort();
        SharedPrinter::showPrinterError();
    }
    // Whatever the outcome, the window comes back and the preview is reloaded, because zoom was
    // moved to its maximum.
    show();
    Command1->click();
    repaint();
    return printed;
}

// ---- Closing -----------------------------------------------------------------------------------

void frmGraphPrint::clsekeyboard_Click()
{
    // Hiding the X first lets the close, through askBeforeClosing, go ahead without the exit
    // question.
    clsekeyboard->hide();
    close();
    m_graph.show();
}

void frmGraphPrint::leaveBoth()
{
    // Closes this window and then the charts window, both without the exit question; the charts
    // window's quiet close shows the reports window.
    clsekeyboard_Click();
    m_graph.closefilter_Click();
}

void frmGraphPrint::Setup_Click()
{
    // The reports window is taken before leaveBoth closes this window, which deletes itself on
    // close.
    frmReports &reports = m_graph.reports();
    leaveBoth();
    reports.zovesetup();
}

void frmGraphPrint::Transactions_Click()
{
    frmReports &reports = m_graph.reports();
    leaveBoth();
    reports.zovetransactions();
}

void frmGraphPrint::Reports_Click()
{
    frmReports &reports = m_graph.reports();
    leaveBoth();
    reports.Reports_Click();
}

void frmGraphPrint::Database_Click()
{
    frmReports &reports = m_graph.reports();
    leaveBoth();
    reports.zovedatabase();
}

// Runs on every close attempt: the clipboard is cleared and the chart's place reset whatever
// follows. Only a visible X keeps the window open, after the exit question.
bool frmGraphPrint::askBeforeClosing()
{
    // The pre-close and closing steps: the chart back near the page's corner, our picture off
    // the clipboard.
    ChartClipboard::clearIfOurs();
    m_preview.putAtReset();
    showPreview();
    if (clsekeyboard->isHidden()) return true;
    m_app.askExit();
    return false;
}

void frmGraphPrint::closeEvent(QCloseEvent *event)
{
    if (askBeforeClosing())
        event->accept();
    else
        event->ignore();
}

// ---- Layout, dragging, hover ---------------------------------------------------------------------

void frmGraphPrint::layoutStep()
{
    // Sizes against the outer window in twips. At W=9000 and H=6000, VScroll1 is 4660 tall at x
    // 8600, HScroll1 is 7825 wide at x 1020 and y 4900, and Framecontrol moves to x 4778. A size
    // that would fall to zero or below is left unchanged.
    const int W = outerWidthTwips();
    const int H = outerHeightTwips();
    if (H - 1340 > 0) VScroll1->resize(VScroll1->width(), twips::px(H - 1340));
    VScroll1->move(twips::px(W - 400), twips::px(240));
    if (W - StripWidth - 155 > 0) HScroll1->resize(twips::px(W - StripWidth - 155), HScroll1->height());
    HScroll1->move(twips::px(2040 - StripWidth), twips::px(H - 1100));
    Framecontrol->move(twips::px(W - 4095 - 255 / 2), Framecontrol->y());
}

bool frmGraphPrint::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Returning nothing here lets the resize still reach the base class's filter.
    if (watched == client() && type == QEvent::Resize) {
        layoutStep();
    } else if (watched == Picture2) {
        if (type == QEvent::Paint) {
            QPainter p(Picture2);
            // Draws the cached picture and returns true, so Picture2 gets no painting of its own.
            p.drawImage(0, 0, m_picture);
            return true;
        }
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
            type == QEvent::MouseButtonRelease) {
            // The mouse position within Picture2 is multiplied by 15 into twips for the preview
            // state, which moves the chart.
            const QPointF within = static_cast<QMouseEvent *>(event)->position() * 15.0;
            if (type == QEvent::MouseButtonPress)
                m_preview.mouseDown(within);
            else if (type == QEvent::MouseMove)
                m_preview.mouseMove(within);
            else
                m_preview.mouseUp(within);
            showPreview();
            return true;
        }
    } else if (watched == Picture1 && type == QEvent::MouseButtonDblClick) {
        m_preview.doubleClick();
        showPreview();
        return true;
    } else if (watched == Framecontrol && type == QEvent::MouseMove) {
        // A move over the frame itself clears the hover look of both links; moves over a link go
        // to the link, not to this filter.
        Printnow->setHovered(false);
        clsekeyboard->setHovered(false);
    }
    return ChartWindowBase::eventFilter(watched, event);
}
