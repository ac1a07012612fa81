/*
 * Checks the grid's pure geometry, colour and key helpers without a QApplication. Many tests build
 * a GridViewState from tall or wide and ask a gridgeo function for a result. They cover which rows
 * are drawn, where a scroll thumb sits and what offset a dragged thumb gives, how an arrow tick or
 * a resize moves scrollTop and gridLeft, what a press at a point hits, and how far to scroll to
 * show a row or column. Rows are 16 px high, scrollTop is zero or negative, and gridLeft equals
 * stripWidth when the columns are unscrolled and drops as they scroll right.
 */
#include "grid/GridColors.h"
#include "grid/GridGeometry.h"
#include "grid/GridKeys.h"

#include <QtTest>

using namespace gridgeo;

namespace {

// A 100-row grid whose grid area is 200 px high (control 300 x 236) and 40 px of row strip.
GridViewState tall(qint32 rows = 100, qint32 scrollTop = 0)
{
    GridViewState s;
    s.width = 300;
    s.height = 236;
    s.stripWidth = 40;
    s.listCount = rows;
    s.scrollTop = scrollTop;
    // With gridLeft equal to stripWidth the columns start right after the strip;
    // heldDownArrowReachesTheEnd measures scrolling as gridLeft - stripWidth.
    s.gridLeft = 40;
    s.columnsWidth = 101;
    return s;
}

// Columns 500 px wide in a 300 px view: control 356 wide with a 40 px strip.
GridViewState wide(int gridLeft = 40)
{
    GridViewState s = tall(5);
    s.width = 356;
    s.columnsWidth = 500;
    // With 500 px of columns in a 300 px view, gridLeft runs from 40 down to 40 - 200 = -160.
    s.gridLeft = gridLeft;
    return s;
}

} // namespace

class TestGridGeometry : public QObject
{
    Q_OBJECT

private slots:
    void blend_data();
    void blend();
    void roundsHalvesToEven();
    void drawnRows_data();
    void drawnRows();
    void verticalThumb_data();
    void verticalThumb();
    void thumbDragMapsToContent_data();
    void thumbDragMapsToContent();
    void thumbFillingItsTravelLeavesScrollAlone();
    void horizontalThumb();
    void arrowSteps_data();
    void arrowSteps();
    void heldDownArrowReachesTheEnd();
    void resizeKeepsContentInRange_data();
    void resizeKeepsContentInRange();
    void stripWidth_data();
    void stripWidth();
    void press_data();
    void press();
    void sizerPointer_data();
    void sizerPointer();
    void splitterDrag_data();
    void splitterDrag();
    void editorKeys_data();
    void editorKeys();
    void keyScrollKeepsRowInView_data();
    void keyScrollKeepsRowInView();
    void columnIntoView_data();
    void columnIntoView();
    void cellMoves();
    void keyCodes();
};

void TestGridGeometry::blend_data()
{
    QTest::addColumn<qint32>("first");
    QTest::addColumn<qint32>("second");
    QTest::addColumn<int>("weight");
    QTest::addColumn<qint32>("expected");
    // The weight is the share of the first colour, out of 255. For HeaderBorderColor each channel
    // is 0xD4 = 212 times 195/255, about 162 = 0xA2; swapping the colours, as in the last row,
    // gives 212 times 60/255, about 50 = 0x32.
    QTest::newRow("SelectedColor") << 0xFFFFFF << 0xE3C1AA << 130 << 0xF1E1D5;
    QTest::newRow("ScrollBackColor") << 0xFFFFFF << 0xD4D4D4 << 170 << 0xF1F1F1;
    QTest::newRow("HeaderBorderColor") << 0 << 0xD4D4D4 << 60 << 0xA2A2A2;
    QTest::newRow("SelectedRowColor") << 0xFFFFC0 << 0xF1E1D5 << 190 << 0xFBF7C5;
    QTest::newRow("row numbers") << 0x3E280F << 0xE3C1AA << 180 << 0x6F553D;
    QTest::newRow("button light") << 0xFFFFFF << 0xD4D4D4 << 60 << 0xDEDEDE;
    QTest::newRow("weight 255 is the first") << 0x123456 << 0xABCDEF << 255 << 0x123456;
    QTest::newRow("weight 0 is the second") << 0x123456 << 0xABCDEF << 0 << 0xABCDEF;
    QTest::newRow("order matters") << 0xD4D4D4 << 0 << 60 << 0x323232;
}

