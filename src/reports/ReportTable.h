#pragma once

#include "grid/List.h"

#include <QString>

#include <utility>
#include <vector>

// A finished report before it goes into the report grid: its column captions and widths
// (pixels), and its rows as row numbers of the grid it was read from, in report order. Report
// column c shows the source's column sourceColumns[c]. Nothing of a cell is copied until the
// report grid takes the rows, and then only a reference to each text; so the table is read
// while its source lives and has not changed.
struct ReportTable
{
    std::vector<std::pair<QString, int>> columns;
    const List *source = nullptr;
    std::vector<int> sourceColumns;
    std::vector<qint32> rows;

    int columnCount() const { return int(columns.size()); }
    qsizetype rowCount() const { return qsizetype(rows.size()); }
    QString cell(qsizetype row, int column) const
    {
        return source->cellAt(rows[size_t(row)], sourceColumns[size_t(column)]).Text;
    }
};
