#include "shell/ui/LinkLabel.h"

#include <QMouseEvent>

#include <utility>

LinkLabel::LinkLabel(const QString &name, const QString &caption, Hover hover, QWidget *parent)
    : QLabel(caption, parent), m_hover(hover)
{
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::setHovered(bool on)
{
    if (m_hovered == on) return;
    m_hovered = on;
    QFont f = font();
    if (m_hover == Hover::Underline)
        f.setUnderline(on);
    else
        f.setBold(on);
    setFont(f);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A double click is one click, as on a button: run twice, an action such as Save would
    // report its own first run as the user's mistake.
    if (std::exchange(m_secondOfDouble, false)) return;
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    m_secondOfDouble = false;
    QLabel::mousePressEvent(event);
}

void LinkLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) m_secondOfDouble = true;
}

void LinkLabel::mouseMoveEvent(QMouseEvent *event)
{
    setHovered(true);
    emit mouseMoved();
    // Handled here: passed on, the move would reach the window's background and undo the hover.
    event->accept();
}