void TestGridGeometry::blend()
{
    QFETCH(qint32, first);
    QFETCH(qint32, second);
    QFETCH(int, weight);
    QFETCH(qint32, expected);
    QCOMPARE(gridcolors::blendColor(first, second, weight), expected);
}

void TestGridGeometry::roundsHalvesToEven()
{
    QCOMPARE(roundEven(0.5), 0);
    QCOMPARE(roundEven(1.5), 2);
    QCOMPARE(roundEven(2.5), 2);
    QCOMPARE(roundEven(-704.76), -705);
    // toQColor reads the low byte as red: 0xFFFFC0 becomes red 0xC0 with green and blue at 0xFF.
    QCOMPARE(gridcolors::toQColor(0xFFFFC0), QColor(0xC0, 0xFF, 0xFF));
}

void TestGridGeometry::drawnRows_data()
{
    QTest::addColumn<qint32>("scrollTop");
    QTest::addColumn<int>("area");
    QTest::addColumn<qint32>("rows");
    QTest::addColumn<qint32>("first");
    QTest::addColumn<qint32>("last");
    QTest::addColumn<qint32>("top");
    // In every row here, first is -scrollTop / 16 rounded half to even, and top is scrollTop +
    // first * 16 - 16. Last is first + area / 16 + 2, rounded the same way and capped at rows. For
    // -24 that gives first 2 from 1.5, top -24 + 32 - 16 = -8, and last 16 from 16.5.
    QTest::newRow("3 rows, not scrolled") << 0 << 200 << 3 << 0 << 3 << -16;
    QTest::newRow("13 rows filling the area") << 0 << 208 << 13 << 0 << 13 << -16;
    QTest::newRow("-24: 1.5 rounds to 2") << -24 << 200 << 100 << 2 << 16 << -8;
    QTest::newRow("-40: 2.5 rounds to 2") << -40 << 200 << 100 << 2 << 16 << -24;
    QTest::newRow("-20: last 15.5 rounds to 16") << -20 << 200 << 100 << 1 << 16 << -20;
    QTest::newRow("-32: last 16.5 rounds to 16") << -32 << 200 << 100 << 2 << 16 << -16;
    QTest::newRow("deep in 65,000 rows") << -1000000 << 700 << 65000 << 62500 << 62546 << -16;
    QTest::newRow("the very end") << -(65000 * 16 - 700) << 700 << 65000 << 64956 << 65000 << -20;
}

void TestGridGeometry::drawnRows()
{
    QFETCH(qint32, scrollTop);
    QFETCH(int, area);
    QFETCH(qint32, rows);
    const DrawnRows d = gridgeo::drawnRows(scrollTop, 16, area, rows);
    QTEST(d.first, "first");
    QTEST(d.last, "last");
    QTEST(d.top, "top");
}

void TestGridGeometry::verticalThumb_data()
{
    QTest::addColumn<qint32>("rows");
    QTest::addColumn<qint32>("scrollTop");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("height");
    QTest::newRow("10 rows fit") << 10 << 0 << false << 0.0 << 0.0;
    // The track is the 200 px bar less two 16 px arrows, so 168 px. The thumb is 168 * 200 / 1600
    // = 21 px long; it starts at 16, below the up arrow, and at the bottom of the 1400 px scroll
    // it sits at 16 + 168 - 21 = 163.
    QTest::newRow("100 rows at the top") << 100 << 0 << true << 16.0 << 21.0;
    QTest::newRow("100 rows at the bottom") << 100 << -1400 << true << 163.0 << 21.0;
    // 168 * 200 / 160000 is about 0.2 px, so the thumb is held at its 10 px minimum.
    QTest::newRow("10,000 rows: at least 10 px") << 10000 << 0 << true << 16.0 << 10.0;
}

