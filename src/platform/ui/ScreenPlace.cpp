#include "platform/ui/ScreenPlace.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

QRect ScreenPlace::centred(const QRect &frame, const QRect &area, const QSize &smallest)
{
    QRect placed(frame.topLeft(), frame.size().boundedTo(area.size()).expandedTo(smallest));
    placed.moveCenter(area.center());
    placed.moveLeft(std::max(placed.left(), area.left()));
    placed.moveTop(std::max(placed.top(), area.top()));
    return placed;
}

void ScreenPlace::centre(QWidget *window)
{
    QScreen *screen = window->screen();
    if (!screen) return;
    QMargins chrome(window->geometry().left() - window->frameGeometry().left(),
                    window->geometry().top() - window->frameGeometry().top(),
                    window->frameGeometry().right() - window->geometry().right(),
                    window->frameGeometry().bottom() - window->geometry().bottom());
    // Until the window is first on the screen the window manager has not told its frame: the
    // title bar is reckoned with all the same, or a window as tall as the screen would lose its
    // bottom edge.
    if (chrome.isNull() && !window->windowFlags().testFlag(Qt::FramelessWindowHint))
        chrome.setTop(window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
    const QRect frame = window->geometry().marginsAdded(chrome);
    const QSize smallest = window->minimumSize().grownBy(chrome);
    const QRect placed = ScreenPlace::centred(frame, screen->availableGeometry(), smallest);
    if (placed.size() != frame.size()) window->resize(placed.marginsRemoved(chrome).size());
    window->move(placed.topLeft());
}

void ScreenPlace::centreOnFirstShow(QWidget *window)
{
    if (m_placed) return;
    m_placed = true;
    centre(window);
}

void ScreenPlace::markPlaced()
{
    m_placed = true;
}
