#include "charts/ChartPainter.h"

#include "charts/ChartModel.h"
#include "records/AmountText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {
constexpr double Margin = 8.0;

QFont chartFont(double pixels)
{
    QFont font;
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    return font;
}

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// More ticks than any readable scale has: the tick walks end after this many whatever the values.
constexpr int MaxTicks = 100;

// A readable scale: steps of 1, 2 or 5 times a power of ten, taking in 0 and every value. False
// when no such scale exists in doubles: a range past the largest double, or one so small that a
// fifth of it is no longer a number.
bool niceAxis(double lo, double hi, ChartPainter::Layout &out)
{
    if (hi - lo <= 0) hi = lo + 1;
    const double rough = (hi - lo) / 5.0;
    if (!std::isfinite(rough) || !(rough > 0)) return false;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    if (!std::isfinite(magnitude) || !(magnitude > 0)) return false;
    double step = magnitude;
    for (double f : {1.0, 2.0, 5.0, 10.0}) {
        step = f * magnitude;
        if (step >= rough) break;
    }
    double min = std::floor(lo / step) * step;
    double max = std::ceil(hi / step) * step;
    if (max <= min) max = min + step;
    const double count = std::round((max - min) / step);
    if (!std::isfinite(step) || !std::isfinite(min) || !std::isfinite(max) || !std::isfinite(max - min) ||
        !(count >= 1) || count > MaxTicks)
        return false;
    out.axisStep = step;
    out.axisMin = min;
    out.axisMax = max;
    out.ticks.clear();
    for (int i = 0; i <= int(count); ++i)
        out.ticks << min + i * step;
    return true;
}

void chooseAxis(const ChartModel &chart, ChartPainter::Layout &out)
{
    double lo = 0, hi = 0;
    for (int c = 1; c <= ChartModel::Columns; ++c)
        if (const auto v = chart.value(c)) {
            lo = std::min(lo, *v);
            hi = std::max(hi, *v);
        }
    if (niceAxis(lo, hi, out)) return;
    // A plain axis from the lowest value to the highest, marked at its ends and at 0.
    out.axisMin = lo;
    out.axisMax = hi;
    out.axisStep = 0;
    out.ticks = {lo};
    if (lo < 0 && hi > 0) out.ticks << 0.0;
    out.ticks << hi;
}

// Where a value stands between the axis ends, 0 to 1. The span of a plain axis can lie beyond
// the largest double, so it is measured in halves.
double axisFraction(const ChartPainter::Layout &l, double v)
{
    const double span = l.axisMax - l.axisMin;
    if (std::isfinite(span)) return span > 0 ? (v - l.axisMin) / span : 0.0;
    return (v / 2 - l.axisMin / 2) / (l.axisMax / 2 - l.axisMin / 2);
}

double yOf(const ChartPainter::Layout &l, double v)
{
    return l.plot.bottom() - axisFraction(l, v) * l.plot.height();
}

// The largest whole size from the chart's own down to `least` at which `fits` holds; `least`
// where none does.
template <class Fits> double largestFitting(double chartPixels, double least, Fits &&fits)
{
    double pixels = std::lround(chartPixels);
    while (pixels > least && !fits(pixels))
        --pixels;
    return pixels;
}

// The widest legend text in a font of `pixels`.
double widestLegendText(const ChartModel &chart, double pixels)
{
    const QFontMetricsF fm(chartFont(pixels));
    double width = 0;
    for (int s = 1; s <= chart.seriesCount(); ++s)
        width = std::max(width, fm.horizontalAdvance(chart.legendText(s)));
    return width;
}

