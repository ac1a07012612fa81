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

    // Loads the data file into `report` and keeps the six log columns; a file whose signature
    // rows differ is no data file.
    static Result build(List &report, const QString &dataFile);
    static QString invalidFormatText();
};
