#pragma once

#include <QString>

class List;

// The data grid together with the data file it is saved to after every change.
class MoneyBook
{
public:
    MoneyBook(List &grid, const QString &dataFile) : m_grid(grid), m_dataFile(dataFile) {}

    List &grid() const { return m_grid; }
    QString dataFile() const { return m_dataFile; }
    // Always protected, like every write of the data file; false when the file was not written.
    [[nodiscard]] bool save() const;

    // What the windows show when save() failed (critical icon); no success message follows.
    static QString saveFailedText();

private:
    List &m_grid;
    QString m_dataFile;
};