void layoutLegend(const ChartModel &chart, ChartPainter::Layout &l, QRectF &rest)
{
    if (!chart.showLegend()) return;
    // The legend takes what its texts need, up to half the picture. Texts wider still are
    // written smaller, never cut: "Rent 43659" short of its last digits names another amount.
    const double room = rest.width() * 0.5;
    const auto needs = [&](double pixels) {
        const double height = QFontMetricsF(chartFont(pixels)).height();
        return height * 0.8 + 6 + widestLegendText(chart, pixels) + 8;
    };
    const double pixels = largestFitting(l.fontPixels, 1, [&](double p) { return needs(p) <= room; });
    l.legendFontPixels = pixels;
    const QFontMetricsF fm(chartFont(pixels));
    const double line = fm.height() + 4;
    const double swatch = fm.height() * 0.8;
    const int count = chart.seriesCount();
    const double width = std::min(room, needs(pixels));
    const double height = line * count;
    const double left = rest.right() - width;
    double top = rest.center().y() - height / 2;
    top = std::max(top, rest.top());
    for (int s = 1; s <= count; ++s) {
        ChartPainter::LegendEntry e;
        e.series = s;
        e.label = chart.legendText(s);
        const double y = top + (s - 1) * line;
        e.swatch = QRectF(left, y + (line - swatch) / 2, swatch, swatch);
        e.text = QRectF(left + swatch + 6, y, width - swatch - 6, line);
        l.legend << e;
    }
    rest.setRight(left - Margin);
}

// How the category labels stand under their columns; at each size they are tried in this order.
enum class Arrangement
{
    Flat,      // on one line, each within its column
    Staggered, // on two lines, neighbours on different lines: each may take two columns
    Slanted,   // turned 45 degrees, reading up to its column
    Upright,   // turned 90 degrees, reading up to its column
};

constexpr double LabelGap = 3.0;     // between the plot and the labels, and below them
constexpr double LabelSpacing = 2.0; // at least this between neighbouring labels
// Turned labels may take up to half the plot's height, the bars keep the rest; flat ones always
// have their line.
constexpr double LabelBandShare = 0.5;

// Cuts each label that is wider than `room`, yet never two different labels to the same text:
// "Salary 2875" and "Sales 420" both cut to "S…" would name one bar twice. Each keeps the leading
// characters that tell it from every other label, even where that takes more than the room.
QStringList shortenApart(const QStringList &labels, const QFontMetricsF &fm, double room)
{
    const QString ellipsis(QChar(0x2026));
    QStringList out;
    for (const QString &label : labels) {
        if (fm.horizontalAdvance(label) <= room) {
            out << label;
            continue;
        }
        qsizetype telling = 1;
        for (const QString &other : labels) {
            if (other == label) continue;
            qsizetype same = 0;
            while (same < label.size() && same < other.size() && label[same] == other[same])
                ++same;
            telling = std::max(telling, same + 1);
        }
        qsizetype keep = label.size();
        while (keep > 0 && fm.horizontalAdvance(label.left(keep) + ellipsis) > room)
            --keep;
        keep = std::max(keep, telling);
        out << (keep >= label.size() ? label : label.left(keep) + ellipsis);
    }
    return out;
}

// The labels under columns of width `slot` from `left`, their band starting at 0.
QList<ChartPainter::CategoryLabel> placeLabels(const QStringList &texts, const QList<int> &columns,
                                               Arrangement a, const QFontMetricsF &fm, double left,
                                               double slot)
{
    const double h = fm.height();
    QList<ChartPainter::CategoryLabel> out;
    for (int i = 0; i < texts.size(); ++i) {
        ChartPainter::CategoryLabel c;
        c.column = columns[i];
        c.text = texts[i];
        const double w = fm.horizontalAdvance(c.text);
        const double x = left + (i + 0.5) * slot;
        if (a == Arrangement::Flat || a == Arrangement::Staggered) {
            c.anchor = QPointF(x, a == Arrangement::Staggered ? (i % 2) * h : 0.0);
            c.box = QRectF(-w / 2, 0, w, h);
            c.alignment = Qt::AlignHCenter | Qt::AlignTop;
        } else {
            // The text ends at its column, so that each label points at its bar.
            c.degrees = a == Arrangement::Slanted ? -45.0 : -90.0;
            c.box = QRectF(-w, -h / 2, w, h);
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            c.anchor = QPointF(x, 0);
            c.anchor.ry() -= c.outline().boundingRect().top();
        }
        out << c;
    }
    return out;
}

// Whether no label comes nearer its neighbours than the spacing.
bool labelsApart(const QList<ChartPainter::CategoryLabel> &labels, Arrangement a, const QFontMetricsF &fm,
                 double slot)
{
    switch (a) {
    case Arrangement::Flat:
    case Arrangement::Staggered: {
        const int next = a == Arrangement::Flat ? 1 : 2;
        for (int i = 0; i + next < labels.size(); ++i)
            if ((labels[i].box.width() + labels[i + next].box.width()) / 2 + LabelSpacing > next * slot)
                return false;
        return true;
    }
    case Arrangement::Slanted:
        return fm.height() + LabelSpacing <= slot * std::sin(radians(45));
    case Arrangement::Upright:
        return fm.height() + LabelSpacing <= slot;
    }
    return false;
}

