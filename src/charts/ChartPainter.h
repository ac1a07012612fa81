#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

class ChartModel;
class QPainter;

// Draws the chart of a ChartModel with QPainter: 2-D bars, oblique 3-D bars and steps drawn
// back to front, the pie, the legend, the backdrop's frame and shadow. One drawing serves the
// window, the clipboard, the picture file and the printed page; the same geometry answers
// which series lies under a point.
class ChartPainter
{
public:
    struct Bar
    {
        int series = 0;
        int column = 0;
        QRectF front;
        QPolygonF top;  // empty for 2-D bars
        QPolygonF side; // empty for 2-D bars
        QColor color;
    };
    struct Slice
    {
        int series = 0;
        int column = 0;
        double startDegrees = 0; // Qt's angles: counter-clockwise from three o'clock
        double spanDegrees = 0;
        QColor color;
    };
    struct LegendEntry
    {
        int series = 0;
        QRectF swatch;
        QRectF text;
        QString label;
    };
    // A label under the bars: a column's when the row is the series, else the row's.
    struct CategoryLabel
    {
        int column = 0; // 0 for the row label
        QString text;   // the label whole, or cut only where no size or turn lets it fit
        QPointF anchor;
        double degrees = 0; // the turn about the anchor: 0 flat, -45 slanted, -90 upright
        QRectF box;         // the text's box about the anchor, before the turn
        int alignment = 0;  // Qt::Alignment of the text in its box
        // Where the box lies on the chart once turned.
        QPolygonF outline() const;
    };
    struct Layout
    {
        QRectF area;
        QRectF backdrop;
        QRectF plot;     // the value area: the front plane of 3-D charts
        QPointF depth;   // offset of the back plane; zero for 2-D
        QRectF pie;      // the pie's bounding square
        QList<Bar> bars; // in drawing order, back to front
        QList<Slice> slices;
        QList<LegendEntry> legend;
        double axisMin = 0;
        double axisMax = 1;
        double axisStep = 1; // 0 on a plain axis, whose only ticks are its ends and 0
        QList<double> ticks; // the values marked on the axis, lowest first
        double fontPixels = 11;
        double legendFontPixels = 11; // the chart's, or smaller where a legend text needs it
        QList<CategoryLabel> categories;
        double categoryFontPixels = 11; // the chart's, or smaller where the labels need it
    };

    static Layout layout(const ChartModel &chart, const QSizeF &size);
    // Draws into `area` of the painter's current coordinates.
    static void paint(QPainter &painter, const QRectF &area, const ChartModel &chart);
    static QImage render(const ChartModel &chart, const QSize &size);
    // Lays the chart out at `layoutSize` and draws it scaled to fill `imageSize`: the chart as
    // it prints, shown smaller, with every label and bar where the page has it.
    static QImage render(const ChartModel &chart, const QSizeF &layoutSize, const QSize &imageSize);
    // The series under `point` (bar, slice or legend entry), 0 for none.
    static int seriesAt(const ChartModel &chart, const QSizeF &size, const QPointF &point);

    static QColor backgroundColor() { return QColor(255, 255, 255); }
    static QColor frameColor() { return QColor(0, 0, 0); }
    static QColor shadowColor() { return QColor(128, 128, 128); }
    static constexpr double FrameWidth = 3.0;
    static constexpr double ShadowOffset = 6.0;
    // Category labels are not written smaller than this; below it they are cut instead.
    static constexpr double MinLabelPixels = 7.0;
};
