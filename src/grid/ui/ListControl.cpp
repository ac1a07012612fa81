/*
 * Builds and lays out a grid view around a List: a row-number strip, a header of captions, column
 * pictures in a grid area that slides under the header, two scroll bars with arrow buttons, a
 * column splitter and one cell editor per column. The constructor runs build() for the fixed
 * parts, then attach() to hook up the list and add the parts of its columns. In the per-column
 * vectors the index is the column number, and index 0 holds a hidden placeholder. Geometry comes
 * from the list and from gridgeo functions fed by viewState().
 */
#include "grid/ui/ListControl.h"

#include "grid/GridColors.h"
#include "grid/GridKeys.h"
#include "grid/List.h"
#include "grid/ui/PictureBox.h"
#include "grid/ui/cmdButton.h"
#include "grid/ui/lblTxt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

constexpr int DesignStripWidth = 86; // the row-number strip before it is first fitted
// The arrow picture sits this far inside its 16 by 16 button, and one pixel further right and down
// while the button is held, so it looks pressed.
constexpr int ArrowInset = 3;
constexpr int PressedArrowInset = 4;

// The arrow pictures, 9 x 9: a small triangle pointing up, down, left or right.
QPixmap arrowPicture(int direction, bool enabled)
{
    QImage image(9, 9, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QColor ink = gridcolors::toQColor(enabled ? 0x404040 : 0xA2A2A2);
    QPainter p(&image);
    for (int i = 0; i < 4; ++i) {
        switch (direction) {
        case 0:
            p.fillRect(QRect(4 - i, 2 + i, 2 * i + 1, 1), ink);
            break; // up
        case 1:
            p.fillRect(QRect(4 - i, 6 - i, 2 * i + 1, 1), ink);
            break; // down
        case 2:
            p.fillRect(QRect(2 + i, 4 - i, 1, 2 * i + 1), ink);
            break; // left
        default:
            p.fillRect(QRect(6 - i, 4 - i, 1, 2 * i + 1), ink);
            break; // right
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

ListControl::ListControl(QWidget *parent, List *list) : QWidget(parent), m_list(list)
{
    // Without a list given, the control makes one of its own, which it owns as its child.
    if (!m_list) m_list = new List(this);
    // build() must come first: attach() sizes and draws widgets that build() creates.
    build();
    attach();
    connect(qApp, &QApplication::focusChanged, this, &ListControl::focusChanged);
}

ListControl::~ListControl()
{
    disconnect(qApp, &QApplication::focusChanged, this, &ListControl::focusChanged);
    m_tmrScroll->stop();
    // The hooks are cleared only while they still point at this control, so a list that another
    // view has taken over keeps that view's hooks.
    if (m_list && m_list->viewHooks() == this) m_list->setViewHooks(nullptr);
    // Entries can be null and are checked. Cutting the editors' connections stops their signals,
    // such as a lost focus while they are torn down, from reaching this control's handlers during
    // its destruction.
    for (auto &editor : m_lblTxt)
        if (editor) editor->disconnect(this);
}

PictureBox *ListControl::picture(const QString &name, QWidget *parent, qint32 back)
{
    auto *box = new PictureBox(name, parent);
    box->setBackColor(back);
    return box;
}

cmdButton *ListControl::arrow(const QString &name, int pictureIndex, const char *tag)
{
    // The button is made without a parent; each caller sets it to the bar it belongs in.
    auto *button = new cmdButton(nullptr);
    button->setObjectName(name);
    button->resize(16, 16);
    auto *image = new QLabel(button);
    image->setObjectName(QStringLiteral("BtnImg_%1").arg(pictureIndex));
    // The picture label lets the mouse through, so presses on the arrow reach the button
    // underneath.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    image->setGeometry(ArrowInset, ArrowInset, 9, 9);
    image->setPixmap(arrowPicture(pictureIndex, true));
    m_BtnImg[pictureIndex] = image;
    const QString code = QString::fromLatin1(tag);
    connect(button, &cmdButton::MouseDown, this, [this, image, code](int button, int, double, double) {
        // Only button code 1 starts scrolling. A press scrolls one step at once, then the timer
        // repeats it, the first repeat coming after 500 ms; m_scrollTag tells ScrollTick which
        // arrow is held.
        if (button != 1) return;
        image->move(PressedArrowInset, PressedArrowInset);
        m_scrollTag = code;
        ScrollTick();
        m_tmrScroll->setInterval(500);
        m_tmrScroll->start();
    });
    connect(button, &cmdButton::MouseUp, this, [this, image](int, int, double, double) {
        m_tmrScroll->stop();
        image->move(ArrowInset, ArrowInset);
        // Letting go stops the repeats and puts the picture back in its resting place before
        // reselect() runs.
        reselect();
    });
    connect(button, &cmdButton::MouseMove, this, [this](int, int, double, double) { unsetCursor(); });
    connect(button, &cmdButton::EnabledIsChanged, this,
            [image, pictureIndex](bool enabled) { image->setPixmap(arrowPicture(pictureIndex, enabled)); });
    return button;
}

void ListControl::build()
{
    using namespace gridcolors;
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(ControlBack));
    setPalette(palette);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    const QFont arial = PictureBox::arial(9.75);

    // In the order of the design: a later child lies above an earlier one.
    m_picOzadje = picture(QStringLiteral("picOzadje"), this, m_list->BorderColor);
    m_picOzadje->setForeColor(GridAreaText);
    // The grid area and its column pictures let the mouse through, so presses and moves over cells
    // arrive at this control's own mouse handlers, which turn them into selections and splitter
    // drags.
    m_picOzadje->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_StolpecHide = picture(QStringLiteral("StolpecHide"), m_picOzadje, ControlBack);
    m_StolpecHide->setFont(arial);
    m_StolpecHide->hide();
    // The placeholder for index 0 stays hidden and off-screen; its font is the one columnLoaded
    // gives each new column picture.
    auto *stolpec0 = picture(QStringLiteral("Stolpec_0"), m_picOzadje, ControlBack);
    stolpec0->setForeColor(CellText);
    stolpec0->setFont(arial);
    stolpec0->setGeometry(-2, 0, 1, 1);
    stolpec0->hide();
    m_Stolpec.push_back(stolpec0);

    m_PicSpl = picture(QStringLiteral("PicSpl"), this, SplitterBack);
    // The splitter line shows only while a column's width is dragged; it lets the mouse through so
    // the drag's moves keep reaching the control.
    m_PicSpl->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_PicSpl->setGeometry(0, List::HeaderHeight, 2, 0);
    m_PicSpl->hide();

    m_picCnt = picture(QStringLiteral("picCnt"), this, ControlBack);
    m_picCnt->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_picCnt->setFont(arial);
    m_Cnt = picture(QStringLiteral("Cnt"), m_picCnt, m_list->SelectedColor);
    m_Cnt->setFont(arial);
    m_Cnt->setForeColor(rowNumberColor());
    m_PicEdit = picture(QStringLiteral("PicEdit"), m_picCnt, m_list->BorderColor);
    m_PicEdit->resize(51, 21);
    m_PicEdit->hide();
    m_lblEdit = new QLabel(m_PicEdit);
    m_lblEdit->setObjectName(QStringLiteral("lblEdit"));
    m_lblEdit->setTextFormat(Qt::PlainText);
    m_lblEdit->setFont(arial);
    m_lblEdit->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(toQColor(rowNumberColor()).name()));
    m_lblEdit->move(4, 0);

    m_tmrScroll = new QTimer(this);
    m_tmrScroll->setObjectName(QStringLiteral("tmrScroll"));
    m_tmrScroll->setInterval(50);
    connect(m_tmrScroll, &QTimer::timeout, this, &ListControl::ScrollTick);

    m_PicScrH = picture(QStringLiteral("PicScrH"), this, m_list->ScrollBackColor);
    // Events on each bar also pass through this control's eventFilter.
    m_PicScrH->installEventFilter(this);
    m_shpDolLevo = picture(QStringLiteral("shpDolLevo"), m_PicScrH, m_list->ScrollForeColor);
    m_shpDolLevo->setForeColor(m_list->HeaderBorderColor);
    // Neither corner piece is part of a bar or of the grid area: a click there must not reach
    // the bar's track or the grid's own row selection.
    m_shpDolLevo->setAttribute(Qt::WA_NoMousePropagation);
    m_btnLevo = arrow(QStringLiteral("btnLevo"), 2, "L");
    m_btnLevo->setParent(m_PicScrH);
    m_btnDesno = arrow(QStringLiteral("btnDesno"), 3, "DE");
    m_btnDesno->setParent(m_PicScrH);
    m_DrsnikH = new cmdButton(m_PicScrH);
    m_DrsnikH->setObjectName(QStringLiteral("DrsnikH"));
    m_DrsnikH->setButtonEnabled(false);
    m_DrsnikH->hide();

    m_PicScrV = picture(QStringLiteral("PicScrV"), this, m_list->ScrollBackColor);
    m_PicScrV->installEventFilter(this);
    m_btnGor = arrow(QStringLiteral("btnGor"), 0, "G");
    m_btnGor->setParent(m_PicScrV);
    m_btnDol = arrow(QStringLiteral("btnDol"), 1, "D");
    m_btnDol->setParent(m_PicScrV);
    m_DrsnikV = new cmdButton(m_PicScrV);
    m_DrsnikV->setObjectName(QStringLiteral("DrsnikV"));
    m_DrsnikV->setButtonEnabled(false);
    m_DrsnikV->hide();

    m_picTop = picture(QStringLiteral("picTop"), this, m_list->HeaderBackColor);
    m_picTop->setForeColor(m_list->HeaderBorderColor);
    m_picTop->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_picHeader = picture(QStringLiteral("picHeader"), m_picTop, m_list->HeaderBackColor);
    m_picHeader->setForeColor(m_list->HeaderBorderColor);
    auto *header0 = new QLabel(m_picHeader);
    header0->setObjectName(QStringLiteral("lblHeader_0"));
    header0->hide();
    m_lblHeader.push_back(header0);
    m_picTopL = picture(QStringLiteral("picTopL"), m_picTop, m_list->HeaderBackColor);
    m_picTopL->setForeColor(m_list->HeaderBorderColor);
    m_PicTopD = picture(QStringLiteral("PicTopD"), m_picTop, m_list->HeaderBackColor);
    m_PicTopD->setForeColor(m_list->HeaderBorderColor);

    m_PicKot = picture(QStringLiteral("PicKot"), this, m_list->ScrollForeColor);
    m_PicKot->resize(List::VScrollWidth, List::HScrollHeight);
    m_PicKot->installEventFilter(this);
    m_PicKot->setAttribute(Qt::WA_NoMousePropagation); // like shpDolLevo
    m_PicKot->setMouseTracking(true);

    auto *editor0 = new lblTxt(this);
    editor0->setObjectName(QStringLiteral("lblTxt_0"));
    editor0->resize(116, 21);
    editor0->hide();
    // Like Stolpec_0, this hidden editor fills index 0, so that editor k belongs to column k.
    m_lblTxt.emplace_back(editor0);

    for (int k = 0; k < 8; ++k) {
        m_ico[k] = new QLabel(this);
        m_ico[k]->setObjectName(QStringLiteral("ico_%1").arg(k));
        // Labels 0 to 3 hold the four directions in the enabled ink, labels 4 to 7 the same in the
        // disabled ink.
        m_ico[k]->setPixmap(arrowPicture(k % 4, k < 4));
        m_ico[k]->hide();
    }

    // Fixed places; the ones that hang on the control's size follow in resizeEvent.
    m_picTop->setGeometry(0, 0, 0, List::HeaderHeight);
    m_btnGor->setGeometry(0, 0, 16, 16);
    m_btnLevo->setGeometry(DesignStripWidth, 0, 16, 16);
    m_PicTopD->resize(List::VScrollWidth + 1, List::HeaderHeight);
    m_picHeader->setGeometry(DesignStripWidth, 0, 0, List::HeaderHeight - 1);
}

void ListControl::attach()
{
    m_list->setViewHooks(this);
    // The strip and the grid start at the design width; fitRowNumbers, last in this method,
    // changes both once the row count is known.
    m_list->setRowNumberWidth(DesignStripWidth);
    m_list->setGridLeft(DesignStripWidth);
    m_list->setControlSize(width(), height());
    // Each call creates the parts of any column up to k that is missing, so after the loop there
    // is one picture and one editor for each of the list's columns.
    for (int k = 1; k <= m_list->ColumnCount; ++k)
        columnLoaded(k);
    // A control shorter than header and bar gives a negative view height, which the strip does not
    // take.
    m_picCnt->setGeometry(0, List::HeaderHeight, DesignStripWidth, std::max(viewHeight(), 0));
    m_Cnt->setGeometry(0, 0, DesignStripWidth, 0);
    drawCornerLines();
    layoutChanged();
    renderColumn(-1);
    placeHeaders();
    fitRowNumbers();
}

// ---------------------------------------------------------------------------------------------
// Parts and state

PictureBox *ListControl::columnPicture(int k) const
{
    return k >= 0 && k < int(m_Stolpec.size()) ? m_Stolpec[size_t(k)] : nullptr;
}

lblTxt *ListControl::editor(int k) const
{
    return k >= 0 && k < int(m_lblTxt.size()) ? m_lblTxt[size_t(k)].data() : nullptr;
}

QLabel *ListControl::headerLabel(int k) const
{
    return k >= 0 && k < int(m_lblHeader.size()) ? m_lblHeader[size_t(k)] : nullptr;
}

int ListControl::viewHeight() const
{
    // Negative when the control is shorter than the header plus the horizontal bar; callers that
    // place widgets check for that.
    return height() - List::HeaderHeight - List::HScrollHeight;
}

GridViewState ListControl::viewState() const
{
    // A copy of the sizes and positions that the gridgeo functions compute from, read from the
    // control and the list at the moment of the call.
    GridViewState s;
    s.width = width();
    s.height = height();
    s.headerHeight = List::HeaderHeight;
    s.barHeight = List::HScrollHeight;
    s.barWidth = List::VScrollWidth;
    s.stripWidth = m_list->rowNumberWidth();
    s.rowHeight = m_list->rowHeight();
    s.listCount = m_list->ListCount;
    s.scrollTop = m_list->scrollTop();
    s.gridLeft = m_list->gridLeft();
    s.columnsWidth = m_list->columnsWidth();
    return s;
}

ColumnSpan ListControl::span(int k) const
{
    return {m_list->columnLeft(k), m_list->GetWidthColumn(k)};
}

std::vector<ColumnSpan> ListControl::columnSpans() const
{
    // Index 0 holds column 1's span, since the list numbers its columns from 1.
    std::vector<ColumnSpan> spans;
    spans.reserve(size_t(m_list->ColumnCount));
    for (int k = 1; k <= m_list->ColumnCount; ++k)
        spans.push_back(span(k));
    return spans;
}

void ListControl::columnLoaded(int column)
{
    using namespace gridcolors;
    // Adds the parts of every missing column up to `column`; a column already loaded adds nothing.
    while (int(m_Stolpec.size()) <= column) {
        const int k = int(m_Stolpec.size());
        auto *pic = picture(QStringLiteral("Stolpec_%1").arg(k), m_picOzadje, ControlBack);
        pic->setForeColor(CellText);
        pic->setFont(m_Stolpec[0]->font());
        pic->setGeometry(m_list->columnLeft(k), 0, std::max(m_list->GetWidthColumn(k), 0), 0);
        pic->show();
        m_Stolpec.push_back(pic);
        // StolpecHide is raised above each new column picture, so it stays on top of every one.
        m_StolpecHide->raise();

        auto *ed = new lblTxt(this);
        ed->setObjectName(QStringLiteral("lblTxt_%1").arg(k));
        ed->hide();
        // Editors lie under the splitter, so a dragged splitter line stays visible over an open
        // editor.
        ed->stackUnder(m_PicSpl);
        ed->setEditorEnabled(m_list->isEditEnabled(k));
        ed->setDisplayFamily(m_editorFont);
        ed->Enabled();
        connect(ed, &lblTxt::Change, this, [this, k] { editorChange(k); });
        connect(ed, &lblTxt::GotFocus, this, [this, k] { editorGotFocus(k); });
        connect(ed, &lblTxt::LostFocus, this, [this, k] { editorLostFocus(k); });
        connect(
            ed, &lblTxt::KeyDown, this, [this, k](int &code, int &shift) { editorKeyDown(k, code, shift); },
            Qt::DirectConnection);
        connect(ed, &lblTxt::Right, this, [this, k] { editorRight(k); });
        connect(ed, &lblTxt::Left, this, [this, k] { editorLeft(k); });
        connect(ed, &lblTxt::MouseMove, this, [this](int, int, double, double) { unsetCursor(); });
        m_lblTxt.emplace_back(ed);
    }
}

void ListControl::columnUnloaded(int column)
{
    // Drops parts from the end until only columns below `column` are left; the guard `column >= 1`
    // keeps the placeholders at index 0.
    while (int(m_Stolpec.size()) > column && column >= 1) {
        delete m_Stolpec.back();
        m_Stolpec.pop_back();
        if (m_lblTxt.size() > m_Stolpec.size()) {
            if (lblTxt *ed = m_lblTxt.back().data()) {
                ed->disconnect(this);
                ed->hide();
                // The editor may be the one sending a signal or holding focus right now, so it is
                // disconnected and hidden at once but deleted only when control returns to the
                // event loop.
                ed->deleteLater();
            }
            m_lblTxt.pop_back();
        }
        if (m_lblHeader.size() > m_Stolpec.size()) {
            delete m_lblHeader.back();
            m_lblHeader.pop_back();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Layout

void ListControl::drawCornerLines()
{
    const int wn = m_list->rowNumberWidth();
    const int h = List::HeaderHeight;
    m_shpDolLevo->setGeometry(0, 0, wn, List::HScrollHeight);
    // Each corner piece is cleared before its lines are drawn, so lines left over from an earlier
    // strip width vanish. The piece below the strip gets its top and right edges, the piece above
    // it its bottom and right edges, and the piece above the vertical bar its bottom and left
    // edges.
    m_shpDolLevo->cls();
    m_shpDolLevo->line(0, 0, wn, 0);
    m_shpDolLevo->line(wn - 1, 0, wn - 1, List::HScrollHeight);
    m_picTopL->setGeometry(0, 0, wn, h);
    m_picTopL->cls();
    m_picTopL->line(0, h - 1, wn, h - 1);
    m_picTopL->line(wn - 1, 0, wn - 1, h - 1);
    const int wd = m_PicTopD->width();
    m_PicTopD->cls();
    m_PicTopD->line(0, h - 1, wd, h - 1);
    m_PicTopD->line(0, 0, 0, h - 1);
}

void ListControl::resizeEvent(QResizeEvent *)
{
    const int w = width();
    const int h = height();
    // The list takes the new size first, so the clamping below and its own computations see it.
    m_list->setControlSize(w, h);
    const int view = viewHeight();
    const int bar = List::HScrollHeight;
    const int barWidth = List::VScrollWidth;

    m_picTop->setGeometry(0, 0, w, List::HeaderHeight);
    m_PicScrH->setGeometry(0, h - bar, w, bar);
    // While the control is too short for a view, the vertical bar and the strip keep their last
    // geometry.
    if (view >= 0) {
        m_PicScrV->setGeometry(w - barWidth, List::HeaderHeight, barWidth, view);
        m_picCnt->setGeometry(0, List::HeaderHeight, m_list->rowNumberWidth(), view);
    }
    // The down arrow goes at the bottom of the vertical bar: a view of 200 pixels puts its top at
    // 184.
    m_btnDol->setGeometry(0, view - m_btnDol->height(), 16, 16);
    m_btnDesno->setGeometry(w - m_btnDesno->width() - m_PicKot->width(), 0, 16, 16);
    m_PicKot->setGeometry(w - barWidth, h - bar, barWidth, bar);
    // This header piece is one pixel wider than the bar and starts one pixel to its left, where
    // its left line is drawn.
    m_PicTopD->move(m_PicKot->x() - 1, 0);
    m_picTop->cls();
    m_picTop->line(0, List::HeaderHeight - 1, w, List::HeaderHeight - 1);

    const GridViewState s = viewState();
    // Growing the control can leave the scroll position or the grid's left past the end, so both
    // are brought back into range; the second viewState() already carries the new scroll top.
    m_list->setScrollTop(gridgeo::scrollTopInRange(s));
    m_list->setGridLeft(gridgeo::gridLeftInRange(viewState()));
    placeGridArea();
    if (view >= 0 && m_PicSpl->height() != view) m_PicSpl->resize(2, view);
    renderColumn(-1);
    reselect();
    setScrollers();
}

void ListControl::placeGridArea()
{
    const int view = viewHeight();
    const QSize before = m_picOzadje->size();
    // When no view fits, the grid area keeps its old height.
    const int height = view >= 0 ? view : before.height();
    m_picOzadje->setGeometry(m_list->gridLeft(), List::HeaderHeight, m_list->columnsWidth(), height);
    m_picHeader->move(m_list->gridLeft(), 0);
    // Only a change of the area's size can change the allowed grid left, so it alone triggers the
    // new check.
    if (m_picOzadje->size() != before) gridAreaResized();
}

void ListControl::gridAreaResized()
{
    const GridViewState s = viewState();
    const int left = gridgeo::gridLeftInRange(s);
    // Nothing moves unless the grid left is out of range for the new size.
    if (left == s.gridLeft) return;
    m_list->setGridLeft(left);
    m_picOzadje->move(left, List::HeaderHeight);
    m_picHeader->move(left, 0);
    setScrollers();
}

void ListControl::setGridLeft(int left)
{
    m_list->setGridLeft(left);
    // The grid area and the header move together, so the captions stay above their columns.
    m_picOzadje->move(left, List::HeaderHeight);
    m_picHeader->move(left, 0);
}

void ListControl::layoutChanged()
{
    for (int k = 1; k < int(m_Stolpec.size()); ++k) {
        PictureBox *pic = m_Stolpec[size_t(k)];
        // Each column picture keeps its own top and height and takes its left and width from the
        // list; a negative width becomes 0.
        pic->setGeometry(m_list->columnLeft(k), pic->y(), std::max(m_list->GetWidthColumn(k), 0),
                         pic->height());
    }
    for (int k = 1; k < int(m_lblTxt.size()); ++k)
        if (lblTxt *ed = editor(k)) {
            ed->setEditorEnabled(m_list->isEditEnabled(k));
            ed->Enabled();
        }
    placeGridArea();
}

void ListControl::fitRowNumbers()
{
    const GridViewState before = viewState();
    // How far the columns are scrolled past the strip: with a strip of 86 and a grid left of 46 it
    // is -40, and a new strip of 60 then puts the grid left at 20 before it is brought into range.
    const int offset = before.gridLeft - before.stripWidth;
    const int underscore = QFontMetrics(m_picCnt->font()).horizontalAdvance(QLatin1Char('_'));
    const int wn = gridgeo::stripWidthFor(m_list->ListCount, underscore);
    // Nothing changes while the row count still fits the strip as it is.
    if (wn == before.stripWidth) return;
    m_list->setRowNumberWidth(wn);
    m_picCnt->resize(wn, m_picCnt->height());
    m_Cnt->resize(wn, m_Cnt->height());
    m_list->setGridLeft(wn + offset);
    setGridLeft(gridgeo::gridLeftInRange(viewState()));
    // The left arrow of the horizontal bar starts where the new strip ends.
    m_btnLevo->move(wn, 0);
    drawCornerLines();
    setScrollers();
}

void ListControl::placeHeaders()
{
    using namespace gridcolors;
    const int n = m_list->ColumnCount;
    for (int a = 1; a <= n; ++a) {
        // Header labels are created on first need, one per column number.
        if (int(m_lblHeader.size()) <= a) {
            auto *label = new QLabel(m_picHeader);
            label->setObjectName(QStringLiteral("lblHeader_%1").arg(a));
            label->setTextFormat(Qt::PlainText);
            label->setFont(PictureBox::arial(9.75));
            // From the top, as the cells below are drawn: the label is taller than the header
            // strip that holds it, and a centred caption would lose its lowest line there.
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setAutoFillBackground(true);
            QPalette palette = label->palette();
            palette.setColor(QPalette::Window, toQColor(HeaderLabelBack));
            palette.setColor(QPalette::WindowText, toQColor(CellText));
            label->setPalette(palette);
            label->resize(m_lblHeader[0]->width(), 21);
            m_lblHeader.push_back(label);
        }
        QLabel *label = m_lblHeader[size_t(a)];
        const QString caption = m_list->GetColumnHeader(a);
        // Setting only a changed caption spares the label a new layout on every call.
        if (label->text() != caption) label->setText(caption);
        // The label keeps 3 pixels free on either side: a column 80 wide gets a label 74 wide at
        // its left plus 3. A column narrower than 6 leaves the label at the width it had.
        const int width = m_list->GetWidthColumn(a) - 6;
        label->setGeometry(m_list->columnLeft(a) + 3, 2, width >= 0 ? width : label->width(), 21);
        label->show();
    }
    m_picHeader->resize(m_list->columnsWidth(), m_picHeader->height());
    // After clearing, a divider is drawn at the right edge of every column.
    m_picHeader->cls();
    for (int a = 1; a <= n; ++a) {
        const int x = m_list->columnLeft(a) + m_list->GetWidthColumn(a);
        m_picHeader->line(x, 0, x, m_picHeader->height());
    }
}

// ---------------------------------------------------------------------------------------------
// Mouse and keys on the grid area

void ListControl::mousePressEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    const gridgeo::GridPress press = gridgeo::pressOnGrid(gridkeys::mouseButton(event->button()), pos.x(),
                                                          pos.y(), viewState(), columnSpans());
    // A press on a column border starts a width drag: the splitter appears above the editors at
    // the border, and the list keeps the press's x for the moves that follow.
    if (press.kind == gridgeo::GridPress::Splitter) {
        m_splitColumn = press.column;
        m_PicSpl->move(press.splitterLeft, List::HeaderHeight);
        m_PicSpl->show();
        m_PicSpl->raise();
        m_list->MouseX = press.mouseX;
    } else if (press.kind == gridgeo::GridPress::Select) {
        // The edit column is set before the row is selected, so the selection happens in the
        // column that was pressed.
        m_list->setEditColumn(press.column);
        m_list->SelectItem(press.row, 1, press.column);
    }
}

void ListControl::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    // With no button held, a move only sets the cursor: the sizing arrow over a column border,
    // short of the vertical bar's left edge.
    if (event->buttons() == Qt::NoButton) {
        if (gridgeo::showsSizer(pos.x(), pos.y(), viewState(), columnSpans(), m_PicScrV->x()))
            setCursor(Qt::SizeHorCursor);
        else
            unsetCursor();
        return;
    }
    // With a button held, the splitter follows the mouse only during a drag that a press on a
    // border began.
    if (m_PicSpl->isHidden() || m_splitColumn < 1) return;
    m_PicSpl->move(gridgeo::splitterLeftWhileDragging(pos.x(), m_list->MouseX, m_list->gridLeft(),
                                                      m_list->columnLeft(m_splitColumn)),
                   List::HeaderHeight);
}

void ListControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The first press of a double-click has already selected or started the splitter, and its
    // release applied the width; acting on the second press again would journal the width twice.
    event->accept();
}

void ListControl::mouseReleaseEvent(QMouseEvent *)
{
    if (m_PicSpl->isHidden()) return;
    const int t = m_splitColumn;
    // The new width comes from where the splitter line was let go, relative to the column's left
    // inside the grid area.
    const int width = gridgeo::widthFromSplitter(m_PicSpl->x(), m_list->gridLeft(), m_list->columnLeft(t));
    m_list->LetWidthColumn(t, width);
    m_PicSpl->hide();
    // reselect() runs after a width change only while the first cell editor is showing.
    if (lblTxt *first = editor(1); first && first->isVisibleTo(this)) reselect();
}

void ListControl::keyPressEvent(QKeyEvent *event)
{
    // A key that a cell editor or a bar let through was the child's; the editors raise KeyDown
    // themselves.
    const QWidget *focus = QApplication::focusWidget();
    // A focus widget inside this control other than the control itself means a child had the key
    // first and let it through.
    const bool fromChild = focus && focus != this && isAncestorOf(focus);
    const int code = gridkeys::keyCode(event->key());
    // Enter on the control itself with a row selected goes to the list's KeyDown together with the
    // selected row and the edit column; any other key goes to QWidget's default handling.
    if (code == gridkeys::Enter && m_list->iSelected != 0 && !fromChild) {
        emit m_list->KeyDown(code, gridkeys::shiftState(event->modifiers()), m_list->iSelected,
                             m_list->editColumn());
        return;
    }
    QWidget::keyPressEvent(event);
}
