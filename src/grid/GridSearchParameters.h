#pragma once

#include <QString>

// The search parameters that FindText reads: the column range, the search text and the
// Exact Match box. The settings window owns one set for the data grid; callers set them right
// before every call, since FindText empties both column labels, hit or miss.
struct GridSearchParameters
{
    QString fromColumn;      // lblFindFromColumn: first column as decimal text, "" for column 1
    QString toColumn;        // lblFindToColumn: last column as decimal text, "" for ColumnCount
    QString text;            // txttoFind: what a longer cell must equal as a whole while exactMatch is set
    bool exactMatch = false; // ExactMatch box: set, containing the search text is not enough
};
