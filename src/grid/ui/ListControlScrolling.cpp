/*
 * Keeps the list's two scroll bars, their arrow buttons and the open cell editors in step with the
 * list's scroll position. setScrollers derives both thumbs from viewState and caches them in
 * m_vThumb and m_hThumb. ScrollTick takes one step in the direction named by m_scrollTag, and the
 * press and drag handlers turn a pointer position on a track into a new scrollTop or gridLeft.
 * eventFilter routes the tracks' mouse events to those handlers; a press must come before its
 * drags, since it stores the grab offset in the list's MouseY or MouseX that each drag subtracts.
 */
#include "grid/ui/ListControl.h"

#include "grid/GridKeys.h"
#include "grid/List.h"
#include "grid/ui/PictureBox.h"
#include "grid/ui/cmdButton.h"
#include "grid/ui/lblTxt.h"

#include <QMouseEvent>
#include <QTimer>

// ---------------------------------------------------------------------------------------------
// Scroll bars

void ListControl::setScrollers()
{
    const GridViewState s = viewState();
    const gridgeo::Thumb v = gridgeo::verticalThumb(s);
    // Each widget property is written only when it differs, so a call with nothing changed
    // repaints nothing, and setButtonEnabled, which signals on every write, is not called again.
    if (!v.visible) {
        if (!m_DrsnikV->isHidden()) m_DrsnikV->hide();
        if (m_btnGor->buttonEnabled()) m_btnGor->setButtonEnabled(false);
        if (m_btnDol->buttonEnabled()) m_btnDol->setButtonEnabled(false);
        // Only the flag is cleared, and the old pos and size stay; the press and drag handlers
        // check the thumb widget's visibility before they read them.
        m_vThumb.visible = false;
    } else {
        if (m_DrsnikV->isHidden()) m_DrsnikV->show();
        if (!m_btnGor->buttonEnabled()) m_btnGor->setButtonEnabled(true);
        if (!m_btnDol->buttonEnabled()) m_btnDol->setButtonEnabled(true);
        m_vThumb = v;
        // The vertical thumb is 16 pixels wide at the track's left edge, with its top and height
        // rounded from the computed values.
        const QRect place(0, gridgeo::roundEven(v.pos), 16, gridgeo::roundEven(v.size));
        if (m_DrsnikV->geometry() != place) m_DrsnikV->setGeometry(place);
    }
    const gridgeo::Thumb h = gridgeo::horizontalThumb(s);
    if (!h.visible) {
        if (!m_DrsnikH->isHidden()) m_DrsnikH->hide();
        if (m_btnLevo->buttonEnabled()) m_btnLevo->setButtonEnabled(false);
        if (m_btnDesno->buttonEnabled()) m_btnDesno->setButtonEnabled(false);
        m_hThumb.visible = false;
    } else {
        m_hThumb = h;
        const QRect place(gridgeo::roundEven(h.pos), 0, gridgeo::roundEven(h.size), 16);
        if (m_DrsnikH->geometry() != place) m_DrsnikH->setGeometry(place);
        if (m_DrsnikH->isHidden()) m_DrsnikH->show();
        if (!m_btnLevo->buttonEnabled()) m_btnLevo->setButtonEnabled(true);
        if (!m_btnDesno->buttonEnabled()) m_btnDesno->setButtonEnabled(true);
    }
}

void ListControl::moveEditorsVertically()
{
    // The top of the selected row's editors: with iSelected 3 and rowHeight 20 it is HeaderHeight
    // + 40 + scrollTop + 1, since iSelected counts from 1.
    const int top =
        List::HeaderHeight + (m_list->iSelected - 1) * m_list->rowHeight() + m_list->scrollTop() + 1;
    // Editor index 0 is skipped and a missing editor is passed over; only editors not already at
    // that top are moved.
    for (int k = 1; k < int(m_lblTxt.size()); ++k)
        if (lblTxt *ed = editor(k); ed && ed->y() != top) ed->move(ed->x(), top);
    // m_PicEdit is placed at the row offset alone, (iSelected - 1) * rowHeight + scrollTop,
    // without the header height and the extra pixel.
    m_PicEdit->move(0, top - List::HeaderHeight - 1);
}

void ListControl::moveEditorsHorizontally()
{
    for (int k = 1; k < int(m_lblTxt.size()); ++k)
        if (lblTxt *ed = editor(k)) ed->move(m_list->columnLeft(k) + m_list->gridLeft(), ed->y());
}

