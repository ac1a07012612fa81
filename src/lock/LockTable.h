#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// The kernel's table of the file locks that processes hold (/proc/locks). Every user may read it,
// and it names each locked file by its file system and inode, so it shows whether a lock file is
// held also where the file itself may not be opened: another user's, or one of mode 000.
class LockTable
{
public:
    // A file as stat() names it.
    struct FileId
    {
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const FileId &) const = default;
    };
    // The file at `path` itself, not what a link there leads to; nothing where there is none.
    static std::optional<FileId> idOf(const QString &path);

    // Whether some process on this computer holds a lock on the file at `path`; nothing where the
    // table cannot be read or there is no such file.
    static std::optional<bool> holds(const QString &path);
    // The same for each of `paths`, from one reading of the table (two where one is missing): a
    // reading costs the kernel more than in proportion to the table's length, which other
    // programs' locks can make long.
    static std::optional<QList<bool>> holdEach(const QStringList &paths);
    // Whether one reading of the table shows the file at `path` held. A line may slip past one
    // reading: false tells nothing.
    static bool shownHeld(const QString &path);

    // Whether a file missing from the table is held by nobody: the table shows the locks of every
    // process on this computer, the file system keeps its locks on this computer, and the table
    // shows the lock this process holds on `ownFile`, which lies beside the files in question.
    // The kernel leaves out the locks of processes that this process's /proc does not number: a
    // copy outside the sandbox that this one runs in, or in a sandbox of its own.
    static bool showsEveryHolder(const QString &ownFile);
    // All of that but the table's showing of `ownFile`, which the caller read along with the
    // files in question.
    static bool showsEveryHolderBeside(const QString &ownFile);

    // Where the table is read: a test's stand-in, or, empty, the kernel's.
    static void setPath(const QString &path);
    // How often this process has read the table, for the measures of a start's cost.
    static int readings();

    // One line of the table: the process that holds a lock, and the file as the table names it;
    // nothing for a line of a process that waits for a lock, or one that names no file.
    struct Line
    {
        qint64 pid = 0;
        FileId file;
    };
    static std::optional<Line> parse(const char *line);
};
