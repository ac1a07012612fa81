#pragma once

#include "platform/FileStamp.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The kernel's table of the file locks that processes hold (/proc/locks). Every user may read it,
// and it names each locked file by its file system and inode, so it shows whether a lock file is
// held also where the file itself may not be opened: another user's, or one of mode 000. Its
// reading costs the kernel more than in proportion to its length, which other programs' locks can
// make long: seconds for tens of thousands.
class LockTable
{
public:
    struct Look
    {
        bool held = false;     // a process holds a lock on the file
        bool ownShown = false; // the table shows this process's own lock beside it
    };
    // What the table shows of the file at `path`, and of `ownFile`, a file beside it that this
    // process holds locked, from at most `readings` readings: one where the file shows held, two
    // where not, as a line can slip past a reading while other locks come and go. The table names
    // a folder's files under the device that it gives this process's own lock there: mostly
    // stat()'s, but btrfs gives each subvolume a number of its own, and the table the file
    // system's. Nothing where the table cannot be read or either file is not there.
    static std::optional<Look> look(const QString &path, const QString &ownFile, int readings);

    // Whether a file missing from the table, beside `ownFile` whose lock the table showed, is held
    // by nobody: the table shows the locks of every process on this computer, and the file system
    // keeps its locks on this computer. The kernel leaves out the locks of processes that this
    // process's /proc does not number: a copy outside the sandbox that this one runs in, or in a
    // sandbox of its own.
    static bool showsEveryHolderBeside(const QString &ownFile);

    // How often this process has read the table, for the measures of a start's cost.
    static int readings();

    // One line of the table: the process that holds a lock, and the file as the table names it;
    // nothing for a line of a process that waits for a lock, or one that names no file.
    struct Line
    {
        qint64 pid = 0;
        quint64 device = 0;
        quint64 inode = 0;
    };
    static std::optional<Line> parse(const char *line);
};

// Whether a process on this computer holds a lock file, judged here only. A lock of this
// process's own on the file, taken without waiting, fails only while another open file holds it
// locked: another process's, or this one's through another lock. The kernel's table is read only
// for a file that this process cannot open, and there only under a lock of this process's own
// beside it, at its removal: one holder lives for one start, and reads the table
// LockWaits::MostTableReadings times at most.
class LockHolder
{
public:
    LockHolder();

    enum class Verdict
    {
        Nobody,
        Someone,
        Unseen // whether a process holds it cannot be seen from here
    };
    // A file that cannot be opened has the table's answer of its removal where it is still the
    // file asked about, and is Unseen before.
    Verdict of(const QString &path);

    struct Removal
    {
        enum class Outcome
        {
            Removed,
            MadeAnew, // another file is there now, or this one changed
            Held,
            Unseen,
            Failed // `error` says why
        };
        Outcome outcome;
        int error = 0;
    };
    // Removes the file at `path` if nobody holds it, and only while it is the file `judged`,
    // whoever owns it and whatever its mode: its folder says whether it may go. `ownFile` is a
    // removal mark beside it that this process holds: where the table shows that one, it shows the
    // holders of this folder's files. Where a holder can neither be seen nor ruled out, the file
    // goes only if `unseenGoes`.
    Removal removeUnheld(const QString &path, const FileStamp &judged, const QString &ownFile,
                         bool unseenGoes);

private:
    // What the table shows of the file `judged` at `path`, kept for of().
    Verdict askTable(const QString &path, const FileStamp &judged, const QString &ownFile);

    int m_readingsBefore;
    // The table's last answer, for a file that has not changed since.
    std::optional<FileStamp> m_asked;
    Verdict m_answer = Verdict::Unseen;
};
