#pragma once

#include <QString>

class List;

// The data grid's settings rows (rows 1 to 7, name in column 1, value in column 2), its
// signature and the layout a new data grid gets.
class DataGridLayout
{
public:
    enum SettingsRow
    {
        PasswordRow = 1,
        TotalBalanceRow = 2,
        TotalIncomeRow = 3,
        TotalExpenseRow = 4,
        VersionRow = 5,
        FontNameRow = 6,
        FontSizeRow = 7,
    };
    static constexpr int NameColumn = 1;
    static constexpr int ValueColumn = 2;
    static constexpr int DataColumns = 14;
    static constexpr int SettingsRows = 7;

    // The name in column 1 of settings row `row`.
    static QString rowName(int row);
    // True when column 1 of rows 1 to 5 reads exactly the settings rows' names.
    static bool signatureValid(const List &grid);
    // Puts the fourteen data columns in front of the grid's columns, drops the column a new
    // grid starts with and writes the seven settings rows ("0" in the totals). Saves nothing.
    static void firstRunSetup(List &grid);
    // True when row 1, column 1 reads "Password:".
    static bool hasSettingsRows(const List &grid);

    // "Version 1.0.8".
    static QString versionCaption();
};
