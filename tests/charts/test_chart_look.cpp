/*
 * Tests ChartLook, which turns chart-menu actions into settings on a ChartModel, check marks on
 * eight menu items, rotate-button visibility and a container position driven by two scroll bars.
 * The data-driven tests build a fresh model and look for each row, replay the row's action names
 * through run() in order, and compare either the mark string or the model's settings, so no row
 * depends on another. The remaining tests trace pan and centre positions and the rotation step
 * with its wrap into [0, 360).
 */
#include "charts/ChartLook.h"
#include "charts/ChartModel.h"

#include <QtTest>

using Item = ChartLook::Item;
// Registers Item with Qt's meta-type system so values of it can be held in a QVariant.
Q_DECLARE_METATYPE(ChartLook::Item)

namespace {
// "D S B 2 3 P T R": one letter per check mark, "-" for unchecked, in the menu's order.
QString marks(const ChartLook &look)
{
    // letters[i] is the mark for Item(i), so the string follows the enum's order; in the
    // fresh-look row "---2---R", index 3 ('2') and index 7 ('R') are checked.
    const char letters[] = "DSB23PTR";
    QString out;
    for (int i = 0; i < ChartLook::Items; ++i)
        out += look.isChecked(Item(i)) ? QLatin1Char(letters[i]) : QLatin1Char('-');
    return out;
}

// Maps a menu action's text to one ChartLook call; an unknown name stops the program with qFatal,
// so a misspelt action in the test data fails at once instead of being skipped. "Shadow" goes to
// toggleFrame and "Border" to toggleShadow, which the settings rows confirm through frame style 4
// and shadow style 1.
void run(ChartLook &look, const QString &action)
{
    if (action == "Default")
        look.restoreDefaults();
    else if (action == "Restore")
        look.resetAndCenter();
    else if (action == "Center")
        look.center();
    else if (action == "Shadow")
        look.toggleFrame();
    else if (action == "Border")
        look.toggleShadow();
    else if (action == "RowCol")
        look.toggleSeriesInRow();
    else if (action == "2D Bar")
        look.chooseType(Item::TwoDBar);
    else if (action == "3D Bar")
        look.chooseType(Item::TreeDBar);
    else if (action == "2D Pie")
        look.chooseType(Item::TwoDPie);
    else if (action == "3D step")
        look.chooseType(Item::TreeDStep);
    else if (action == "Right")
        look.rotateRight();
    else if (action == "Left")
        look.rotateLeft();
    else
        qFatal("unknown action");
}
} // namespace

class TestChartLook : public QObject
{
    Q_OBJECT

private slots:
    void checkMarks_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("marks");
        QTest::addColumn<bool>("rotateButtons");

