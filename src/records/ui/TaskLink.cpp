/*
 * Label acting as a link: plain text, hand cursor, underlined while the mouse moves over it. A
 * left-button release emits clicked only inside the label, so dragging off cancels the click.
 */
#include "records/ui/TaskLink.h"

#include <QMouseEvent>

TaskLink::TaskLink(const QString &objectName, const QString &caption, QWidget *parent)
    : QLabel(caption, parent)
{
    setObjectName(objectName);
    setTextFormat(Qt::PlainText);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void TaskLink::setUnderlined(bool on)
{
    // Skips setFont when nothing changes, since every mouse move calls this.
    if (isUnderlined() == on) return;
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
}

void TaskLink::resetUnderline(QWidget *area)
{
    for (TaskLink *link : area->findChildren<TaskLink *>())
        link->setUnderlined(false);
}

void TaskLink::mouseMoveEvent(QMouseEvent *event)
{
    setUnderlined(true);
    QLabel::mouseMoveEvent(event);
}

void TaskLink::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    QLabel::mouseReleaseEvent(event);
}