// Lays the category labels out under `plot`, whose bottom is raised by the room they take and
// whose left moves right where slanted labels need room. Each label is drawn whole, in the
// largest size with the least turn that fits; only where none fits are the labels cut, at the
// smallest size, and then never to one text.
void layoutCategories(const ChartModel &chart, ChartPainter::Layout &l, QRectF &plot)
{
    QStringList labels;
    QList<int> columns;
    if (chart.dataSeriesInRow()) {
        for (int c = 1; c <= ChartModel::Columns; ++c) {
            labels << chart.columnLabel(c);
            columns << c;
        }
    } else {
        labels << chart.rowLabel();
        columns << 0;
    }
    const int count = int(labels.size());
    const double xmin = l.backdrop.left() + Margin / 2;
    const double xmax = l.backdrop.right() - Margin / 2;
    const double bottom = plot.bottom();
    const QFontMetricsF chartFm(chartFont(l.fontPixels));
    const double flatBand = chartFm.height() + 2 * LabelGap;
    const double maxBand = std::max(flatBand, (plot.height() - flatBand) * LabelBandShare);
    // Turned and staggered labels start below the lowest value of the axis.
    const double belowAxis = std::max(LabelGap, chartFm.height() / 2 + 1);
    const auto topOf = [&](Arrangement a) { return a == Arrangement::Flat ? LabelGap : belowAxis; };
    const QList<Arrangement> arrangements =
        count > 1 ? QList<Arrangement>{Arrangement::Flat, Arrangement::Staggered, Arrangement::Slanted,
                                       Arrangement::Upright}
                  : QList<Arrangement>{Arrangement::Flat};

    const auto settle = [&](QList<ChartPainter::CategoryLabel> placed, Arrangement a, double pixels,
                            double left) {
        const double top = topOf(a);
        double depth = 0;
        for (const ChartPainter::CategoryLabel &c : placed)
            depth = std::max(depth, c.outline().boundingRect().bottom());
        plot.setLeft(left);
        plot.setBottom(bottom - top - depth - LabelGap);
        for (ChartPainter::CategoryLabel &c : placed)
            c.anchor.ry() += plot.bottom() + top;
        l.categories = placed;
        l.categoryFontPixels = pixels;
    };

    for (double pixels = std::lround(l.fontPixels); pixels >= ChartPainter::MinLabelPixels; --pixels) {
        const QFontMetricsF fm(chartFont(pixels));
        for (const Arrangement a : arrangements) {
            double left = plot.left();
            QList<ChartPainter::CategoryLabel> placed;
            QRectF bounds;
            for (int tries = 0; tries < 5; ++tries) {
                placed = placeLabels(labels, columns, a, fm, left, (plot.right() - left) / count);
                bounds = QRectF();
                for (const ChartPainter::CategoryLabel &c : std::as_const(placed))
                    bounds |= c.outline().boundingRect();
                // Only slanted labels reach left of their column far enough to move the plot.
                if (a != Arrangement::Slanted || bounds.left() >= xmin - 0.01) break;
                left += xmin - bounds.left();
            }
            const double top = topOf(a);
            if (bounds.left() < xmin - 0.01 || bounds.right() > xmax + 0.01 ||
                top + bounds.bottom() + LabelGap > maxBand ||
                !labelsApart(placed, a, fm, (plot.right() - left) / count) || plot.right() - left < count)
                continue;
            settle(placed, a, pixels, left);
            return;
        }
    }

    // Nothing fits whole: the smallest size, upright under columns or flat for the row, cut apart.
    const QFontMetricsF fm(chartFont(ChartPainter::MinLabelPixels));
    const Arrangement a = count > 1 ? Arrangement::Upright : Arrangement::Flat;
    const double cx = plot.center().x();
    const double room = count > 1 ? maxBand - belowAxis - LabelGap : 2 * std::min(cx - xmin, xmax - cx);
    settle(placeLabels(shortenApart(labels, fm, room), columns, a, fm, plot.left(), plot.width() / count), a,
           ChartPainter::MinLabelPixels, plot.left());
}

