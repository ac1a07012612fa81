#pragma once

#include <QString>

#include <utility>
#include <vector>

// A finished report before it goes into the report grid: column captions and widths (pixels)
// and the cell texts in report order, row after row, as many cells a row as there are columns.
// One flat vector: a report of a hundred thousand rows costs no allocation per row.
struct ReportTable
{
    std::vector<std::pair<QString, int>> columns;
    std::vector<QString> cells;

    int columnCount() const { return int(columns.size()); }
    qsizetype rowCount() const { return columns.empty() ? 0 : qsizetype(cells.size()) / columnCount(); }
    const QString &cell(qsizetype row, int column) const
    {
        return cells[size_t(row * columnCount() + column)];
    }
};