void TestGridGeometry::verticalThumb()
{
    QFETCH(qint32, rows);
    QFETCH(qint32, scrollTop);
    const Thumb t = gridgeo::verticalThumb(tall(rows, scrollTop));
    QTEST(t.visible, "visible");
    if (!t.visible) return;
    QTEST(t.pos, "top");
    QTEST(t.size, "height");
}

void TestGridGeometry::thumbDragMapsToContent_data()
{
    QTest::addColumn<double>("pointer");
    QTest::addColumn<double>("thumbTop");
    QTest::addColumn<int>("grab");
    QTest::addColumn<double>("newTop");
    QTest::addColumn<qint32>("scrollTop");
    // A press outside the thumb, which spans 16 to 37, grabs it at its middle, 21 / 2 = 10, giving
    // top 90. That is (90 - 16) / 147 of the 1400 px scroll, or -704.76, which rounds to -705. A
    // press at 37 still counts as on the thumb and keeps its 21 px offset.
    QTest::newRow("press on the track centres the thumb") << 100.0 << 16.0 << 10 << 90.0 << -705;
    QTest::newRow("press on the thumb's bottom edge") << 37.0 << 16.0 << 21 << 16.0 << 0;
    // Tops outside 16 to 163 are clamped to the ends of the travel, which gives scrollTop 0 and
    // -1400.
    QTest::newRow("above the travel") << 0.0 << 16.0 << 10 << 16.0 << 0;
    QTest::newRow("below the travel") << 400.0 << 16.0 << 10 << 163.0 << -1400;
}

void TestGridGeometry::thumbDragMapsToContent()
{
    QFETCH(double, pointer);
    QFETCH(double, thumbTop);
    const GridViewState s = tall();
    const int grab = grabOffset(pointer, thumbTop, 21);
    QTEST(grab, "grab");
    const double top = clampVerticalThumb(pointer - grab, s, 21);
    QTEST(top, "newTop");
    QTEST(*scrollTopForThumb(top, s, 21), "scrollTop");
}

void TestGridGeometry::thumbFillingItsTravelLeavesScrollAlone()
{
    GridViewState s = tall();
    // When the thumb is as long as its travel there is nothing to map, so both calls return no
    // value instead of an offset.
    QVERIFY(!scrollTopForThumb(16, s, s.viewHeight() - 32).has_value());
    s = wide();
    QVERIFY(!gridLeftForThumb(56, s, s.horizontalTrack()).has_value());
}

void TestGridGeometry::horizontalThumb()
{
    // Columns 100 and 200 px wide (302 with the gaps) in a 250 px view.
    GridViewState s = tall(5);
    // A 306 px control less the 40 px strip and the 16 px vertical bar leaves the 250 px view,
    // with 302 - 250 = 52 px to scroll.
    s.width = 306;
    s.columnsWidth = 302;
    const Thumb t = gridgeo::horizontalThumb(s);
    QVERIFY(t.visible);
    const double track = s.horizontalTrack();
    QCOMPARE(t.size, track * 250 / 302);
    // The thumb starts after the strip and the 16 px left arrow, at 40 + 16 = 56.
    QCOMPARE(t.pos, 56.0);
    const double right = clampHorizontalThumb(1000, s, t.size);
    QCOMPARE(right, 306 - 16 - 16 - t.size);
    // Dragged fully right, the thumb maps back to the most-scrolled gridLeft, 40 - 52 = -12.
    QCOMPARE(roundEven(*gridLeftForThumb(right, s, t.size)), 40 - 52);
    s.columnsWidth = 200;
    QVERIFY(!gridgeo::horizontalThumb(s).visible);
}

