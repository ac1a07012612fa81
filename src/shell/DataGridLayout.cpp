/*
 * Keeps each of the fourteen data columns' caption and width, and the seven settings rows' names,
 * as constant tables indexed from zero, while grid rows and columns count from one. rowName maps a
 * row to its name; the two checks compare column 1 with those names, and firstRunSetup builds a
 * new grid from both tables, writing the password row's name last.
 */
#include "shell/DataGridLayout.h"

#include "grid/List.h"

#include <array>

namespace {
struct DataColumn
{
    const char *caption;
    int width;
};

// Entry i becomes grid column i + 1 in firstRunSetup, so the order here is the order of the
// columns.
constexpr std::array<DataColumn, DataGridLayout::DataColumns> kColumns{{
    {"Property Name", 100},
    {"Value", 60},
    {"Income", 60},
    {"Note", 60},
    {"Current", 60},
    {"Expense", 60},
    {"Note", 60},
    {"Current", 60},
    {"Date", 60},
    {"Transaction", 60},
    {"Income", 60},
    {"Expense", 60},
    {"Balance", 60},
    {"Note", 60},
}};

constexpr std::array<const char *, DataGridLayout::SettingsRows> kRowNames{
    "Password:", "Total Balance:", "Total Income:", "Total Expense:", "Version:", "Font Name:", "Font Size:"};
} // namespace

QString DataGridLayout::rowName(int row)
{
    // Any row outside 1 to 7, such as 0 or 8, gives an empty text; row 3 reads kRowNames[2],
    // "Total Income:".
    if (row < 1 || row > SettingsRows) return QString();
    return QString::fromLatin1(kRowNames[size_t(row - 1)]);
}

bool DataGridLayout::signatureValid(const List &grid)
{
    // Only rows 1 to 5 are compared, so the font rows may hold any name.
    for (int row = PasswordRow; row <= VersionRow; ++row) {
        if (grid.GetItem(row, NameColumn) != rowName(row)) return false;
    }
    return true;
}

bool DataGridLayout::hasSettingsRows(const List &grid)
{
    return grid.GetItem(PasswordRow, NameColumn) == rowName(PasswordRow);
}

void DataGridLayout::firstRunSetup(List &grid)
{
    for (int i = 0; i < DataColumns; ++i) {
        grid.AddColumn(i + 1, kColumns[size_t(i)].width, QString::fromLatin1(kColumns[size_t(i)].caption));
    }
    // With fourteen columns placed in front, the column a new grid started with now sits at
    // DataColumns + 1, that is 15.
    grid.RemoveColumn(DataColumns + 1);
    // Six rows are added on top of the row the grid already has, giving the seven settings rows.
    grid.AddMoreThanOneRow(SettingsRows - 1);
    for (int row = TotalBalanceRow; row <= FontSizeRow; ++row)
        grid.ChangeItem(row, NameColumn, rowName(row));
    for (int row = TotalBalanceRow; row <= TotalExpenseRow; ++row)
        grid.ChangeItem(row, ValueColumn, QStringLiteral("0"));
    // Written last: the row that marks the grid as set up.
    grid.ChangeItem(PasswordRow, NameColumn, rowName(PasswordRow));
}

QString DataGridLayout::versionCaption()
{
    return QStringLiteral("Version %1.%2.%3")
        .arg(PENVARA_VERSION_MAJOR)
        .arg(PENVARA_VERSION_MINOR)
        .arg(PENVARA_VERSION_REVISION);
}
