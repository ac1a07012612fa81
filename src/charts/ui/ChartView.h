#pragma once

#include "charts/ChartModel.h"

#include <QTimer>
#include <QWidget>

// The chart control on screen: draws its ChartModel and reports which series the user acted
// on. A click on a series arrives once the double-click time has passed without a second
// click, so that the two gestures never both fire.
class ChartView : public QWidget
{
    Q_OBJECT

public:
    explicit ChartView(QWidget *parent = nullptr);

    ChartModel &model() { return m_model; }
    const ChartModel &model() const { return m_model; }
    // The chart as a picture at its size on screen.
    QImage picture() const;
    // Puts the picture on the clipboard.
    void EditCopy();
    int seriesAt(const QPoint &point) const;

signals:
    void SeriesSelected(int series);
    void SeriesActivated(int series);
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // The part of the chart that its container shows, where the chart is drawn on screen: the
    // window makes the chart wider than its container, and a legend laid out to the chart's own
    // edge would go on under the container's.
    QRectF shownArea() const;

    ChartModel m_model;
    QTimer m_clickTimer;
    int m_pendingSeries = 0;
    bool m_swallowRelease = false;
};
