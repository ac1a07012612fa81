/*
 * Tests ChartPainter, which turns a ChartModel and a size into a Layout of bars, pie slices,
 * legend entries, category labels, ticks and areas, renders the same chart into a QImage, and maps
 * a point back to the series drawn there with seriesAt. Most tests fill a model with ten falling
 * values, render it, and read pixels at the places the layout reports, so layout and drawing must
 * agree to the pixel. Others check how labels and legend texts are sized, turned or cut, the frame
 * and shadow colours, and extreme or non-numeric values, which must render within a time limit.
 */
#include "charts/ChartLook.h"
#include "charts/ChartModel.h"
#include "charts/ChartPainter.h"

#include <QtTest>

#include <chrono>
#include <cmath>
#include <future>
#include <numbers>

using Item = ChartLook::Item;

namespace {
// Picture size for most tests; the label tests use WindowChart or their rows' own sizes.
const QSize Size(700, 450);

// Ten columns 100, 90 ... 10 with their labels, in the look every build ends with.
void fill(ChartModel &chart)
{
    // Column c holds 110 − 10c, so column 1 holds 100 and column 10 holds 10, and each label
    // repeats its value, as in "Name3 80".
    for (int c = 1; c <= ChartModel::Columns; ++c) {
        chart.setData(c, QString::number(110 - 10 * c));
        chart.setColumnLabel(c, QStringLiteral("Name%1 %2").arg(c).arg(110 - 10 * c));
    }
    chart.setRowLabel(QStringLiteral("Income on 3/14/2026 9:30:00 AM"));
    // A temporary ChartLook applies the reset settings to the model (no frame or shadow, columns
    // as series, legend shown, as the look tests expect); the model keeps them after the look is
    // gone.
    ChartLook(chart).restoreDefaults();
}

// Ten labels alike enough that their first letters name two bars each.
const QStringList SimilarNames{"Rent 4365.50",     "Freelance 3120.00", "Salary 2875.25",  "Bonus 1500.00",
                               "Dividends 980.40", "Tax Refund 760.00", "Overtime 540.75", "Sales 420.00",
                               "Tutoring 310.00",  "Others 215"};
const QSize WindowChart(467, 299); // the charts window's chart

void labelColumns(ChartModel &chart, const QStringList &labels)
{
    for (int c = 1; c <= ChartModel::Columns; ++c)
        chart.setColumnLabel(c, labels[c - 1]);
    // With rows as the series the column labels become the labels under the bars, one per column.
    chart.setDataSeriesInRow(true);
}

// The labels under the bars stand apart, below the plot and inside the backdrop, each in a box
// that holds its text at the labels' size.
void verifyLabelsApart(const ChartPainter::Layout &l)
{
    QFont font;
    // int() truncates the layout's fractional size to whole pixels, so 11.7 would measure at 11.
    font.setPixelSize(int(l.categoryFontPixels));
    const QFontMetricsF fm(font);
    for (int i = 0; i < l.categories.size(); ++i) {
        const ChartPainter::CategoryLabel &c = l.categories[i];
        // Each outline is checked through its bounding rectangle, which also covers labels drawn
        // turned.
        const QRectF bounds = c.outline().boundingRect();
        // The 0.01 slack absorbs floating-point rounding between the measured text and the
        // laid-out box.
        QVERIFY2(fm.horizontalAdvance(c.text) <= c.box.width() + 0.01 && fm.height() <= c.box.height() + 0.01,
                 qPrintable(c.text));
        QVERIFY2(l.backdrop.contains(bounds) && bounds.top() >= l.plot.bottom(), qPrintable(c.text));
        // Boxes may touch, as the lines of staggered labels do, but not overlap.
        for (int j = i + 1; j < l.categories.size(); ++j)
            QVERIFY2(c.outline().intersected(l.categories[j].outline()).boundingRect().isEmpty(),
                     qPrintable(c.text + QStringLiteral(" over ") + l.categories[j].text));
    }
}

QColor at(const QImage &image, const QPointF &p)
{
    // toPoint rounds each coordinate to the nearest integer, so a centre at (10.5, 3.2) reads
    // pixel (11, 3).
    return image.pixelColor(p.toPoint());
}

bool finite(const QRectF &r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) &&
           std::isfinite(r.height());
}

