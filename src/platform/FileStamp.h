#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Tells one version of a file from another without reading it: every save renames a new file
// into place, so the file's identity changes with each save, and its size and time with any
// write in place.
struct FileStamp
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;

    // Nothing when there is no file at `path` or it cannot be examined.
    static std::optional<FileStamp> of(const QString &path);
    bool operator==(const FileStamp &) const = default;
};
