/*
 * Pixel arithmetic for the grid control, each function working from a GridViewState snapshot and
 * keeping no state between calls. The vertical offset scrollTop is zero or negative and lifts the
 * rows, while gridLeft equals stripWidth when nothing is scrolled and falls as the columns move
 * left. The thumb functions turn an offset into a bar position, and the ...ForThumb functions turn
 * a dragged position back into an offset. The InRange, ToShow and scrollTick functions return new
 * offsets for the caller to store. All rounding goes through roundEven.
 */
#include "grid/GridGeometry.h"

#include <QByteArray>

#include <cmath>
#include <cstring>

namespace gridgeo {

qint32 roundEven(double value)
{
    // std::nearbyint rounds in the current rounding mode, which in the default floating-point
    // environment is to nearest with ties to even.
    return qint32(std::nearbyint(value));
}

DrawnRows drawnRows(qint32 scrollTop, int rowHeight, int areaHeight, qint32 listCount)
{
    // Example: scrollTop -40 and rowHeight 16 give first = roundEven(2.5) = 2 and top = 1*16 - 40
    // = -24. An areaHeight of 100 then gives last = roundEven(6.25 + 2 + 2) = 10, before clamping
    // to listCount.
    DrawnRows rows;
    rows.first = roundEven(-double(scrollTop) / rowHeight);
    rows.top = (rows.first - 1) * rowHeight + scrollTop;
    rows.last = roundEven(double(areaHeight) / rowHeight + 2 + rows.first);
    if (rows.last > listCount) rows.last = listCount;
    return rows;
}

Thumb verticalThumb(const GridViewState &s)
{
    // The thumb's share of the track is the view's share of the content, never under 10 px.
    // scrollTop / (v - c) runs from 0 at the top to 1 at the bottom. Example: v 100, c 400, arrows
    // 16 give track 68 and size 17; scrollTop -150 gives pos 16 + 51*0.5 = 41.5.
    Thumb t;
    const double v = s.viewHeight();
    const double c = double(s.contentHeight());
    if (v >= c) return t;
    t.visible = true;
    const double track = s.verticalTrack();
    const double wanted = track * v / c;
    t.size = wanted >= 10 ? wanted : 10;
    t.pos = s.arrowSize + (track - t.size) * double(s.scrollTop) / (v - c);
    return t;
}

Thumb horizontalThumb(const GridViewState &s)
{
    // As the vertical thumb, with gridLeft - stripWidth running from 0 to vw - cw.
    Thumb t;
    const double vw = s.viewWidth();
    const double cw = s.columnsWidth;
    if (vw >= cw) return t;
    t.visible = true;
    const double track = s.horizontalTrack();
    const double wanted = track * vw / cw;
    t.size = wanted >= 10 ? wanted : 10;
    t.pos = s.stripWidth + s.arrowSize + (track - t.size) * (s.gridLeft - s.stripWidth) / (vw - cw);
    return t;
}

int grabOffset(double pointer, double thumbPos, double thumbSize)
{
    if (thumbPos <= pointer && pointer <= thumbPos + thumbSize) return roundEven(pointer - thumbPos);
    return roundEven(thumbSize / 2);
}

double clampVerticalThumb(double wanted, const GridViewState &s, double thumbHeight)
{
    // lowest keeps the thumb's far edge above the lower arrow.
    const double lowest = s.viewHeight() - s.arrowSize - thumbHeight;
    if (wanted < s.arrowSize) return s.arrowSize;
    if (wanted <= lowest) return wanted;
    return lowest;
}

std::optional<qint32> scrollTopForThumb(double thumbTop, const GridViewState &s, double thumbHeight)
{
    // This inverts verticalThumb's position. Example from above: thumbTop 41.5 gives 25.5 * -300 /
    // 51 = -150. A zero travel would divide by zero, so it gives nothing.
    const double travel = s.viewHeight() - 2 * s.arrowSize - thumbHeight;
    if (travel == 0) return std::nullopt;
    const double v = (thumbTop - s.arrowSize) * (s.viewHeight() - double(s.contentHeight())) / travel;
    return roundEven(v);
}

double clampHorizontalThumb(double wanted, const GridViewState &s, double thumbWidth)
{
    const double leftmost = s.stripWidth + s.arrowSize;
    const double rightmost = s.width - s.barWidth - s.arrowSize - thumbWidth;
    if (wanted < leftmost) return leftmost;
    if (wanted <= rightmost) return wanted;
    return rightmost;
}

std::optional<double> gridLeftForThumb(double thumbLeft, const GridViewState &s, double thumbWidth)
{
    // This inverts horizontalThumb's position the same way, and also gives nothing on zero travel.
    const double travel = s.horizontalTrack() - thumbWidth;
    if (travel == 0) return std::nullopt;
    return s.stripWidth +
           (thumbLeft - s.stripWidth - s.arrowSize) * (s.viewWidth() - s.columnsWidth) / travel;
}

qint32 scrollTopInRange(const GridViewState &s)
{
    // Example: v 100, c 400, scrollTop -350 leaves 50 px of rows for 100 px of view, so the result
    // is v - c = -300.
    const double v = s.viewHeight();
    const double c = double(s.contentHeight());
    if (v >= c) return 0;
    if (v > s.scrollTop + c) return roundEven(v - c);
    return s.scrollTop;
}

int gridLeftInRange(const GridViewState &s)
{
    // When every column fits, the grid returns to its unscrolled left. Otherwise a gap right of
    // the last column is closed by right-aligning the columns to the vertical bar.
    if (s.viewWidth() >= s.columnsWidth) return s.stripWidth;
    const int rightAligned = s.width - s.barWidth - s.columnsWidth;
    if (rightAligned > s.gridLeft) return rightAligned;
    return s.gridLeft;
}

int stripWidthFor(qint32 listCount, int underscoreWidth)
{
    // Each digit takes one "_" plus a pixel, with 2 px extra. Example: 1234 rows at 7 px give 8*4
    // + 2 = 34.
    const int digits = int(QByteArray::number(listCount).size());
    return (underscoreWidth + 1) * digits + 2;
}

ScrollDirection directionForTag(const char *tag)
{
    // A null or unknown tag scrolls nowhere.
    if (!tag) return ScrollDirection::None;
    if (std::strcmp(tag, "G") == 0) return ScrollDirection::Up;
    if (std::strcmp(tag, "D") == 0) return ScrollDirection::Down;
    if (std::strcmp(tag, "L") == 0) return ScrollDirection::Left;
    if (std::strcmp(tag, "DE") == 0) return ScrollDirection::Right;
    return ScrollDirection::None;
}

std::optional<ScrollStep> scrollTick(ScrollDirection direction, const GridViewState &s)
{
    ScrollStep step{s.scrollTop, s.gridLeft};
    const qint64 content = s.contentHeight();
    const int view = s.viewHeight();
    switch (direction) {
    case ScrollDirection::Up:
        if (s.scrollTop >= 0) return std::nullopt;
        // A step of one row, snapping to 0 when less than a row is left. Example: rowHeight 16
        // moves -20 to -4, then -4 to 0.
        step.scrollTop = s.scrollTop < -s.rowHeight ? s.scrollTop + s.rowHeight : 0;
        return step;
    case ScrollDirection::Down:
        if (view >= content) return std::nullopt;
        // A step that would pass the last row stops at v - c.
        if (view + s.rowHeight >= content + s.scrollTop)
            step.scrollTop = qint32(view - content);
        else
            step.scrollTop = s.scrollTop - s.rowHeight;
        return step;
    case ScrollDirection::Left:
        if (s.gridLeft >= s.stripWidth) return std::nullopt;
        // Horizontal steps are HorizontalStep pixels and snap to either end in the same way.
        step.gridLeft =
            s.gridLeft >= s.stripWidth - HorizontalStep ? s.stripWidth : s.gridLeft + HorizontalStep;
        return step;
    case ScrollDirection::Right:
        if (s.viewWidth() >= s.columnsWidth) return std::nullopt;
        if (s.gridLeft + s.columnsWidth <= s.width - s.barWidth + HorizontalStep)
            step.gridLeft = s.width - s.barWidth - s.columnsWidth;
        else
            step.gridLeft = s.gridLeft - HorizontalStep;
        return step;
    case ScrollDirection::None:
        break;
    }
    return std::nullopt;
}

int edgeHitColumn(double x, const std::vector<ColumnSpan> &columns, int gridLeft)
{
    // A right edge counts within 1 px either way. Where edges overlap, the later column wins. The
    // result is 1-based, with 0 for no edge.
    int hit = 0;
    for (size_t j = 0; j < columns.size(); ++j) {
        const double right = columns[j].left + gridLeft + columns[j].width;
        if (right - 1 <= x && x <= right + 1) hit = int(j) + 1;
    }
    return hit;
}

GridPress pressOnGrid(int button, double x, double y, const GridViewState &s,
                      const std::vector<ColumnSpan> &columns)
{
    GridPress press;
    // Only button 1 acts, and a grid with no columns ignores presses.
    if (button != 1 || columns.empty()) return press;
    const qint64 bottom = qint64(s.headerHeight) + s.contentHeight();
    if (y > bottom) return press;
    // The row-number strip covers whatever columns are scrolled under it, and the corner above
    // the vertical bar covers those beyond the visible right edge: an edge there is not the
    // user's to grab.
    const bool overColumns = x > s.stripWidth && x <= s.width - s.barWidth;
    const int edge = overColumns ? edgeHitColumn(x, columns, s.gridLeft) : 0;
    // The edge test comes before the header test, so an edge grabs the splitter in the header and
    // in the rows alike. splitterLeft is the right edge less one pixel.
    if (edge > 0) {
        const ColumnSpan &c = columns[size_t(edge - 1)];
        press.kind = GridPress::Splitter;
        press.column = edge;
        press.splitterLeft = c.left + s.gridLeft + c.width - 1;
        press.mouseX = roundEven(x - press.splitterLeft);
        return press;
    }
    if (y <= s.headerHeight) return press;
    int column = 1;
    // A press takes the last column whose left neighbour ends before x. Everything right of the
    // columns falls to the last one.
    for (size_t j = 0; j + 1 < columns.size(); ++j)
        if (columns[j].left + s.gridLeft + columns[j].width < x) column = int(j) + 2;
    press.kind = GridPress::Select;
    press.column = column;
    // Example: header 20, scrollTop -40, rowHeight 16 and y 30 give floor(50/16) + 1 = 4.
    press.row = qint32(std::floor((y - s.headerHeight - s.scrollTop) / s.rowHeight)) + 1;
    return press;
}

bool showsSizer(double x, double y, const GridViewState &s, const std::vector<ColumnSpan> &columns,
                int verticalBarLeft)
{
    const qint64 bottom = qint64(s.headerHeight) + s.contentHeight();
    if (x <= s.stripWidth || y > bottom) return false;
    return edgeHitColumn(x, columns, s.gridLeft) > 0 && x <= verticalBarLeft;
}

int splitterLeftWhileDragging(double x, int mouseX, int gridLeft, int columnLeft)
{
    // The splitter stays 5 to 510 px right of the column's screen left. widthFromSplitter adds one
    // pixel, which makes widths of 6 to 511.
    const int lo = gridLeft + 5 + columnLeft;
    const int hi = gridLeft + 510 + columnLeft;
    const double p = x - mouseX;
    if (p < lo) return lo;
    if (p > hi) return hi;
    return roundEven(p);
}

int widthFromSplitter(int splitterLeft, int gridLeft, int columnLeft)
{
    // This inverts pressOnGrid's splitterLeft = left + gridLeft + width - 1.
    return splitterLeft - gridLeft + 1 - columnLeft;
}

std::optional<qint32> scrollTopToShowRow(qint32 row, const GridViewState &s)
{
    // A row beyond the last one (the row a removal took away) is shown as the last row, so
    // that the view never scrolls past the end of the content.
    if (row > s.listCount) row = s.listCount;
    if (row < 1) return std::nullopt;
    const qint64 top = qint64(s.rowHeight) * (row - 1);
    // A row above the view is brought to its top, and a row below the view to its bottom. Example:
    // rowHeight 16, view 100, scrollTop 0 and row 8 give 100 - 128 = -28.
    if (top + s.scrollTop < 0) return qint32(-top);
    const qint64 view = s.viewHeight();
    if (view >= qint64(s.rowHeight) * row + s.scrollTop) return std::nullopt;
    return qint32(view - qint64(s.rowHeight) * row);
}

std::optional<int> gridLeftToShowColumn(const ColumnSpan &column, const GridViewState &s)
{
    // A column hidden under the strip is aligned to the strip's edge. One past the visible right
    // edge has its right edge aligned there.
    if (column.left + s.gridLeft < s.stripWidth) return s.stripWidth - column.left;
    const int visibleRight = s.width - s.barWidth;
    if (visibleRight >= column.left + column.width + s.gridLeft) return std::nullopt;
    return visibleRight - column.left - column.width;
}

} // namespace gridgeo