// Runs `work` on a thread of its own; a drawing that never ends stops the test program instead
// of leaving it waiting.
template <typename Work> auto withinDeadline(Work work)
{
    // std::launch::async forces a new thread; on timeout qFatal is the only way out, because the
    // future's destructor would otherwise wait for that thread to finish.
    auto done = std::async(std::launch::async, std::move(work));
    if (done.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
        qFatal("the chart was still being drawn after 30 s");
    // get() returns the work's result or rethrows any exception it threw.
    return done.get();
}
} // namespace

class TestChartPainter : public QObject
{
    Q_OBJECT

private slots:
    void barsStandInTheirSeriesColours_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("2-D bar") << int(ChartModel::Type::Bar2d);
        QTest::newRow("3-D bar") << int(ChartModel::Type::Bar3d);
        QTest::newRow("3-D step") << int(ChartModel::Type::Step3d);
    }

    // With columns as series each bar's series number picks its colour, so the pixel at the centre
    // of each front face must be that colour and seriesAt must name that series there.
    void barsStandInTheirSeriesColours()
    {
        QFETCH(int, type);
        ChartModel chart;
        fill(chart);
        chart.setType(ChartModel::Type(type));
        const QImage image = ChartPainter::render(chart, Size);
        const ChartPainter::Layout l = ChartPainter::layout(chart, QSizeF(Size));
        QCOMPARE(l.bars.size(), 10);
        for (const ChartPainter::Bar &b : l.bars) {
            QCOMPARE(at(image, b.front.center()), chart.seriesColor(b.series));
            QCOMPARE(ChartPainter::seriesAt(chart, QSizeF(Size), b.front.center()), b.series);
        }
        // Taller values stand higher; the orange series 6 is where column 6 is.
        QVERIFY(l.bars[0].front.height() > l.bars[9].front.height());
        QCOMPARE(at(image, l.bars[5].front.center()), QColor(255, 128, 0));
        if (chart.isThreeD()) {
            const ChartPainter::Bar &b = l.bars[0];
            // The average of the four top-face corners lies inside that face, which must show the
            // bar colour lightened with factor 125; rgb() leaves alpha out of the comparison.
            const QPointF topFace = (b.top[0] + b.top[1] + b.top[2] + b.top[3]) / 4;
            QCOMPARE(at(image, topFace).rgb(), b.color.lighter(125).rgb());
        }
    }

    void stepsAreContiguous()
    {
        ChartModel chart;
        fill(chart);
        chart.setType(ChartModel::Type::Step3d);
        const ChartPainter::Layout l = ChartPainter::layout(chart, QSizeF(Size));
        // Layout bars come in drawing order, so a copy sorted by column is needed before checking
        // that each step begins where the previous one ends.
        QList<ChartPainter::Bar> bars = l.bars;
        std::sort(bars.begin(), bars.end(), [](auto &a, auto &b) { return a.column < b.column; });
        for (int i = 1; i < bars.size(); ++i)
            QCOMPARE(bars[i].front.left(), bars[i - 1].front.right());
    }

    void barsAreDrawnBackToFront()
    {
        ChartModel chart;
        fill(chart);
        chart.setType(ChartModel::Type::Bar3d);
        chart.setView3d(30, 20);
        ChartPainter::Layout l = ChartPainter::layout(chart, QSizeF(Size));
        // At rotation 30 the depth offset points right and column 1 is listed first; the list
        // order is the order of drawing, back to front.
        QVERIFY(l.depth.x() > 0);
        QCOMPARE(l.bars.first().column, 1);
        // Turned so that the depth runs to the left, the right-hand bars are behind.
        chart.setView3d(300, 20);
        l = ChartPainter::layout(chart, QSizeF(Size));
        QVERIFY(l.depth.x() < 0);
        QCOMPARE(l.bars.first().column, 10);
    }

    void rotationChangesThePicture()
    {
        ChartModel chart;
        fill(chart);
        ChartLook look(chart);
        look.chooseType(Item::TreeDBar);
        const QImage before = ChartPainter::render(chart, Size);
        look.rotateRight();
        const QImage after = ChartPainter::render(chart, Size);
        // Turning right by one step must change at least one pixel.
        QVERIFY(before != after);
        // Elevation alone changes it too.
        chart.setView3d(chart.rotation(), chart.elevation() + 20);
        QVERIFY(ChartPainter::render(chart, Size) != after);
    }

    void pieHasASlicePerPositiveValue()
    {
        ChartModel chart;
        fill(chart);
        // −5, an empty text and "x" give no slice, leaving columns 1 and 5 to 10, whose values sum
        // to 100 + 60 + 50 + 40 + 30 + 20 + 10 = 310.
        chart.setData(2, QStringLiteral("-5"));
        chart.setData(3, QString());
        chart.setData(4, QStringLiteral("x"));
        ChartLook(chart).chooseType(Item::TwoDPie);
        const QImage image = ChartPainter::render(chart, Size);
        const ChartPainter::Layout l = ChartPainter::layout(chart, QSizeF(Size));
        QCOMPARE(l.slices.size(), 7);
        double total = 0;
        for (const ChartPainter::Slice &s : l.slices) {
            QVERIFY(s.column != 2 && s.column != 3 && s.column != 4);
            // Spans are negative, running clockwise under Qt's counter-clockwise angle convention,
            // so together they make −360.
            total += s.spanDegrees;
            // The sample point sits on the slice's middle angle at a quarter of the pie's width
            // from the centre, halfway out along the radius; the sine is negated because screen y
            // grows downward.
            const double mid = (s.startDegrees + s.spanDegrees / 2) * std::numbers::pi / 180;
            const QPointF p = l.pie.center() + QPointF(std::cos(mid), -std::sin(mid)) * l.pie.width() / 4;
            QCOMPARE(at(image, p), chart.seriesColor(s.series));
            QCOMPARE(ChartPainter::seriesAt(chart, QSizeF(Size), p), s.series);
        }
        QVERIFY(std::abs(total + 360) < 1e-6);
        // The first slice starts at twelve o'clock and is the largest (100 of 310).
        QCOMPARE(l.slices[0].startDegrees, 90.0);
        // The first span is −360 × 100 / 310, about −116.1 degrees.
        QVERIFY(std::abs(l.slices[0].spanDegrees + 360.0 * 100 / 310) < 1e-6);
        // A point just inside the corner of the area lies on no slice, where seriesAt returns 0.
        QCOMPARE(ChartPainter::seriesAt(chart, QSizeF(Size), l.area.topLeft() + QPointF(2, 2)), 0);
    }

    void legendFollowsTheSeries()
    {
        ChartModel chart;
        fill(chart);
        QImage image = ChartPainter::render(chart, Size);
        ChartPainter::Layout l = ChartPainter::layout(chart, QSizeF(Size));
        QCOMPARE(l.legend.size(), 10);
        for (const ChartPainter::LegendEntry &e : l.legend) {
            // Each swatch centre shows its series colour, and each entry's label is that series'
            // column label.
            QCOMPARE(at(image, e.swatch.center()), chart.seriesColor(e.series));
            QCOMPARE(e.label, chart.columnLabel(e.series));
        }
        const QPointF swatch = l.legend[0].swatch.center();
        chart.setShowLegend(false);
        image = ChartPainter::render(chart, Size);
        QVERIFY(ChartPainter::layout(chart, QSizeF(Size)).legend.isEmpty());
        // With the legend hidden the spot where the first swatch was no longer shows series 1's
        // colour.
        QVERIFY(at(image, swatch) != chart.seriesColor(1));

        // Rows as the series: one series in the first colour, named by the row label.
        chart.setShowLegend(true);
        chart.setDataSeriesInRow(true);
        // Changing colour 1 after switching to rows shows that every bar then takes the first
        // series colour.
        chart.setSeriesColor(1, QColor(10, 200, 30));
        image = ChartPainter::render(chart, Size);
        l = ChartPainter::layout(chart, QSizeF(Size));
        QCOMPARE(l.legend.size(), 1);
        QCOMPARE(l.legend[0].label, chart.rowLabel());
        for (const ChartPainter::Bar &b : l.bars)
            QCOMPARE(at(image, b.front.center()), QColor(10, 200, 30));
    }

    void legendShowsItsTextsWhole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("seriesInRow");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("smaller");
        const QSize window(467, 299); // the charts window's chart
        QTest::newRow("short names") << "Rent" << false << window << false;
        QTest::newRow("long names") << "Rent Income" << false << window << false;
        QTest::newRow("long names, printed") << "Rent Income" << false << QSize(1400, 897) << false;
        QTest::newRow("longest names")
            << "Rent Income of the Flat at the Corner of the Square" << false << window << true;
        QTest::newRow("row label") << "Rent" << true << window << false;
    }
    // Each legend text reads whole inside the picture: a name with its amount cut short would
    // name another amount. Only texts too wide for half the picture are written smaller.
    void legendShowsItsTextsWhole()
    {
        QFETCH(QString, name);
        QFETCH(bool, seriesInRow);
        QFETCH(QSize, size);
        QFETCH(bool, smaller);
        ChartModel chart;
        fill(chart);
        // Each label is the name followed by an amount with two decimals, for c = 1 "Rent
        // 4365940.95".
        for (int c = 1; c <= ChartModel::Columns; ++c)
            chart.setColumnLabel(c, QStringLiteral("%1 %2").arg(name).arg(4365941.95 - c, 0, 'f', 2));
        chart.setRowLabel(QStringLiteral("Income on 12/14/2026 10:00:00 AM"));
        chart.setDataSeriesInRow(seriesInRow);
        const ChartPainter::Layout l = ChartPainter::layout(chart, QSizeF(size));
        QVERIFY(!l.legend.isEmpty());
        QFont font;
        font.setPixelSize(int(l.legendFontPixels));
        const QFontMetricsF fm(font);
        for (const ChartPainter::LegendEntry &e : l.legend) {
            // Each text must fit its box at the legend font, stay inside the chart area and be at
            // least one line tall.
            QVERIFY2(fm.horizontalAdvance(e.label) <= e.text.width(),
                     qPrintable(QStringLiteral("%1 in %2 px").arg(e.label).arg(e.text.width())));
            QVERIFY(l.area.contains(e.text));
            QVERIFY(e.text.height() >= fm.height());
        }
        // The legend font drops below the chart's rounded font only in the "longest names" row,
        // whose texts are too wide for half the picture.
        QCOMPARE(l.legendFontPixels < std::round(l.fontPixels), smaller);
    }

    void categoryLabelsReadWhole_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("type");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("asTheChart"); // on one line, flat, in the chart's own size
        QStringList shortNames;
        for (int c = 1; c <= ChartModel::Columns; ++c)
            shortNames << QStringLiteral("%1 %2").arg(QChar(u'A' + c - 1)).arg(c);
        const int bar2d = int(ChartModel::Type::Bar2d);
        QTest::newRow("short names") << shortNames << bar2d << WindowChart << true;
        QTest::newRow("similar names") << SimilarNames << bar2d << WindowChart << false;
        QTest::newRow("similar names, 3-D bars")
            << SimilarNames << int(ChartModel::Type::Bar3d) << WindowChart << false;
        QTest::newRow("similar names, 3-D step")
            << SimilarNames << int(ChartModel::Type::Step3d) << WindowChart << false;
        QTest::newRow("similar names, chart made larger for paper")
            << SimilarNames << bar2d << QSize(1400, 897) << false;
        QTest::newRow("similar names, chart made smaller")
            << SimilarNames << bar2d << QSize(430, 275) << false;
    }
    // Rows as the series: every bar has the one colour, so only its label tells which it is. Each
    // label is drawn whole; only a label too wide for its column is written smaller or turned.
    void categoryLabelsReadWhole()
    {
        QFETCH(QStringList, labels);
        QFETCH(int, type);
        QFETCH(QSize, size);
        QFETCH(bool, asTheChart);
        ChartModel chart;
        fill(chart);
        labelColumns(chart, labels);
        chart.setType(ChartModel::Type(type));
        const ChartPainter::Layout l = ChartPainter::layout(chart, QSizeF(size));
        QCOMPARE(l.categories.size(), ChartModel::Columns);
        for (int c = 1; c <= ChartModel::Columns; ++c) {
            QCOMPARE(l.categories[c - 1].column, c);
            QCOMPARE(l.categories[c - 1].text, labels[c - 1]);
        }
        verifyLabelsApart(l);
        QVERIFY(l.categoryFontPixels >= ChartPainter::MinLabelPixels);
        // One line means every label unturned with its anchor at the first label's height;
        // staggered or turned labels fail it.
        const bool oneLine = std::all_of(l.categories.cbegin(), l.categories.cend(), [&](const auto &c) {
            return c.degrees == 0 && c.anchor.y() == l.categories[0].anchor.y();
        });
        // Only the short names keep the chart's own font on one flat line; every similar-names row
        // expects a smaller font, a turn or a second line.
        QCOMPARE(oneLine && l.categoryFontPixels == std::round(l.fontPixels), asTheChart);

        // Each label stays under its own bar.
        for (const ChartPainter::Bar &b : l.bars) {
            const ChartPainter::CategoryLabel &c = l.categories[b.column - 1];
            // Each label's anchor lies across its own bar's front face, tying the label to that
            // bar after any turn or stagger.
            QVERIFY(c.anchor.x() >= b.front.left() && c.anchor.x() <= b.front.right());
        }
    }

    void theRowLabelReadsWhole_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QSize>("size");
        const QSize smaller(400, 256);
        QTest::newRow("bars") << int(ChartModel::Type::Bar2d) << WindowChart;
        QTest::newRow("bars, chart made smaller") << int(ChartModel::Type::Bar2d) << smaller;
        QTest::newRow("pie") << int(ChartModel::Type::Pie2d) << WindowChart;
        QTest::newRow("pie, chart made smaller") << int(ChartModel::Type::Pie2d) << smaller;
    }
    // Columns as the series: the one label under the chart is the row's, with its date and time.
    void theRowLabelReadsWhole()
    {
        QFETCH(int, type);
        QFETCH(QSize, size);
        ChartModel chart;
        fill(chart);
        for (int c = 1; c <= ChartModel::Columns; ++c)
            chart.setColumnLabel(c, SimilarNames[c - 1]);
        chart.setRowLabel(QStringLiteral("Expense Transactions on 12/14/2026 10:00:00 AM"));
        chart.setType(ChartModel::Type(type));
        const ChartPainter::Layout l = ChartPainter::layout(chart, QSizeF(size));
        // With columns as series there is a single category label, the row label with its date and
        // time, which must fit inside the backdrop below the plot for bars and pie at both sizes.
        QCOMPARE(l.categories.size(), 1);
        QCOMPARE(l.categories[0].text, chart.rowLabel());
        verifyLabelsApart(l);
    }

    void categoryLabelsAreNeverCutToOneText_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QSize>("size");
        QStringList longNames;
        for (const QString &name : SimilarNames)
            longNames << QStringLiteral("Earnings of the Household Account: ") + name;
        QStringList sameNames;
        for (int c = 1; c <= ChartModel::Columns; ++c)
            sameNames << QStringLiteral("Salary from the Corner Shop %1").arg(2875.25 - c, 0, 'f', 2);
        // Columns 9 and 10 share the same blank label, so they may also share a text after
        // cutting.
        sameNames[8] = sameNames[9] = QStringLiteral(" "); // columns past the report's end
        QTest::newRow("long names alike at first") << longNames << WindowChart;
        QTest::newRow("one name, amounts alike, small chart") << sameNames << QSize(340, 220);
        QTest::newRow("similar names, small chart") << SimilarNames << QSize(160, 200);
    }
    // Where no size or turn lets the labels fit, they are cut, yet each keeps what tells it from
    // every other label: two bars never read alike.
    void categoryLabelsAreNeverCutToOneText()
    {
        QFETCH(QStringList, labels);
        QFETCH(QSize, size);
        ChartModel chart;
        fill(chart);
        labelColumns(chart, labels);
        const ChartPainter::Layout l = ChartPainter::layout(chart, QSizeF(size));
        QCOMPARE(l.categories.size(), ChartModel::Columns);
        // U+2026 is the horizontal ellipsis that ends every cut label.
        const QChar ellipsis(0x2026);
        int cut = 0;
        for (int i = 0; i < ChartModel::Columns; ++i) {
            const QString &text = l.categories[i].text;
            if (text != labels[i]) {
                ++cut;
                // A cut text is a prefix of its label followed by the ellipsis, for instance
                // "Earnings of the Household Account: Re…" from the Rent label.
                QVERIFY2(text.endsWith(ellipsis) && labels[i].startsWith(text.chopped(1)), qPrintable(text));
            }
            for (int j = 0; j < i; ++j)
                QCOMPARE(text == l.categories[j].text, labels[i] == labels[j]);
        }
        QVERIFY(cut > 0);
        // Cutting only happens once the label font has shrunk to its minimum.
        QCOMPARE(l.categoryFontPixels, ChartPainter::MinLabelPixels);
    }

    void frameAndShadow_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("shadow");
        QTest::newRow("neither") << 0 << 0;
        QTest::newRow("frame") << 4 << 0;
        QTest::newRow("shadow") << 0 << 1;
        QTest::newRow("both") << 4 << 1;
    }

    void frameAndShadow()
    {
        QFETCH(int, frame);
        QFETCH(int, shadow);
        ChartModel chart;
        fill(chart);
        chart.setFrameStyle(frame);
        chart.setShadowStyle(shadow);
        const QImage image = ChartPainter::render(chart, Size);
        const QRectF b = ChartPainter::layout(chart, QSizeF(Size)).backdrop;
        // One pixel inside the backdrop's left edge lies on the frame when one is drawn, and half
        // a shadow offset beyond its right edge lies in the shadow.
        const QPointF onFrame(b.left() + 1, b.center().y());
        const QPointF inShadow(b.right() + ChartPainter::ShadowOffset / 2, b.center().y());
        QCOMPARE(at(image, onFrame), frame ? ChartPainter::frameColor() : ChartPainter::backgroundColor());
        QCOMPARE(at(image, inShadow), shadow ? ChartPainter::shadowColor() : ChartPainter::backgroundColor());
    }

    void anyAmountDrawsInBoundedTime_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("bars");
        // 1.79e308 is just under the largest double, so a range or sum built from it can overflow
        // to infinity.
        QTest::newRow("largest double") << QStringList{"1.79e308", "5"} << 2;
        QTest::newRow("just above 1.5e308") << QStringList{"1.6e308"} << 1;
        QTest::newRow("1e308") << QStringList{"1e308", "1"} << 2;
        QTest::newRow("largest negative") << QStringList{"-1.79e308", "-2"} << 2;
        QTest::newRow("both ends") << QStringList{"1.79e308", "-1.79e308", "0"} << 3;
        QTest::newRow("mixed signs near the ends") << QStringList{"0.9e308", "-0.9e308", "12.5"} << 3;
        QTest::newRow("smallest denormal") << QStringList{"4.9e-324"} << 1;
        QTest::newRow("denormals of both signs") << QStringList{"1e-310", "-3e-320", "5e-324"} << 3;
        // 1e309 and −1e400 do not fit a double, so only 7 gives a bar.
        QTest::newRow("beyond a double") << QStringList{"1e309", "-1e400", "7"} << 1;
        // NaN and both infinities give no bar, leaving 3 alone.
        QTest::newRow("not a number") << QStringList{"nan", "inf", "-inf", "NaN", "3"} << 1;
    }

    void anyAmountDrawsInBoundedTime()
    {
        QFETCH(QStringList, values);
        QFETCH(int, bars);
        ChartModel chart;
        fill(chart);
        for (int c = 1; c <= ChartModel::Columns; ++c)
            chart.setData(c, c <= values.size() ? values[c - 1] : QString());
        for (const ChartModel::Type type : {ChartModel::Type::Bar2d, ChartModel::Type::Bar3d,
                                            ChartModel::Type::Step3d, ChartModel::Type::Pie2d}) {
            chart.setType(type);
            // The lambda captures chart by copy, so the worker thread draws from its own model
            // while this thread waits.
            const QImage image = withinDeadline([chart] { return ChartPainter::render(chart, Size); });
            QCOMPARE(image.size(), Size);
            const ChartPainter::Layout l =
                withinDeadline([chart] { return ChartPainter::layout(chart, QSizeF(Size)); });
            withinDeadline(
                [chart] { return ChartPainter::seriesAt(chart, QSizeF(Size), QPointF(300, 200)); });
            if (type == ChartModel::Type::Pie2d) {
                double total = 0;
                for (const ChartPainter::Slice &s : l.slices)
                    total += s.spanDegrees;
                // An empty pie is allowed, as when every value is negative; otherwise the spans
                // must still close the circle.
                QVERIFY2(l.slices.isEmpty() || std::abs(total + 360) < 1e-6,
                         qPrintable(QString::number(total)));
                continue;
            }
            QCOMPARE(l.bars.size(), bars);
            QVERIFY(l.ticks.size() >= 2);
            QVERIFY(std::isfinite(l.axisMin) && std::isfinite(l.axisMax) && l.axisMin < l.axisMax);
            for (const ChartPainter::Bar &b : l.bars) {
                QVERIFY(finite(b.front));
                // Every bar stays inside the plot, the largest reaching its edge.
                QVERIFY(b.front.top() >= l.plot.top() - 0.5 && b.front.bottom() <= l.plot.bottom() + 0.5);
            }
        }
    }

    void aValueThatIsNoNumberHasNoBar()
    {
        ChartModel chart;
        fill(chart);
        chart.setData(4, QStringLiteral("n/a"));
        chart.setData(5, QString());
        const ChartPainter::Layout l = ChartPainter::layout(chart, QSizeF(Size));
        // "n/a" and the empty text give no bar, leaving eight of the ten columns.
        QCOMPARE(l.bars.size(), 8);
        for (const ChartPainter::Bar &b : l.bars)
            QVERIFY(b.column != 4 && b.column != 5);
        // Any size draws, even one too small for the plot.
        QCOMPARE(ChartPainter::render(chart, QSize(3, 3)).size(), QSize(3, 3));
    }
};

QTEST_MAIN(TestChartPainter)
#include "test_chart_painter.moc"
