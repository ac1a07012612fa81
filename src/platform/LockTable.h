#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The kernel's table of the file locks that processes hold (/proc/locks). Every user may read it,
// and it names each locked file by its file system and inode, so it shows whether a lock file is
// held also where the file itself may not be opened: another user's, or one of mode 000.
class LockTable
{
public:
    // A file as the table names it.
    struct FileId
    {
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const FileId &) const = default;
    };
    // The file at `path` itself, not what a link there leads to; nothing where there is none.
    static std::optional<FileId> idOf(const QString &path);
    static std::optional<FileId> idOf(int descriptor);

    // Whether some process holds a lock on `file`; nothing where the table cannot be read.
    static std::optional<bool> lists(const FileId &file);

    // Whether the table shows the locks of every process on this computer. The kernel leaves out
    // those of processes that this process's /proc does not number: a copy outside the sandbox
    // that this one runs in, or in a sandbox of its own. Only where it shows them all does a file
    // missing from it tell that nobody holds it.
    static bool showsEveryProcess();

    // Where the table is read: a test's stand-in for one that cannot be read, or, empty, the
    // kernel's.
    static void setPath(const QString &path);
};