void TestGridGeometry::arrowSteps_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<qint32>("rows");
    QTest::addColumn<qint32>("scrollTop");
    QTest::addColumn<int>("gridLeft");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<qint32>("newScrollTop");
    QTest::addColumn<int>("newGridLeft");
    const int up = int(ScrollDirection::Up), down = int(ScrollDirection::Down);
    const int left = int(ScrollDirection::Left), right = int(ScrollDirection::Right);
    // A vertical tick moves 16 px and a horizontal tick 15 px, clamped to the range. Up and left
    // at the start return no step, while down and right at the end still return one carrying the
    // same offset.
    QTest::newRow("up from -10") << up << 100 << -10 << 40 << true << 0 << 40;
    QTest::newRow("up from -16") << up << 100 << -16 << 40 << true << 0 << 40;
    QTest::newRow("up from -17") << up << 100 << -17 << 40 << true << -1 << 40;
    QTest::newRow("up at the top stops") << up << 100 << 0 << 40 << false << 0 << 40;
    QTest::newRow("down when all fit stops") << down << 10 << 0 << 40 << false << 0 << 40;
    QTest::newRow("down one row") << down << 40 << -16 << 40 << true << -32 << 40;
    // 40 rows make 640 px, so in a 200 px view scrollTop stops at -440.
    QTest::newRow("down onto the end") << down << 40 << -432 << 40 << true << -440 << 40;
    QTest::newRow("down at the end sets it again") << down << 40 << -440 << 40 << true << -440 << 40;
    QTest::newRow("left from -10 offset") << left << 5 << 0 << 30 << true << 0 << 40;
    QTest::newRow("left at the start stops") << left << 5 << 0 << 40 << false << 0 << 40;
    QTest::newRow("right one step") << right << 5 << 0 << 40 << true << 0 << 25;
    QTest::newRow("right onto the end") << right << 5 << 0 << -155 << true << 0 << -160;
}

void TestGridGeometry::arrowSteps()
{
    QFETCH(int, direction);
    QFETCH(qint32, rows);
    QFETCH(qint32, scrollTop);
    QFETCH(int, gridLeft);
    GridViewState s = wide(gridLeft);
    s.listCount = rows;
    s.scrollTop = scrollTop;
    const auto step = scrollTick(ScrollDirection(direction), s);
    QTEST(step.has_value(), "moves");
    if (!step) return;
    QTEST(step->scrollTop, "newScrollTop");
    QTEST(step->gridLeft, "newGridLeft");
}

void TestGridGeometry::heldDownArrowReachesTheEnd()
{
    GridViewState s = tall(40);
    QList<qint32> seen;
    for (int i = 0; i < 30; ++i) {
        // The result is dereferenced without a check because down at the end still returns a step.
        s.scrollTop = scrollTick(ScrollDirection::Down, s)->scrollTop;
        seen << s.scrollTop;
    }
    QCOMPARE(seen.first(), -16);
    // 27 ticks of 16 px reach -432, the 28th is clamped to -440, and the rest stay there.
    QCOMPARE(seen.at(26), -432);
    QCOMPARE(seen.at(27), -440);
    QCOMPARE(seen.last(), -440);

    GridViewState w = wide();
    QList<int> lefts;
    for (int i = 0; i < 15; ++i) {
        w.gridLeft = scrollTick(ScrollDirection::Right, w)->gridLeft;
        lefts << w.gridLeft - w.stripWidth;
    }
    QCOMPARE(lefts.first(), -15);
    // 13 ticks of 15 px reach -195, and the 14th is clamped at -200, the 500 - 300 px of columns
    // out of view.
    QCOMPARE(lefts.at(12), -195);
    QCOMPARE(lefts.at(13), -200);
    QCOMPARE(lefts.last(), -200);
    QCOMPARE(directionForTag("DE"), ScrollDirection::Right);
    QCOMPARE(directionForTag("x"), ScrollDirection::None);
}

