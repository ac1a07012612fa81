#pragma once

#include <QString>

#include <optional>

class List;

// The first step of every report from the menu: the data file as saved, loaded into a grid of
// the reports window and checked.
class ReportLoad
{
public:
    // Loads `dataFile` into `grid` and checks its settings rows. Returns what went wrong, as the
    // message the user sees before the program ends, or nothing when the grid holds the file.
    // The file itself is only read.
    static std::optional<QString> load(List &grid, const QString &dataFile);

    static QString invalidFormatText();
};
