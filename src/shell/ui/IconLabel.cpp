/*
 * Draws an icon with an optional black frame and turns a left press and release inside it into
 * clicked. The press-border mode decides when the frame drawn at press time goes away again.
 */
#include "shell/ui/IconLabel.h"

#include <QMouseEvent>
#include <QPainter>

IconLabel::IconLabel(const QString &name, const QString &toolTip, QWidget *parent) : QLabel(parent)
{
    setObjectName(name);
    setToolTip(toolTip);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void IconLabel::setIcon(const QIcon &icon)
{
    m_icon = icon;
    update();
}

void IconLabel::setBorder(bool on)
{
    if (m_border == on) return;
    m_border = on;
    update();
}

void IconLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_icon.isNull()) m_icon.paint(&p, rect());
    if (m_border) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        // Shrunk by one pixel so the right and bottom edges fall inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void IconLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) return;
    m_down = true;
    if (m_pressBorder != PressBorder::None) setBorder(true);
}

void IconLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A release without a press on this label is ignored, and a click needs the release inside the
    // rect, so dragging off cancels it.
    if (event->button() != Qt::LeftButton || !m_down) return;
    m_down = false;
    if (m_pressBorder == PressBorder::UntilMouseUp) setBorder(false);
    if (rect().contains(event->position().toPoint())) emit clicked();
}

void IconLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressBorder == PressBorder::UntilMouseMove) setBorder(false);
    emit mouseMoved();
    // Handled here: passed on, the move would reach the window's background and undo the hover.
    event->accept();
}