void TestGridGeometry::resizeKeepsContentInRange_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<qint32>("scrollTop");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("gridLeft");
    QTest::addColumn<qint32>("newScrollTop");
    QTest::addColumn<int>("newGridLeft");
    // 40 rows scrolled to the bottom of a 200 px view; columns 500 wide scrolled fully right.
    QTest::newRow("view 300 high") << 336 << -440 << 356 << -160 << -340 << -160;
    QTest::newRow("view 700 high") << 736 << -440 << 356 << -160 << 0 << -160;
    QTest::newRow("view 400 wide") << 236 << -440 << 456 << -160 << -440 << -60;
    QTest::newRow("view 600 wide") << 236 << -440 << 656 << -160 << -440 << 40;
    QTest::newRow("nothing to move") << 236 << -100 << 356 << -100 << -100 << -100;
}

void TestGridGeometry::resizeKeepsContentInRange()
{
    QFETCH(int, height);
    QFETCH(qint32, scrollTop);
    QFETCH(int, width);
    QFETCH(int, gridLeft);
    GridViewState s = wide(gridLeft);
    s.listCount = 40;
    s.height = height;
    s.width = width;
    s.scrollTop = scrollTop;
    QTEST(scrollTopInRange(s), "newScrollTop");
    QTEST(gridLeftInRange(s), "newGridLeft");
}

void TestGridGeometry::stripWidth_data()
{
    QTest::addColumn<qint32>("rows");
    QTest::addColumn<int>("expected");
    // In these rows the strip grows by 8 px per digit of the row count, with 7 passed as the
    // second argument: 10, 18 and 42 px for 1, 2 and 5 digits.
    QTest::newRow("1 row") << 1 << 10;
    QTest::newRow("9 rows") << 9 << 10;
    QTest::newRow("10 rows") << 10 << 18;
    QTest::newRow("65,000 rows") << 65000 << 42;
}

void TestGridGeometry::stripWidth()
{
    QFETCH(qint32, rows);
    QTEST(stripWidthFor(rows, 7), "expected");
}

