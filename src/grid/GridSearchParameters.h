#pragma once

#include <QString>

// The search parameters that FindText reads: the column range, the search text and the
// Exact Match box. The settings window owns one set for the data grid.
struct GridSearchParameters
{
    QString fromColumn; // caption of the first column label, "" when emptied
    QString toColumn;
    QString text;
    bool exactMatch = false;
};