void layoutPie(const ChartModel &chart, ChartPainter::Layout &l)
{
    const QFontMetricsF fm(chartFont(l.fontPixels));
    QRectF room = l.backdrop.adjusted(Margin, Margin, -Margin, -Margin - fm.height() - 4);
    const double side = std::max(0.0, std::min(room.width(), room.height()));
    l.pie = QRectF(room.center().x() - side / 2, room.center().y() - side / 2, side, side);
    l.plot = room;
    // The row label under the pie, smaller where it needs it; cut only below the smallest size.
    const QRectF below(l.backdrop.left() + Margin / 2, l.pie.bottom() + 4, l.backdrop.width() - Margin, 0);
    const double pixels = largestFitting(l.fontPixels, ChartPainter::MinLabelPixels, [&](double p) {
        return QFontMetricsF(chartFont(p)).horizontalAdvance(chart.rowLabel()) <= below.width();
    });
    const QFontMetricsF labelFm(chartFont(pixels));
    ChartPainter::CategoryLabel label;
    label.text = shortenApart({chart.rowLabel()}, labelFm, below.width()).constFirst();
    const double w = labelFm.horizontalAdvance(label.text);
    label.anchor = QPointF(below.center().x(), below.top());
    label.box = QRectF(-w / 2, 0, w, labelFm.height());
    label.alignment = Qt::AlignHCenter | Qt::AlignTop;
    l.categories = {label};
    l.categoryFontPixels = pixels;
    // Shares of the largest value: a sum of the values themselves can pass the largest double.
    double largest = 0;
    for (int c = 1; c <= ChartModel::Columns; ++c)
        if (const auto v = chart.value(c); v && *v > largest) largest = *v;
    if (largest <= 0) return;
    double total = 0;
    for (int c = 1; c <= ChartModel::Columns; ++c)
        if (const auto v = chart.value(c); v && *v > 0) total += *v / largest;
    double start = 90.0; // twelve o'clock, then clockwise
    for (int c = 1; c <= ChartModel::Columns; ++c) {
        const auto v = chart.value(c);
        if (!v || *v <= 0) continue;
        ChartPainter::Slice s;
        s.column = c;
        s.series = chart.dataSeriesInRow() ? 1 : c;
        s.color = chart.seriesColor(s.series);
        s.startDegrees = start;
        s.spanDegrees = -360.0 * (*v / largest) / total;
        start += s.spanDegrees;
        l.slices << s;
    }
}

void layoutBars(const ChartModel &chart, ChartPainter::Layout &l)
{
    chooseAxis(chart, l);
    const QFontMetricsF fm(chartFont(l.fontPixels));
    double labelWidth = 0;
    for (const double t : std::as_const(l.ticks))
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(AmountText::fromDouble(t)));
    // The depth of 3-D charts is taken from the plot above one line of labels, whatever
    // room the labels then take.
    QRectF plot = l.backdrop.adjusted(Margin + labelWidth + 6, Margin + fm.height() / 2, -Margin,
                                      -Margin - fm.height() - 6);
    const bool threeD = chart.isThreeD();
    if (threeD) {
        const double depth = 0.12 * std::max(0.0, std::min(plot.width(), plot.height()));
        const double r = radians(chart.rotation());
        const double e = radians(std::abs(chart.elevation()));
        l.depth = QPointF(depth * std::sin(r), -depth * (0.25 + 0.75 * std::sin(e)));
        if (l.depth.x() > 0)
            plot.setRight(plot.right() - l.depth.x());
        else
            plot.setLeft(plot.left() - l.depth.x());
        plot.setTop(plot.top() - l.depth.y());
    }
    plot.setBottom(l.backdrop.bottom() - Margin);
    layoutCategories(chart, l, plot);
    if (plot.width() < 1 || plot.height() < 1)
        plot.setSize(QSizeF(std::max(plot.width(), 1.0), std::max(plot.height(), 1.0)));
    l.plot = plot;

    const double slot = plot.width() / ChartModel::Columns;
    const bool step = chart.type() == ChartModel::Type::Step3d;
    const double width = step ? slot : slot * (threeD ? 0.6 : 0.7);
    QList<ChartPainter::Bar> bars;
    for (int c = 1; c <= ChartModel::Columns; ++c) {
        const auto v = chart.value(c);
        if (!v) continue;
        ChartPainter::Bar b;
        b.column = c;
        b.series = chart.dataSeriesInRow() ? 1 : c;
        b.color = chart.seriesColor(b.series);
        const double left = plot.left() + (c - 1) * slot + (slot - width) / 2;
        const double top = yOf(l, std::max(*v, 0.0));
        const double bottom = yOf(l, std::min(*v, 0.0));
        b.front = QRectF(left, top, width, bottom - top);
        if (threeD) {
            const QPointF d = l.depth;
            const QRectF f = b.front;
            b.top = QPolygonF({f.topLeft(), f.topRight(), f.topRight() + d, f.topLeft() + d});
            if (d.x() >= 0)
                b.side = QPolygonF({f.topRight(), f.topRight() + d, f.bottomRight() + d, f.bottomRight()});
            else
                b.side = QPolygonF({f.topLeft(), f.topLeft() + d, f.bottomLeft() + d, f.bottomLeft()});
        }
        bars << b;
    }
    // Back to front: a bar's side face lies behind the front of its neighbour on that side.
    if (threeD && l.depth.x() < 0) std::reverse(bars.begin(), bars.end());
    l.bars = bars;
}