void TestGridGeometry::press_data()
{
    QTest::addColumn<qint32>("rows");
    QTest::addColumn<qint32>("scrollTop");
    QTest::addColumn<int>("gridLeft");
    QTest::addColumn<int>("button");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("splitterLeft");
    QTest::addColumn<int>("mouseX");
    QTest::addColumn<qint32>("row");
    const int none = GridPress::None, split = GridPress::Splitter, select = GridPress::Select;
    // Columns of 100 and 200 px; the strip is 40 px wide.
    QTest::newRow("below the last row") << 3 << 0 << 40 << 1 << 60.0 << 69.0 << none << 0 << 0 << 0 << 0;
    // Row 3 of 3 is hit at y 60, while y 69 falls past it and hits nothing.
    QTest::newRow("last row") << 3 << 0 << 40 << 1 << 60.0 << 60.0 << select << 1 << 0 << 0 << 3;
    // A press with button 2, the right button, hits nothing.
    QTest::newRow("right button") << 3 << 0 << 40 << 2 << 60.0 << 30.0 << none << 0 << 0 << 0 << 0;
    QTest::newRow("blank area under scrolled rows")
        << 20 << -160 << 40 << 1 << 60.0 << 250.0 << select << 1 << 0 << 0 << 25;
    QTest::newRow("edge at 139") << 3 << 0 << 40 << 1 << 139.0 << 30.0 << split << 1 << 139 << 0 << 0;
    QTest::newRow("edge at 140") << 3 << 0 << 40 << 1 << 140.0 << 30.0 << split << 1 << 139 << 1 << 0;
    QTest::newRow("edge at 141") << 3 << 0 << 40 << 1 << 141.0 << 30.0 << split << 1 << 139 << 2 << 0;
    QTest::newRow("138 selects column 1") << 3 << 0 << 40 << 1 << 138.0 << 30.0 << select << 1 << 0 << 0 << 1;
    QTest::newRow("142 selects column 2") << 3 << 0 << 40 << 1 << 142.0 << 30.0 << select << 2 << 0 << 0 << 1;
    QTest::newRow("edge in the header") << 3 << 0 << 40 << 1 << 140.0 << 10.0 << split << 1 << 139 << 1 << 0;
    // In the header only a splitter counts, so a press off an edge there hits nothing.
    QTest::newRow("header off an edge") << 3 << 0 << 40 << 1 << 100.0 << 10.0 << none << 0 << 0 << 0 << 0;
    // A press past the last column still selects the last column.
    QTest::newRow("right of the last column")
        << 3 << 0 << 40 << 1 << 400.0 << 30.0 << select << 2 << 0 << 0 << 1;
    // Scrolled 80 px right: column 1's edge lies at x = 20, under the row-number strip.
    QTest::newRow("edge under the row-number strip")
        << 3 << 0 << -60 << 1 << 40.0 << 30.0 << select << 1 << 0 << 0 << 1;
    QTest::newRow("edge under the strip, header")
        << 3 << 0 << -60 << 1 << 40.0 << 10.0 << none << 0 << 0 << 0 << 0;
    // Scrolled 50 px left of the start: column 2's edge lies at x = 291, under the corner above
    // the vertical bar (which begins at 284).
    QTest::newRow("edge under the corner above the bar")
        << 3 << 0 << -10 << 1 << 291.0 << 10.0 << none << 0 << 0 << 0 << 0;
}

void TestGridGeometry::press()
{
    QFETCH(qint32, rows);
    QFETCH(qint32, scrollTop);
    QFETCH(int, gridLeft);
    QFETCH(int, button);
    QFETCH(double, x);
    QFETCH(double, y);
    GridViewState s = tall(rows, scrollTop);
    s.gridLeft = gridLeft;
    // Each ColumnSpan gives a column's left and width, with left measured from the start of the
    // columns; column 2 starts at 101, one past column 1's 100 px.
    const std::vector<ColumnSpan> columns = {{0, 100}, {101, 200}};
    const GridPress p = pressOnGrid(button, x, y, s, columns);
    QTEST(int(p.kind), "kind");
    if (p.kind == GridPress::None) return;
    QTEST(p.column, "column");
    if (p.kind == GridPress::Splitter) {
        QTEST(p.splitterLeft, "splitterLeft");
        QTEST(p.mouseX, "mouseX");
    } else {
        QTEST(p.row, "row");
    }
}

void TestGridGeometry::sizerPointer_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("sizer");
    QTest::newRow("on an edge") << 140.0 << 30.0 << true;
    QTest::newRow("on an edge in the header") << 140.0 << 10.0 << true;
    QTest::newRow("off an edge") << 120.0 << 30.0 << false;
    QTest::newRow("below the rows") << 140.0 << 80.0 << false;
    // x 242 is within a pixel of column 2's edge at 40 + 101 + 100 = 241, but it lies beyond 240,
    // the last argument, so no sizer shows.
    QTest::newRow("beyond the vertical bar") << 242.0 << 30.0 << false;
}

void TestGridGeometry::sizerPointer()
{
    QFETCH(double, x);
    QFETCH(double, y);
    const std::vector<ColumnSpan> columns = {{0, 100}, {101, 100}};
    QTEST(showsSizer(x, y, tall(3), columns, 240), "sizer");
}

void TestGridGeometry::splitterDrag_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("width");
    QTest::newRow("no move") << 140.0 << 139 << 100;
    QTest::newRow("far left") << -500.0 << 45 << 6;
    QTest::newRow("far right") << 2000.0 << 550 << 511;
    QTest::newRow("20 px wider") << 160.0 << 159 << 120;
}

