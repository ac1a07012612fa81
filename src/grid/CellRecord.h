#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// One cell of a grid: its text and the three flags and colour it is drawn with.
struct CellRecord
{
    QString Text;
    bool Bold = false;
    bool Italic = false;
    bool Underlined = false;
    qint32 Color = 0;

    bool isNew() const { return Text.isEmpty() && !Bold && !Italic && !Underlined && Color == 0; }
    // Bold, underlined, italic, in that order: "100" is a cell that is bold only.
    QString formatDigits() const;
    void setFormatDigits(const QString &digits);
};

// A row of cells numbered 1 to 32. Storage grows only as far as the last cell ever written, so
// a 14-column grid does not pay for 32 cells per row. Removing the first column only moves the
// row's start: the report builders strip leading columns off every row of large grids.
class GridRow
{
public:
    static constexpr int MaxColumns = 32;

    const CellRecord &cell(int column) const;
    // `columns` is how many columns the grid has: storage grows to that at once, not cell by cell.
    CellRecord &cellRef(int column, int columns = 0);
    void resetCell(int column);
    // Moves the cells from `column` on one place to the right; the cell at `column` becomes new.
    void insertCell(int column);
    // Moves the cells after `column` one place to the left; the last cell becomes new. Returns
    // the removed cell.
    CellRecord removeCell(int column);
    bool hasText() const;
    // The highest column that has storage; every cell after it is new.
    int lastStoredColumn() const { return int(m_cells.size()) - m_start; }

private:
    std::vector<CellRecord> m_cells; // column c is m_cells[m_start + c - 1]
    int m_start = 0;
};
