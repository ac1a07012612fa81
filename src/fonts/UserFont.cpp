/*
 * Reads and writes the user font's name and size in the data grid's settings cells, and turns a
 * stored size text into points.
 */
#include "fonts/UserFont.h"

#include "grid/List.h"
#include "shell/DataFileWriter.h"
#include "shell/DataGridLayout.h"
#include "shell/ProgramFolder.h"

#include <QLocale>

#include <cmath>

UserFont UserFont::stored(const List &grid)
{
    return {grid.GetItem(DataGridLayout::FontNameRow, DataGridLayout::ValueColumn),
            grid.GetItem(DataGridLayout::FontSizeRow, DataGridLayout::ValueColumn)};
}

bool UserFont::store(List &grid, const UserFont &font)
{
    // Marks where the two changes start in the grid's undo log, so both can be taken back together
    // when the save fails.
    const int since = grid.UndoLogCount();
    grid.ChangeItem(DataGridLayout::FontNameRow, DataGridLayout::ValueColumn, font.name);
    grid.ChangeItem(DataGridLayout::FontSizeRow, DataGridLayout::ValueColumn, font.size);
    return DataFileWriter::saveOrTakeBack(grid, ProgramFolder::dataFile(), since);
}

std::optional<double> UserFont::points(const QString &size)
{
    QLocale c = QLocale::c();
    // In the C locale with group separators refused, the trimmed text " 8.25 " parses, while
    // "8,25" and "1,000" do not.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(size.trimmed(), &ok);
    if (!ok || !std::isfinite(value) || value <= 0) return std::nullopt;
    return value;
}

QString UserFont::sizeText(double points)
{
    // Fifteen significant digits in 'g' form drop trailing zeros: 8.0 gives "8" and 8.25 gives
    // "8.25".
    return QString::number(points, 'g', 15);
}
