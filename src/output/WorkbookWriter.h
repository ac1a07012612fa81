#pragma once

#include <QString>

#include <functional>

class List;

// Writes a grid into an .xlsx workbook for the desktop's spreadsheet application: grid row i is
// sheet row i, grid column k is sheet column k ("A" to "AF"); no captions, widths or formats.
// Every cell is written as a text value, never as a formula.
class WorkbookWriter
{
public:
    static constexpr int Columns = 32;

    // The private folder beside the target that the workbook is made in ("workbook-" and six
    // letters or digits), and the name it has there until it is finished.
    static QString workFolderPrefix();
    static QString stagedName();

    // "A" for 1, "Z" for 26, "AA" for 27, "AF" for 32.
    static QString columnLetters(int column);

    // Rows whose cells are all empty are skipped; `progress` hears the number of each row
    // written. False when the workbook could not be made or written whole, a cell that cannot
    // take its text included; the library's temporary files are gone either way.
    static bool write(const QString &path, const List &grid,
                      const std::function<void(qint32 row)> &progress = {});
};
