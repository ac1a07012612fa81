/*
 * Tests ChartPreview, a print preview that places a page and a chart on it, both scaled by a zoom
 * percentage. The chart's height and width are qint32 variables of the caller that the size bars
 * write back to, and the chart's place is kept on paper, so a drag at one zoom reads back scaled
 * at another. After reload() the zoom is 25 %, the page sits at Strip across and the pan bars keep
 * their values; drags, double-clicks, size bars and pan bars are then checked against traced
 * numbers.
 */
#include "charts/ChartPreview.h"

#include <QtTest>

namespace {
// The x at which the page is placed after a reload, passed to every preview.
constexpr int Strip = 1020;
}

class TestChartPreview : public QObject
{
    Q_OBJECT

private slots:
    void pageAndChartFollowTheZoom_data()
    {
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<QSizeF>("chart");
        QTest::addColumn<QString>("label");
        // Page and chart scale together: at 100 % the page is 12000 by 17000 and the 6000 by 4000
        // chart keeps its size, at 25 % both are a quarter of that; "Default" lays out as
        // portrait, orientation code 1.
        QTest::newRow("portrait 25") << "Portrait" << 25 << QSizeF(3000, 4250) << QSizeF(1500, 1000) << "25%";
        QTest::newRow("portrait 50") << "Portrait" << 50 << QSizeF(6000, 8500) << QSizeF(3000, 2000) << "50%";
        QTest::newRow("portrait 100")
            << "Default" << 100 << QSizeF(12000, 17000) << QSizeF(6000, 4000) << "100%";
        QTest::newRow("landscape 25")
            << "Landscape" << 25 << QSizeF(4250, 3000) << QSizeF(1500, 1000) << "25%";
        QTest::newRow("landscape 100")
            << "Landscape" << 100 << QSizeF(17000, 12000) << QSizeF(6000, 4000) << "100%";
    }

    void pageAndChartFollowTheZoom()
    {
        QFETCH(QString, orientation);
        QFETCH(int, zoom);
        QFETCH(QSizeF, page);
        QFETCH(QSizeF, chart);
        QFETCH(QString, label);
        qint32 chht = 4000, chwd = 6000;
        ChartPreview preview(chht, chwd, Strip);
        preview.reload();
        preview.applyPageOrientation(orientation);
        preview.setZoom(zoom);
        QCOMPARE(preview.page(), page);
        QCOMPARE(preview.chartSize(), chart);
        QCOMPARE(preview.zoomLabel(), label);
        QCOMPARE(preview.orientcode(), orientation == "Landscape" ? 2 : 1);
        // Never dragged: the chart sits at the page's corner at every zoom.
        QCOMPARE(preview.chartPlace(), QPointF(0, 0));
    }

    void draggedChartKeepsItsPlaceOnPaper()
    {
        qint32 chht = 4000, chwd = 6000;
        ChartPreview preview(chht, chwd, Strip);
        preview.reload();
        QCOMPARE(preview.pagePlace(), QPointF(Strip, 0));
        preview.mouseDown(QPointF(100, 50));
        preview.mouseMove(QPointF(400, 250));
        preview.mouseUp(QPointF(100, 50)); // the picture moved along: the pointer is where it was
        // The chart moved by the drag's offset, (400, 250) − (100, 50) = (300, 200), at zoom 25 %.
        QCOMPARE(preview.chartPlace(), QPointF(300, 200));
        QCOMPARE(preview.chleft(), 300);
        QCOMPARE(preview.chzoom(), 0.25);
        preview.setZoom(100);
        // Four times the 25 % place: (300, 200) × 4 = (1200, 800).
        QCOMPARE(preview.chartPlace(), QPointF(1200, 800));
        QCOMPARE(preview.printPlace(), QPointF(1200, 800));

        // Dragged at 50 %, printed, reloaded: the place on paper stays, read at 25 % as well.
        preview.setZoom(50);
        preview.mouseDown(QPointF(0, 0));
        preview.mouseUp(QPointF(400, 0));
        // At 50 % the place (600, 400) plus the drag's 400 gives (1000, 400), which is (2000, 800)
        // on paper.
        QCOMPARE(preview.chartPlace(), QPointF(1000, 400));
        preview.setZoom(100);
        QCOMPARE(preview.printPlace(), QPointF(2000, 800));
        preview.reload();
        QCOMPARE(preview.zoom(), 25);
        // The reload returns to 25 %, where (2000, 800) on paper reads as (500, 200).
        QCOMPARE(preview.chartPlace(), QPointF(500, 200));
        preview.setZoom(100);
        QCOMPARE(preview.chartPlace(), QPointF(2000, 800));

        // A double-click puts it near the corner until the next zoom change.
        preview.doubleClick();
        QCOMPARE(preview.chartPlace(), QPointF(120, 120));
        preview.setZoom(50);
        QCOMPARE(preview.chartPlace(), QPointF(1000, 400));
    }

