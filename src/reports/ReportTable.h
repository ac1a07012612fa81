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
    ReportTable() = default;
    ReportTable(const ReportTable &) = default;
    ReportTable(ReportTable &&) = default;
    ReportTable &operator=(const ReportTable &) = default;
    ReportTable &operator=(ReportTable &&) = default;
    ~ReportTable() { keepSpareRows(std::move(rows)); }

    std::vector<std::pair<QString, int>> columns;
    const List *source = nullptr;
    std::vector<int> sourceColumns;
    // Starts in the memory of the last table let go. A report on a large grid lists a million
    // rows, and memory the program has not touched yet costs a page fault every 4 KiB, dearer
    // than listing the rows: without it the second report after a start paid for a new list,
    // since what the first let go had been taken by smaller things meanwhile. Reports are built
    // on one thread.
    std::vector<qint32> rows = takeSpareRows();

    int columnCount() const { return int(columns.size()); }
    qsizetype rowCount() const { return qsizetype(rows.size()); }
    QString cell(qsizetype row, int column) const
    {
        return source->cellAt(rows[size_t(row)], sourceColumns[size_t(column)]).Text;
    }

private:
    static std::vector<qint32> &spareRows()
    {
        static std::vector<qint32> spare;
        return spare;
    }
    static std::vector<qint32> takeSpareRows()
    {
        std::vector<qint32> rows;
        rows.swap(spareRows());
        rows.clear();
        return rows;
    }
    static void keepSpareRows(std::vector<qint32> &&rows)
    {
        if (rows.capacity() > spareRows().capacity()) spareRows() = std::move(rows);
    }
};