void TestGridGeometry::splitterDrag()
{
    QFETCH(double, x);
    // Column 1 at 0, 100 wide, grid area at 40, grabbed at x = 140 (offset 1).
    const int left = splitterLeftWhileDragging(x, 1, 40, 0);
    QTEST(left, "left");
    QTEST(widthFromSplitter(left, 40, 0), "width");
}

void TestGridGeometry::editorKeys_data()
{
    using gridkeys::EditorAction;
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("shift");
    QTest::addColumn<qint32>("selected");
    QTest::addColumn<int>("action");
    // Key codes match gridkeys::keyCode (45 Insert, 13 Enter, 65 A), and the shift values are 1
    // for Shift and 2 for Ctrl; the grid has 10 rows.
    QTest::newRow("Up on row 3") << 38 << 0 << 3 << int(EditorAction::SelectPrevious);
    QTest::newRow("Shift+Up on row 3") << 38 << 1 << 3 << int(EditorAction::SelectPrevious);
    // Moving above row 1 or below row 10 is not handled here and is raised to the caller.
    QTest::newRow("Up on row 1") << 38 << 0 << 1 << int(EditorAction::Raise);
    QTest::newRow("Down on row 3") << 40 << 0 << 3 << int(EditorAction::SelectNext);
    QTest::newRow("Down on the last row") << 40 << 0 << 10 << int(EditorAction::Raise);
    QTest::newRow("Insert") << 45 << 0 << 3 << int(EditorAction::InsertAfter);
    QTest::newRow("Shift+Insert") << 45 << 1 << 3 << int(EditorAction::InsertAfter);
    // Insert adds after the row unless the shift value is exactly 2, Ctrl alone. Delete removes
    // the row only with Ctrl alone and is otherwise raised.
    QTest::newRow("Ctrl+Shift+Insert") << 45 << 3 << 3 << int(EditorAction::InsertAfter);
    QTest::newRow("Ctrl+Insert") << 45 << 2 << 3 << int(EditorAction::InsertBefore);
    QTest::newRow("Ctrl+Delete") << 46 << 2 << 3 << int(EditorAction::DeleteRow);
    QTest::newRow("Delete") << 46 << 0 << 3 << int(EditorAction::Raise);
    QTest::newRow("Ctrl+Shift+Delete") << 46 << 3 << 3 << int(EditorAction::Raise);
    QTest::newRow("Enter") << 13 << 0 << 3 << int(EditorAction::Raise);
    QTest::newRow("a letter") << 65 << 0 << 3 << int(EditorAction::Raise);
}

void TestGridGeometry::editorKeys()
{
    QFETCH(int, key);
    QFETCH(int, shift);
    QFETCH(qint32, selected);
    QTEST(int(gridkeys::editorAction(key, shift, selected, 10)), "action");
}

void TestGridGeometry::keyScrollKeepsRowInView_data()
{
    QTest::addColumn<qint32>("rows");
    QTest::addColumn<qint32>("scrollTop");
    QTest::addColumn<qint32>("selected");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<qint32>("newScrollTop");
    QTest::newRow("row in view") << 40 << 0 << 5 << false << 0;
    QTest::newRow("row above the view") << 40 << -160 << 3 << true << -32;
    // Row 13 spans 192 to 208 px, so showing it in the 200 px view needs scrollTop -8. Row 3,
    // above the view, is brought to the top at -32.
    QTest::newRow("row partly below") << 40 << 0 << 13 << true << -8;
    QTest::newRow("row exactly at the bottom") << 40 << -8 << 13 << false << 0;
    // After Ctrl+Delete on the last of 40 rows scrolled to the end, the selection names the
    // removed row 40 while 39 rows remain and the removal scrolled to -424.
    QTest::newRow("removed last row stays at the end") << 39 << -424 << 40 << false << 0;
    // Row 40 is past the 39 rows, so the scroll goes to the furthest point, 39 * 16 - 200 = 424,
    // that is -424, and it stays put when already there.
    QTest::newRow("removed row beyond a scrolled-away end") << 39 << 0 << 40 << true << -424;
}

