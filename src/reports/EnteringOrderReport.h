#pragma once

#include <QString>

class List;

// The report "Transactions by entering order": the data file's transaction log, every row of it
// in file order, so that report row r is data-grid row r.
class EnteringOrderReport
{
public:
    enum class Result
    {
        Built,
        InvalidFormat
    };

    static Result build(List &report, const QString &dataFile);
    // Column 1 of rows 1 to 5 must read the settings rows' names exactly.
    static bool hasSignature(const List &grid);
    static QString invalidFormatText();
};