void ListControl::ScrollTick()
{
    // Whatever interval started the timer governs only the first tick; from then on it repeats
    // every 50 ms.
    m_tmrScroll->setInterval(50);
    const gridgeo::ScrollDirection direction = gridgeo::directionForTag(m_scrollTag.toLatin1().constData());
    const auto step = gridgeo::scrollTick(direction, viewState());
    // With no step to take, the bars and editors are left as they are.
    if (!step) return;
    if (direction == gridgeo::ScrollDirection::Up || direction == gridgeo::ScrollDirection::Down) {
        m_list->setScrollTop(step->scrollTop);
        renderColumn(-1);
        moveEditorsVertically();
    } else {
        setGridLeft(step->gridLeft);
        moveEditorsHorizontally();
    }
    setScrollers();
}

void ListControl::reselect()
{
    // Only when a row is selected (iSelected above 0) is it selected again, with the list's edit
    // column.
    if (m_list->iSelected > 0) m_list->SelectItem(m_list->iSelected, 1, m_list->editColumn());
}

void ListControl::verticalPress(int button, double y)
{
    // The grab offset is stored only for a left press on a shown thumb; the drag call that follows
    // then places the thumb at once.
    if (!m_DrsnikV->isHidden() && button == 1)
        m_list->MouseY = gridgeo::grabOffset(y, m_vThumb.pos, m_vThumb.size);
    verticalDrag(button, y);
}

void ListControl::verticalDrag(int button, double y)
{
    unsetCursor();
    if (button != 1 || m_DrsnikV->isHidden()) return;
    const GridViewState s = viewState();
    // Subtracting the offset taken at the press keeps the grabbed point of the thumb under the
    // pointer, and the result is clamped to the track before the scroll position is worked out
    // from it.
    const double top = gridgeo::clampVerticalThumb(y - m_list->MouseY, s, m_vThumb.size);
    m_vThumb.pos = top;
    m_DrsnikV->move(0, gridgeo::roundEven(top));
    const auto scrollTop = gridgeo::scrollTopForThumb(top, s, m_vThumb.size);
    // When the thumb's new place maps to the current scrollTop, nothing is redrawn, although the
    // thumb has already moved.
    if (scrollTop && *scrollTop == s.scrollTop) return;
    if (scrollTop) m_list->setScrollTop(*scrollTop);
    renderColumn(-1);
    moveEditorsVertically();
    update();
}

void ListControl::horizontalPress(int button, double x)
{
    if (m_DrsnikH->isHidden() || button != 1) return;
    m_list->MouseX = gridgeo::grabOffset(x, m_hThumb.pos, m_hThumb.size);
    horizontalDrag(button, x);
}

void ListControl::horizontalDrag(int button, double x)
{
    unsetCursor();
    if (button != 1 || m_DrsnikH->isHidden()) return;
    const GridViewState s = viewState();
    const double left = gridgeo::clampHorizontalThumb(x - m_list->MouseX, s, m_hThumb.size);
    m_hThumb.pos = left;
    m_DrsnikH->move(gridgeo::roundEven(left), 0);
    // The offset is rounded before the comparison, so thumb moves that land on the same gridLeft
    // leave the columns and editors untouched; the widget is updated either way.
    if (const auto gridLeft = gridgeo::gridLeftForThumb(left, s, m_hThumb.size)) {
        const int l = gridgeo::roundEven(*gridLeft);
        if (l != s.gridLeft) {
            setGridLeft(l);
            moveEditorsHorizontally();
        }
    }
    update();
}

bool ListControl::eventFilter(QObject *watched, QEvent *event)
{
    const bool vertical = watched == m_PicScrV;
    const bool horizontal = watched == m_PicScrH;
    if (watched == m_PicKot && event->type() == QEvent::MouseMove) unsetCursor();
    if (!vertical && !horizontal) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A press passes the one button that changed, while a move passes the buttons held, so a
        // drag goes on only while the left button is down.
        const int button = gridkeys::mouseButton(mouse->button());
        if (vertical)
            verticalPress(button, mouse->position().y());
        else
            horizontalPress(button, mouse->position().x());
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const int button = gridkeys::mouseButtons(mouse->buttons());
        if (vertical)
            verticalDrag(button, mouse->position().y());
        else
            horizontalDrag(button, mouse->position().x());
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // The second press of a double-click is the bar's too: left to the platform it would
        // fall through to the grid area's press and select the row level with the pointer.
        return true;
    case QEvent::MouseButtonRelease:
        // Releasing on either track selects the current row again through reselect.
        reselect();
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