void TestGridGeometry::keyScrollKeepsRowInView()
{
    QFETCH(qint32, rows);
    QFETCH(qint32, scrollTop);
    QFETCH(qint32, selected);
    const auto top = scrollTopToShowRow(selected, tall(rows, scrollTop));
    QTEST(top.has_value(), "moves");
    if (top) QTEST(*top, "newScrollTop");
}

void TestGridGeometry::columnIntoView_data()
{
    QTest::addColumn<int>("gridLeft");
    QTest::addColumn<int>("columnLeft");
    QTest::addColumn<int>("columnWidth");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<int>("newGridLeft");
    // A column hidden under the strip is brought to start just after it, at 40 - 80 = -40. A
    // column ending past the view's right edge at 40 + 300 = 340 moves left by its overhang, 390 -
    // 340 = 50, to -10; one ending exactly at 340 stays.
    QTest::newRow("column under the strip") << -70 << 80 << 100 << true << -40;
    QTest::newRow("column in view") << 40 << 0 << 100 << false << 0;
    QTest::newRow("column ending at the bar") << 40 << 200 << 100 << false << 0;
    QTest::newRow("column past the right") << 40 << 250 << 100 << true << -10;
}

void TestGridGeometry::columnIntoView()
{
    QFETCH(int, gridLeft);
    QFETCH(int, columnLeft);
    QFETCH(int, columnWidth);
    GridViewState s = wide(gridLeft);
    const auto left = gridLeftToShowColumn({columnLeft, columnWidth}, s);
    QTEST(left.has_value(), "moves");
    if (left) QTEST(*left, "newGridLeft");
}

void TestGridGeometry::cellMoves()
{
    using namespace gridkeys;
    // The results bear out the arguments as column, column count, row and, for moveRight, row
    // count. Moving right from column 3 wraps to column 1 of the next row, and no move goes past
    // the last cell or before the first.
    QCOMPARE(moveRight(2, 3, 3, 4).column, 3);
    const CellMove wrap = moveRight(3, 3, 3, 4);
    QVERIFY(wrap.moves);
    QCOMPARE(wrap.row, 4);
    QCOMPARE(wrap.column, 1);
    QVERIFY(!moveRight(3, 3, 4, 4).moves);
    const CellMove back = moveLeft(1, 3, 2);
    QCOMPARE(back.row, 1);
    QCOMPARE(back.column, 3);
    QVERIFY(!moveLeft(1, 3, 1).moves);
}

void TestGridGeometry::keyCodes()
{
    using namespace gridkeys;
    QCOMPARE(keyCode(Qt::Key_Return), 13);
    QCOMPARE(keyCode(Qt::Key_Enter), 13);
    QCOMPARE(keyCode(Qt::Key_Insert), 45);
    QCOMPARE(keyCode(Qt::Key_A), 65);
    QCOMPARE(keyCode(Qt::Key_F1), 112);
    QCOMPARE(shiftState(Qt::ControlModifier), 2);
    // Shift with Alt gives 5, so Alt adds 4 to Shift's 1. For mouseButtons, Left and Middle
    // together give 5, and Back, which mouseButton maps to 0, adds nothing.
    QCOMPARE(shiftState(Qt::ShiftModifier | Qt::AltModifier), 5);
    QCOMPARE(mouseButton(Qt::RightButton), 2);
    QCOMPARE(mouseButton(Qt::BackButton), 0);
    QCOMPARE(mouseButtons(Qt::LeftButton | Qt::MiddleButton | Qt::BackButton), 5);
}

QTEST_APPLESS_MAIN(TestGridGeometry)
#include "test_gridgeometry.moc"
