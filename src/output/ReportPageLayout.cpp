/*
 * Builds the fixed label set of a list report page in the constructor. The caller then switches
 * the geometry between portrait and landscape with applyGeometry and writes one page of report
 * text into the cells with fillPage. Cells are found by names made of a column letter and a row
 * number, so the constructor must add every name that the two later methods look up.
 */
#include "output/ReportPageLayout.h"

#include "grid/List.h"
#include "output/PageArithmetic.h"

#include <limits>

namespace {
// Row n of cells starts at 2040 + 360 × (n − 1) twips: row 1 at 2040, row 2 at 2400; being 375
// high, each cell overlaps the next by 15 twips.
constexpr int firstCellTop = 2040;
constexpr int cellPitch = 360;
constexpr int cellHeight = 375;
} // namespace

ReportPageLayout::ReportPageLayout(const QString &name, const std::vector<Column> &columns,
                                   const QRect &title2Place, const QString &title2, const QString &header,
                                   int landscapeNoteWidth)
    : PrintLayout(name, QSize(12000, 15000), Qt::white), m_columns(columns),
      m_portraitNoteWidth(columns.back().width), m_landscapeNoteWidth(landscapeNoteWidth)
{
    PageLabel &t1 =
        addLabel(QStringLiteral("lblTitle1"), QStringLiteral(" PENVARA"), QRect(4320, 240, 2055, 495), 13.5);
    t1.bold = true;
    t1.alignment = Qt::AlignHCenter;

    PageLabel &t2 = addLabel(QStringLiteral("lblTitle2"), title2, title2Place, 12);
    t2.opaque = true;

    PageLabel &titles = addLabel(QStringLiteral("lblTITLES"), header, QRect(120, 1680, 11175, 375));
    titles.opaque = true;
    titles.background = QColor(0xE0, 0xE0, 0xE0);
    titles.border = true;

    // Each column gets CellRows cells named by its letter plus the row, such as A1 and A2, so n
    // columns give n × CellRows cell labels.
    for (const Column &c : m_columns) {
        for (int n = 1; n <= PageArithmetic::CellRows; ++n) {
            PageLabel &cell =
                addLabel(cellName(c.letter, n), QString(),
                         QRect(c.left, firstCellTop + cellPitch * (n - 1), c.width, cellHeight));
            cell.opaque = true;
            cell.border = true;
            cell.shrinkToFit = c.amounts;
        }
    }

    addLabel(QStringLiteral("lblPage"), QStringLiteral("Page"), QRect(4320, 14400, 615, 255));
    addLabel(QStringLiteral("lblPageFrom"), QStringLiteral("1"), QRect(4800, 14400, 855, 255)).alignment =
        Qt::AlignHCenter;
    addLabel(QStringLiteral("lblof"), QStringLiteral("of"), QRect(5640, 14400, 375, 255));
    addLabel(QStringLiteral("lblPageTo"), QStringLiteral("1"), QRect(6000, 14400, 735, 255)).alignment =
        Qt::AlignHCenter;
}

void ReportPageLayout::applyGeometry(bool landscape)
{
    // Landscape moves both titles 2000 twips right, widens the header and the note cells by 3300
    // twips and raises the footer by 3240 twips: the page is wider than it is high.
    label(QStringLiteral("lblTitle1")).place.moveLeft(landscape ? 6440 : 4440);
    label(QStringLiteral("lblTitle2")).place.moveLeft(landscape ? 4760 : 2760);
    label(QStringLiteral("lblTITLES")).place.setWidth(landscape ? 14475 : 11175);
    for (const char *footer : {"lblPage", "lblof", "lblPageFrom", "lblPageTo"})
        label(QLatin1String(footer)).place.moveTop(landscape ? 11160 : 14400);
    // Only rows 1 to LandscapeRows are resized; the rows below show only in portrait and keep the
    // width they were built with.
    const QChar note = m_columns.back().letter;
    for (int n = 1; n <= PageArithmetic::LandscapeRows; ++n)
        label(cellName(note, n)).place.setWidth(landscape ? m_landscapeNoteWidth : m_portraitNoteWidth);
}

void ReportPageLayout::fillPage(const List &report, qint64 page, PageOrientation orientation,
                                const QString &pageFrom, const QString &pageTo)
{
    const int rows = PageArithmetic::rowsPerPage(orientation);
    const bool portrait = orientation == PageOrientation::Portrait;
    const qint64 first = PageArithmetic::firstRow(page, rows);
    // The qint32 bound keeps the narrowing cast below from wrapping the row number of a very large
    // page.
    const auto item = [&report](qint64 row, int column) {
        // A row beyond the grid, however far, is an empty cell.
        if (row < 1 || row > std::numeric_limits<qint32>::max()) return QString();
        return report.GetItem(qint32(row), column);
    };
    for (int c = 1; c <= columnCount(); ++c) {
        const QChar letter = m_columns[size_t(c - 1)].letter;
        // Cell n of column c shows report row first + n − 1 of report column c, the same index c
        // that picks the letter.
        for (int n = 1; n <= PageArithmetic::LandscapeRows; ++n)
            label(cellName(letter, n)).caption = item(first + n - 1, c);
        for (int n = PageArithmetic::LandscapeRows + 1; n <= PageArithmetic::CellRows; ++n) {
            PageLabel &cell = label(cellName(letter, n));
            if (portrait) cell.caption = item(first + n - 1, c);
            // visible is set on every call, so a portrait page after a landscape one shows these
            // rows again with fresh captions.
            cell.visible = portrait;
        }
    }
    label(QStringLiteral("lblPageFrom")).caption = pageFrom;
    label(QStringLiteral("lblPageTo")).caption = pageTo;
}
