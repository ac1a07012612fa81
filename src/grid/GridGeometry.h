#pragma once

#include <QtGlobal>

#include <optional>
#include <vector>

// The arithmetic of the grid control's screen side: which rows are drawn, where the thumbs go,
// how far a scroll step, a drag or a resize moves the content, and what a mouse press hits.
// Everything is in pixels; the grid area's left edge (`gridLeft`) is the horizontal offset,
// the row-number strip's width when not scrolled.
struct GridViewState
{
    int width = 0; // the control
    int height = 0;
    int headerHeight = 20; // picTop
    int barHeight = 16;    // PicScrH
    int barWidth = 16;     // PicScrV
    int arrowSize = 16;    // each arrow button, both ways
    int stripWidth = 0;    // picCnt
    int rowHeight = 16;
    qint32 listCount = 1;
    qint32 scrollTop = 0; // 0 or negative
    int gridLeft = 0;     // picOzadje.Left
    int columnsWidth = 0; // picOzadje.Width: sum of (column width + 1)

    int viewHeight() const { return height - headerHeight - barHeight; }
    int viewWidth() const { return width - barWidth - stripWidth; }
    qint64 contentHeight() const { return qint64(rowHeight) * listCount; }
    int verticalTrack() const { return viewHeight() - 2 * arrowSize; }
    int horizontalTrack() const { return width - stripWidth - 2 * arrowSize - barWidth; }
};

// A column picture's place inside the grid area.
struct ColumnSpan
{
    int left = 0;
    int width = 0;
};

namespace gridgeo {

// Nearest integer, ties to the even one (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
qint32 roundEven(double value);

// The rows a drawing covers: first to last, the picture's top inside the grid area.
struct DrawnRows
{
    qint32 first = 0;
    qint32 last = 0;
    qint32 top = 0;
};
DrawnRows drawnRows(qint32 scrollTop, int rowHeight, int areaHeight, qint32 listCount);

// A thumb's place (top or left, in its bar's coordinates) and size (height or width).
struct Thumb
{
    bool visible = false;
    double pos = 0;
    double size = 0;
};
Thumb verticalThumb(const GridViewState &s);
Thumb horizontalThumb(const GridViewState &s);

// The grab offset of a press on a bar: inside the thumb (edges included) the distance to its
// leading edge, elsewhere half the thumb, so that the thumb centres on the pointer.
int grabOffset(double pointer, double thumbPos, double thumbSize);

// Where a dragged thumb's leading edge may go, and the content position it stands for. The
// content position is empty when the thumb fills its whole travel.
double clampVerticalThumb(double wanted, const GridViewState &s, double thumbHeight);
std::optional<qint32> scrollTopForThumb(double thumbTop, const GridViewState &s, double thumbHeight);
double clampHorizontalThumb(double wanted, const GridViewState &s, double thumbWidth);
std::optional<double> gridLeftForThumb(double thumbLeft, const GridViewState &s, double thumbWidth);

// After the control or the grid area changed size: the vertical offset that leaves no empty
// space below the last row, and the grid area's left that leaves none right of the last column.
qint32 scrollTopInRange(const GridViewState &s);
int gridLeftInRange(const GridViewState &s);

// The row-number strip's width for the given row count and width of "_".
int stripWidthFor(qint32 listCount, int underscoreWidth);

// One step of a held scroll arrow. Empty when the content is already at that end.
enum class ScrollDirection
{
    None,
    Up,
    Down,
    Left,
    Right
};
ScrollDirection directionForTag(const char *tag);
struct ScrollStep
{
    qint32 scrollTop = 0;
    int gridLeft = 0;
};
constexpr int HorizontalStep = 15;
std::optional<ScrollStep> scrollTick(ScrollDirection direction, const GridViewState &s);

// Mouse on the grid control (grid area, header strip and row-number strip).
int edgeHitColumn(double x, const std::vector<ColumnSpan> &columns, int gridLeft);
struct GridPress
{
    enum Kind
    {
        None,
        Splitter,
        Select
    } kind = None;
    int column = 0;       // the splitter's column, or the column to activate
    int splitterLeft = 0; // Splitter
    int mouseX = 0;       // Splitter: grab offset
    qint32 row = 0;       // Select
};
GridPress pressOnGrid(int button, double x, double y, const GridViewState &s,
                      const std::vector<ColumnSpan> &columns);
// Whether the east-west sizing pointer shows for a move without a button.
bool showsSizer(double x, double y, const GridViewState &s, const std::vector<ColumnSpan> &columns,
                int verticalBarLeft);
int splitterLeftWhileDragging(double x, int mouseX, int gridLeft, int columnLeft);
int widthFromSplitter(int splitterLeft, int gridLeft, int columnLeft);

// Keeping the selected row and the active column in view after an editor key. Empty when
// nothing has to move.
std::optional<qint32> scrollTopToShowRow(qint32 row, const GridViewState &s);
std::optional<int> gridLeftToShowColumn(const ColumnSpan &column, const GridViewState &s);

} // namespace gridgeo
