#pragma once

#include <QString>

#include <functional>

// Finds out once whether a spreadsheet application can open an .xlsx workbook here.
class SpreadsheetProbe
{
public:
    // Tests replace how the desktop is asked; the default asks xdg-mime and the PATH.
    using Check = std::function<bool()>;
    static void setCheck(Check check);

    // True when a spreadsheet application is available. Otherwise the marker receives its text.
    static bool run();

    // The marker's name below the program folder, and all that it ever holds.
    static QString markerName();
    static constexpr char MarkerText[] = "ERROR";

    // The default check: a desktop handler for .xlsx that xdg-open would start, or
    // libreoffice, soffice or gnumeric on the PATH.
    static bool desktopCanOpenWorkbooks();
};