void drawBarsChart(QPainter &p, const ChartPainter::Layout &l)
{
    const QFont font = chartFont(l.fontPixels);
    p.setFont(font);
    const QFontMetricsF fm(font);
    const QPointF d = l.depth;
    const QRectF &plot = l.plot;
    // The back wall and floor of 3-D charts; the gridlines lie on the back wall.
    if (!d.isNull()) {
        p.setPen(QPen(QColor(160, 160, 160), 1));
        p.setBrush(QColor(235, 235, 235));
        p.drawPolygon(QPolygonF(
            {plot.topLeft() + d, plot.topRight() + d, plot.bottomRight() + d, plot.bottomLeft() + d}));
        p.setBrush(QColor(215, 215, 215));
        p.drawPolygon(QPolygonF(
            {plot.bottomLeft(), plot.bottomRight(), plot.bottomRight() + d, plot.bottomLeft() + d}));
    }
    p.setPen(QPen(QColor(200, 200, 200), 1));
    for (const double t : l.ticks) {
        const double y = yOf(l, t);
        p.drawLine(QPointF(plot.left(), y) + d, QPointF(plot.right(), y) + d);
        p.setPen(Qt::black);
        p.drawText(
            QRectF(l.backdrop.left(), y - fm.height() / 2, plot.left() - l.backdrop.left() - 4, fm.height()),
            Qt::AlignRight | Qt::AlignVCenter, AmountText::fromDouble(t));
        p.setPen(QPen(QColor(200, 200, 200), 1));
    }
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(plot.topLeft(), plot.bottomLeft());
    const double zero = yOf(l, 0);
    p.drawLine(QPointF(plot.left(), zero), QPointF(plot.right(), zero));

    // Outlines are as wide as a pixel of the window, so that the chart keeps its weight when it
    // is drawn smaller for the print preview or larger for the printer.
    for (const ChartPainter::Bar &b : l.bars) {
        p.setPen(QPen(b.color.darker(160), 1));
        if (!b.top.isEmpty()) {
            p.setBrush(b.color.darker(130));
            p.drawPolygon(b.side);
            p.setBrush(b.color.lighter(125));
            p.drawPolygon(b.top);
        }
        p.setBrush(b.color);
        p.drawRect(b.front);
    }
}

void drawPie(QPainter &p, const ChartPainter::Layout &l)
{
    p.setPen(QPen(Qt::white, 1));
    for (const ChartPainter::Slice &s : l.slices) {
        p.setBrush(s.color);
        p.drawPie(l.pie, int(std::lround(s.startDegrees * 16)), int(std::lround(s.spanDegrees * 16)));
    }
}

void drawCategories(QPainter &p, const ChartPainter::Layout &l)
{
    p.setPen(Qt::black);
    p.setFont(chartFont(l.categoryFontPixels));
    for (const ChartPainter::CategoryLabel &c : l.categories) {
        p.save();
        p.translate(c.anchor);
        p.rotate(c.degrees);
        p.drawText(c.box, c.alignment, c.text);
        p.restore();
    }
}