    void sizeBarsScaleTheChart()
    {
        qint32 chht = 4000, chwd = 6000;
        ChartPreview preview(chht, chwd, Strip);
        preview.reload();
        // picht is the chart height at the current zoom, 4000 × 0.25 = 1000.
        QCOMPARE(preview.picht(), 1000);
        preview.setSizeBar(0, 50);
        // Bar 0 at 50 gives 0.5 × 1000 / 0.25 = 2000, and the caller's height becomes 2000 / 0.25
        // = 8000.
        QCOMPARE(preview.chartSize().height(), 2000.0);
        QCOMPARE(chht, 8000);
        preview.setSizeBar(0, 25);
        QCOMPARE(chht, 4000);
        preview.setSizeBar(1, 10);
        // Width bar at 10: 0.1 × 1500 / 0.25 = 600, written back as 600 / 0.25 = 2400.
        QCOMPARE(preview.chartSize().width(), 600.0);
        QCOMPARE(chwd, 2400);
        // A zoom change takes the scaled chart as its new base; the bars keep their values.
        preview.setSizeBar(0, 50);
        preview.setZoom(50);
        QCOMPARE(preview.picht(), 4000);
        QCOMPARE(preview.sizeBar(0), 50);
        preview.setSizeBar(0, 51);
        // Traced: 0.51 × 4000 / 0.25 = 8160, and the caller's height becomes 8160 / 0.5 = 16320
        // after rounding.
        QCOMPARE(preview.chartSize().height(), 51 / 100.0 * 4000 / 0.25);
        QCOMPARE(chht, qint32(std::nearbyint(51 / 100.0 * 4000 / 0.25 / 0.5)));
        preview.setSizeBar(1, 500);
        QCOMPARE(preview.sizeBar(1), ChartPreview::BarMax);
    }

    void panAndOrientation()
    {
        qint32 chht = 4000, chwd = 6000;
        ChartPreview preview(chht, chwd, Strip);
        // Before the first reload the zoom step only writes its label.
        preview.setZoom(60);
        QCOMPARE(preview.zoomLabel(), QStringLiteral("60%"));
        QCOMPARE(preview.page(), QSizeF(3120, 4185));
        preview.reload();
        preview.setVPan(14);
        preview.setHPan(14);
        // Each pan step moves the page by 400 across and 900 down: 14 steps give Strip − 5600 and
        // −12600.
        QCOMPARE(preview.pagePlace(), QPointF(Strip - 5600, -12600));
        preview.setHPan(99);
        // A pan value beyond the range is clamped to PanMax.
        QCOMPARE(preview.hPan(), ChartPreview::PanMax);
        // The reload puts the page back; the pan bars keep their values.
        preview.reload();
        QCOMPARE(preview.pagePlace(), QPointF(Strip, 0));
        QCOMPARE(preview.vPan(), 14);
        // Landscape twice stays landscape.
        preview.applyPageOrientation(QStringLiteral("Landscape"));
        preview.applyPageOrientation(QStringLiteral("Landscape"));
        QCOMPARE(preview.page(), QSizeF(4250, 3000));
        preview.applyPageOrientation(QStringLiteral("Portrait"));
        QCOMPARE(preview.page(), QSizeF(3000, 4250));
    }
};

QTEST_GUILESS_MAIN(TestChartPreview)
#include "test_chart_preview.moc"
