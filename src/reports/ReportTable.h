#pragma once

#include <QString>

#include <utility>
#include <vector>

// A finished report before it goes into the report grid: column captions and widths (pixels)
// and the rows' cell texts in report order.
struct ReportTable
{
    using Row = std::vector<QString>;
    std::vector<std::pair<QString, int>> columns;
    std::vector<Row> rows;
};