        // A fresh look already has 2D bar and Row/Col checked without any action, and its rotate
        // buttons hidden.
        QTest::newRow("design") << QStringList{} << "---2---R" << false;
        QTest::newRow("reset") << QStringList{"Default"} << "D-------" << false;
        QTest::newRow("restore") << QStringList{"Shadow", "Border", "Restore"} << "D-------" << false;
        // Only the 3-D types show the rotate buttons, as the rows with "3D Bar" and "3D step"
        // expect true.
        QTest::newRow("3D bar") << QStringList{"Default", "3D Bar"} << "----3---" << true;
        QTest::newRow("3D step") << QStringList{"Default", "3D step"} << "------T-" << true;
        QTest::newRow("2D pie") << QStringList{"3D Bar", "2D Pie"} << "-----P--" << false;
        QTest::newRow("2D bar hides the rotate buttons")
            << QStringList{"3D Bar", "2D Bar"} << "---2----" << false;
        QTest::newRow("type keeps Border")
            << QStringList{"Default", "Border", "3D Bar"} << "--B-3---" << true;
        QTest::newRow("type clears Shadow")
            << QStringList{"Default", "Shadow", "3D Bar"} << "----3---" << true;
        // Border and Shadow act differently on the Default mark: Border clears it, while Shadow
        // and Row/Col add their own mark beside it.
        QTest::newRow("Border clears Default") << QStringList{"Default", "Border"} << "--B-----" << false;
        QTest::newRow("Shadow leaves Default") << QStringList{"Default", "Shadow"} << "DS------" << false;
        QTest::newRow("Row/Col leaves Default") << QStringList{"Default", "RowCol"} << "D------R" << false;
        QTest::newRow("second Shadow unchecks")
            << QStringList{"Default", "Shadow", "Shadow"} << "D-------" << false;
        QTest::newRow("center and rotation keep marks")
            << QStringList{"Default", "3D Bar", "Right", "Left", "Center"} << "----3---" << true;
    }

    void checkMarks()
    {
        QFETCH(QStringList, actions);
        QFETCH(QString, marks);
        QFETCH(bool, rotateButtons);
        ChartModel chart;
        ChartLook look(chart);
        for (const QString &a : actions)
            run(look, a);
        // The global-scope qualifier is needed because the fetched local named marks hides the
        // helper.
        QCOMPARE(::marks(look), marks);
        QCOMPARE(look.rotateButtonsVisible(), rotateButtons);
    }

    void settings_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("shadow");
        QTest::addColumn<bool>("rows");
        QTest::addColumn<bool>("legend");

        // Type numbers are the model's values for the chosen type: 1 after the reset, 0 for 3D
        // Bar, 6 for 3D step and 14 for 2D pie, as these rows expect; the legend stays on in every
        // row.
        QTest::newRow("reset") << QStringList{"Default"} << 1 << 0 << 0 << false << true;
        QTest::newRow("Shadow is the frame")
            << QStringList{"Default", "Shadow"} << 1 << 4 << 0 << false << true;
        QTest::newRow("Border is the shadow")
            << QStringList{"Default", "Border"} << 1 << 0 << 1 << false << true;
        QTest::newRow("Row/Col from reset")
            << QStringList{"Default", "RowCol"} << 1 << 0 << 0 << true << true;
        // A type clears "Shadow" but leaves the frame: the next press sets style 4 again.
        QTest::newRow("frame stays after a type")
            << QStringList{"Default", "Shadow", "3D Bar", "Shadow"} << 0 << 4 << 0 << false << true;
        QTest::newRow("frame off only on the press after")
            << QStringList{"Default", "Shadow", "3D Bar", "Shadow", "Shadow"} << 0 << 0 << 0 << false << true;
        QTest::newRow("rows stay after a type")
            << QStringList{"Default", "RowCol", "3D step", "RowCol"} << 6 << 0 << 0 << true << true;
        // Choosing 2D Pie undoes the frame, shadow and rows set just before it, so all three read
        // as after a reset.
        QTest::newRow("pie resets first") << QStringList{"Default", "Shadow", "Border", "RowCol", "2D Pie"}
                                          << 14 << 0 << 0 << false << true;
    }

    void settings()
    {
        QFETCH(QStringList, actions);
        QFETCH(int, type);
        QFETCH(int, frame);
        QFETCH(int, shadow);
        QFETCH(bool, rows);
        QFETCH(bool, legend);
        ChartModel chart;
        ChartLook look(chart);
        for (const QString &a : actions)
            run(look, a);
        QCOMPARE(int(chart.type()), type);
        QCOMPARE(chart.frameStyle(), frame);
        QCOMPARE(chart.shadowStyle(), shadow);
        QCOMPARE(chart.dataSeriesInRow(), rows);
        QCOMPARE(chart.showLegend(), legend);
        // No action here touches series colours, so colour 6 stays orange in every row.
        QCOMPARE(chart.seriesColor(6), QColor(255, 128, 0));
    }

    void panAndCenter()
    {
        ChartModel chart;
        ChartLook look(chart);
        QCOMPARE(look.containerPlace(), QPoint(1200, 240));
        // The first reset: the vertical bar moves from 10, the horizontal one stays at 0.
        look.restoreDefaults();
        QCOMPARE(look.containerPlace(), QPoint(1200, 277));
        // Away from zero each step of the horizontal bar moves the left edge by 400 (1 gives −400,
        // 2 gives −800, −1 gives 400, −3 gives 1200), while 0 gives 840, off that line.
        const QList<QPair<int, int>> lefts{{1, -400}, {0, 840}, {-1, 400}, {-3, 1200}, {2, -800}};
        for (const auto &[h, left] : lefts) {
            look.setHScroll(h);
            QCOMPARE(look.containerPlace().x(), left);
        }
        // Each vertical step moves the top by 200 from 277: 1 gives 77 and −1 gives 477.
        look.setVScroll(1);
        QCOMPARE(look.containerPlace().y(), 77);
        look.setVScroll(-1);
        QCOMPARE(look.containerPlace().y(), 477);
        // A value beyond the bar's range is clamped to ScrollMax.
        look.setVScroll(40);
        QCOMPARE(look.vScroll(), ChartLook::ScrollMax);
        look.center();
        QCOMPARE(look.containerPlace(), QPoint(1200, 277));
        // Centring sets the horizontal bar to −3, whose left is 1200, and the vertical bar to 0.
        QCOMPARE(look.hScroll(), -3);
        QCOMPARE(look.vScroll(), 0);
        // A later reset puts the bar at 0, whose left is 840.
        look.restoreDefaults();
        QCOMPARE(look.containerPlace(), QPoint(840, 277));
    }

    void rotationStepsAndWraps()
    {
        ChartModel chart;
        ChartLook look(chart);
        look.chooseType(Item::TreeDBar);
        const float start = chart.rotation();
        const float elevation = chart.elevation();
        // The first press already turns the view, by the same step as every later one.
        look.rotateRight();
        QCOMPARE(chart.rotation(), start + ChartLook::RotationStep);
        look.rotateRight();
        QCOMPARE(chart.rotation(), start + 2 * ChartLook::RotationStep);
        look.rotateLeft();
        QCOMPARE(chart.rotation(), start + ChartLook::RotationStep);
        QCOMPARE(chart.elevation(), elevation);
        // Forty left presses from start plus one step end at start minus 39 steps; adding 720, two
        // whole turns, leaves the angle unchanged modulo 360 and moves a negative sum up before
        // fmod, so the expected value is in the same range as the wrapped rotation.
        for (int i = 0; i < 40; ++i)
            look.rotateLeft();
        QVERIFY(chart.rotation() >= 0 && chart.rotation() < 360);
        QCOMPARE(chart.rotation(),
                 std::fmod(start + ChartLook::RotationStep - 40 * ChartLook::RotationStep + 720, 360.0f));
        // Thirty-six right presses leave three net steps to the left: start + step − 40 steps + 36
        // steps equals start − 3 steps, which is what start + step − 4 steps gives.
        for (int i = 0; i < 36; ++i)
            look.rotateRight();
        QCOMPARE(chart.rotation(),
                 std::fmod(start + ChartLook::RotationStep - 4 * ChartLook::RotationStep + 720, 360.0f));
    }
};

QTEST_GUILESS_MAIN(TestChartLook)
#include "test_chart_look.moc"
