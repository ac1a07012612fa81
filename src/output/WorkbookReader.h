#pragma once

#include <QString>

#include <functional>
#include <optional>

// Reads the cell values of the first sheet of an .xlsx workbook as texts: shared strings,
// inline strings, formula results, numbers and truth values. Bounded: a workbook or a part
// larger than the program would ever take is refused.
class WorkbookReader
{
public:
    static constexpr qint64 MaxFileSize = qint64(256) * 1024 * 1024;
    static constexpr qint64 MaxPartSize = qint64(512) * 1024 * 1024;

    // Calls `cell` for every non-empty cell of rows 1 to `rows` and columns 1 to `columns`, in
    // sheet order. False when the workbook cannot be read; cells read before a fault in the
    // sheet have been handed over.
    static bool read(const QString &path, int rows, int columns,
                     const std::function<void(int row, int column, const QString &text)> &cell);

    // The number of cells of the first sheet, when every part of the package is whole: read
    // with the right checksum and, for its XML parts, ending where their first element ends.
    // Otherwise nullopt.
    static std::optional<qint64> cellCount(const QString &path);
};
