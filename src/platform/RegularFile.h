#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

class QFile;

// Reading a file that the user chose, or that anyone could have put in the data file's place.
// Only a regular file is opened: opening a pipe for reading waits for a writer, possibly forever,
// and a device or a folder is no file of ours. The check is made on the file that was opened, so
// nothing can be swapped in between.
class RegularFile
{
public:
    // Opens `path` into `file` with `mode`, ReadOnly and perhaps flags such as Unbuffered. False,
    // and `file` left closed, for anything that is no regular file or cannot be opened; then
    // *error, where given, is the system's reason why it could not be opened, or 0 for one that
    // opened but is no regular file.
    [[nodiscard]] static bool open(QFile &file, const QString &path,
                                   QIODevice::OpenMode mode = QIODevice::ReadOnly, int *error = nullptr);

    enum class Outcome
    {
        Read,
        Missing,
        Unreadable, // no regular file, no access, or it changed while it was read
        TooLarge
    };
    // The whole file into *bytes, which takes room for the file's size and no more; a file of
    // more than `limit` bytes is not read.
    static Outcome readWhole(const QString &path, qint64 limit, QByteArray *bytes);
};
