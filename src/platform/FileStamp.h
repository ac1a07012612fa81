#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

struct stat;

// Tells one version of a file from another without reading it: every save renames a new file
// into place, so the file's identity changes with each save, and its size and times with any
// write in place. The change time goes with the modification time because no program can put it
// back: a rewrite in place at the same size whose modification time was set back (cp -p, rsync
// --inplace -t, touch -r, an archive restore) still shows. A stamp that differs says only that
// the file may have changed: a touch, a chmod, a new hard link, a file system that numbers its
// files anew (FAT and exFAT once the kernel forgets the file, SMB without server inode numbers),
// a medium mounted again or a sync tool that writes the same bytes again all give a new stamp to
// the same content. Whoever must know compares the content (ContentDigest).
struct FileStamp
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    qint64 changedSeconds = 0;
    qint64 changedNanoseconds = 0;

    // Nothing when there is no file at `path` or it cannot be examined.
    static std::optional<FileStamp> of(const QString &path);
    // The stamp of what stat() or fstat() found.
    static FileStamp of(const struct stat &status);
    bool operator==(const FileStamp &) const = default;

    // Changes every stamp of() gives before it is returned, so that the tests can show the
    // program a file system that numbers a file anew; nullptr gives the stamps as they are.
    using Transform = void (*)(FileStamp &stamp);
    static void setTransform(Transform transform);
};