bool onSlice(const ChartPainter::Layout &l, const ChartPainter::Slice &s, const QPointF &point)
{
    const QPointF c = l.pie.center();
    const double dx = point.x() - c.x();
    const double dy = c.y() - point.y();
    if (std::hypot(dx, dy) > l.pie.width() / 2) return false;
    double angle = std::atan2(dy, dx) * 180.0 / std::numbers::pi; // counter-clockwise
    // Slices run clockwise: from start down to start + span.
    const double end = s.startDegrees + s.spanDegrees;
    while (angle > s.startDegrees)
        angle -= 360.0;
    while (angle <= s.startDegrees - 360.0)
        angle += 360.0;
    return angle >= end;
}
} // namespace

QPolygonF ChartPainter::CategoryLabel::outline() const
{
    QTransform turn;
    turn.translate(anchor.x(), anchor.y());
    turn.rotate(degrees);
    return turn.map(QPolygonF(box));
}

ChartPainter::Layout ChartPainter::layout(const ChartModel &chart, const QSizeF &size)
{
    Layout l;
    l.area = QRectF(QPointF(0, 0), size);
    l.fontPixels = std::clamp(size.height() / 32.0, 9.0, 14.0);
    QRectF rest = l.area.adjusted(Margin, Margin, -Margin, -Margin);
    layoutLegend(chart, l, rest);
    // Room for the drop shadow beside and below the backdrop.
    l.backdrop = rest.adjusted(0, 0, -ShadowOffset, -ShadowOffset);
    if (chart.type() == ChartModel::Type::Pie2d)
        layoutPie(chart, l);
    else
        layoutBars(chart, l);
    return l;
}

void ChartPainter::paint(QPainter &painter, const QRectF &area, const ChartModel &chart)
{
    const Layout l = layout(chart, area.size());
    painter.save();
    painter.translate(area.topLeft());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(l.area, backgroundColor());
    if (chart.shadowStyle() == 1)
        painter.fillRect(l.backdrop.translated(ShadowOffset, ShadowOffset), shadowColor());
    painter.fillRect(l.backdrop, backgroundColor());
    if (chart.type() == ChartModel::Type::Pie2d)
        drawPie(painter, l);
    else
        drawBarsChart(painter, l);
    drawCategories(painter, l);
    if (chart.frameStyle() == 4) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(frameColor(), FrameWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(
            l.backdrop.adjusted(FrameWidth / 2, FrameWidth / 2, -FrameWidth / 2, -FrameWidth / 2));
        painter.setRenderHint(QPainter::Antialiasing, true);
    }
    if (!l.legend.isEmpty()) {
        painter.setFont(chartFont(l.legendFontPixels));
        for (const LegendEntry &e : l.legend) {
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(chart.seriesColor(e.series));
            painter.drawRect(e.swatch);
            painter.drawText(e.text, Qt::AlignLeft | Qt::AlignVCenter, e.label);
        }
    }
    painter.restore();
}

QImage ChartPainter::render(const ChartModel &chart, const QSize &size)
{
    return render(chart, QSizeF(size), size);
}

QImage ChartPainter::render(const ChartModel &chart, const QSizeF &layoutSize, const QSize &imageSize)
{
    QImage image(imageSize.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(backgroundColor());
    if (layoutSize.width() <= 0 || layoutSize.height() <= 0) return image;
    QPainter p(&image);
    p.scale(image.width() / layoutSize.width(), image.height() / layoutSize.height());
    paint(p, QRectF(QPointF(0, 0), layoutSize), chart);
    return image;
}

int ChartPainter::seriesAt(const ChartModel &chart, const QSizeF &size, const QPointF &point)
{
    const Layout l = layout(chart, size);
    for (const LegendEntry &e : l.legend)
        if (e.swatch.united(e.text).contains(point)) return e.series;
    for (auto it = l.bars.crbegin(); it != l.bars.crend(); ++it) {
        if (it->front.contains(point)) return it->series;
        if (!it->top.isEmpty() &&
            (it->top.containsPoint(point, Qt::OddEvenFill) || it->side.containsPoint(point, Qt::OddEvenFill)))
            return it->series;
    }
    for (const Slice &s : l.slices)
        if (onSlice(l, s, point)) return s.series;
    return 0;
}
