#pragma once

#include <QString>

class List;

// The data grid is written to the data file only through here, always protected, so that an
// end of the program asked for meanwhile waits for the write (see ProgramEnd). A data file whose
// content another program changed since the grid loaded or saved it is never written over: the
// write is refused like one that failed, and that program's data stays. It is looked at right
// before the new file takes its place, after any set-password window. A file that only looks
// changed (touched, chmod, numbered anew by its file system, or the same bytes written again)
// is saved over as usual.
class DataFileWriter
{
public:
    [[nodiscard]] static bool save(List &grid);
    // Under a file name: the grid asks the set-password window before it writes.
    [[nodiscard]] static bool saveAs(List &grid);
    // Writes the grid back to the data file in the form it was loaded in, protected or plain,
    // without asking for anything: the start-up puts what it could read of a damaged data file
    // in the file's place.
    [[nodiscard]] static bool saveAsLoaded(List &grid);
    // Writes the grid to `file`, protected. A write that fails takes back every change the
    // grid's journal holds above `since` (its UndoLogCount() before the changes), so that the
    // grid keeps what the file holds and a later save cannot write what the user was told was
    // not saved. A write that succeeds empties the journal: it serves only to take back a failed
    // save, and would otherwise grow with every change for as long as the program runs.
    [[nodiscard]] static bool saveOrTakeBack(List &grid, const QString &file, int since);

    // Why the last write through here failed.
    enum class Failure
    {
        None,
        Unwritable,
        ChangedElsewhere
    };
    static Failure lastFailure();
    // What the windows show when a save failed (critical icon), for the last failure; no success
    // message follows.
    static QString saveFailedText();
    // `what` could not be written, followed by the data file, the system's reason for the last
    // failure and what the user can do.
    static QString unwritableText(const QString &what);
    static QString changedElsewhereText();
};
