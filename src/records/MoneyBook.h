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
    // Where a money action starts in the data grid's journal: taken before the action changes
    // anything and handed to save().
    int mark() const;
    // Always protected, like every write of the data file; false when the file was not written.
    // A save that fails takes back every change made since `since`, so that the grid keeps what
    // the file holds and a later save cannot write what the user was told was not saved. A save
    // that succeeds empties the journal, as settle() does.
    [[nodiscard]] bool save(int since) const;
    // After a successful save, in place of loading the data file back: the data grid already
    // holds exactly what that load would give, so only the journals are emptied, as a load
    // empties them.
    void settle() const;

    // What the windows show when save() failed (critical icon); no success message follows.
    static QString saveFailedText();
    // What the windows show, in the same way, when an action found no free row and the grid had
    // no room for one: the action changed nothing and saved nothing.
    static QString fullText();

private:
    List &m_grid;
    QString m_dataFile;
};
