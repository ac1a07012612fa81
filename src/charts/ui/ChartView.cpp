/*
 * Shows a ChartModel through ChartPainter and turns mouse input into series signals. A release
 * over a series arms a single-shot timer for the double-click interval; a double-click stops that
 * timer and swallows the release that follows, so a series is either selected or activated, never
 * both. Hit tests and drawing both use shownArea, the part of the widget its container leaves
 * visible.
 */
#include "charts/ui/ChartView.h"

#include "charts/ChartClipboard.h"
#include "charts/ChartPainter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

ChartView::ChartView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MSChart1"));
    // Tracking delivers moves without a pressed button, so mouseMoved fires on every pass over the
    // chart.
    setMouseTracking(true);
    m_clickTimer.setSingleShot(true);
    connect(&m_clickTimer, &QTimer::timeout, this, [this] {
        if (m_pendingSeries > 0) emit SeriesSelected(m_pendingSeries);
        m_pendingSeries = 0;
    });
}

QImage ChartView::picture() const
{
    return ChartPainter::render(m_model, size());
}

void ChartView::EditCopy()
{
    ChartClipboard::copy(picture());
}

int ChartView::seriesAt(const QPoint &point) const
{
    const QRectF area = shownArea();
    return ChartPainter::seriesAt(m_model, area.size(), QPointF(point) - area.topLeft());
}

QRectF ChartView::shownArea() const
{
    QRect shown = rect();
    // A child at (-100, 0) in a container 400 pixels wide shows its own x from 100 to 499; when
    // nothing is shown, the whole widget is used instead.
    if (const QWidget *container = parentWidget()) shown &= QRect(-pos(), container->size());
    return QRectF(shown.isEmpty() ? rect() : shown);
}

void ChartView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ChartPainter::backgroundColor());
    ChartPainter::paint(p, shownArea(), m_model);
}

void ChartView::mouseReleaseEvent(QMouseEvent *event)
{
    // The release that ends a double-click is no click of its own.
    if (m_swallowRelease) {
        m_swallowRelease = false;
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    const int series = seriesAt(event->position().toPoint());
    if (series <= 0) return;
    m_pendingSeries = series;
    m_clickTimer.start(QApplication::doubleClickInterval());
}

void ChartView::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_clickTimer.stop();
    m_pendingSeries = 0;
    m_swallowRelease = true;
    if (event->button() != Qt::LeftButton) return;
    const int series = seriesAt(event->position().toPoint());
    if (series > 0) emit SeriesActivated(series);
}

void ChartView::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved();
    // Handled here: passed on, the move would reach the window's background and undo "X".
    event->accept();
}
