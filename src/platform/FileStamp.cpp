/*
 * Builds stamps from stat() results; a transform set by setTransform is applied to every stamp
 * of() returns.
 */
#include "platform/FileStamp.h"

#include <QFile>

#include <sys/stat.h>

namespace {
FileStamp::Transform transform = nullptr;
} // namespace

std::optional<FileStamp> FileStamp::of(const QString &path)
{
    struct stat st;
    // An empty path is refused before stat is called.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return of(st);
}

FileStamp FileStamp::of(const struct stat &st)
{
    FileStamp stamp;
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    stamp.size = qint64(st.st_size);
    stamp.modifiedSeconds = qint64(st.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = qint64(st.st_mtim.tv_nsec);
    stamp.changedSeconds = qint64(st.st_ctim.tv_sec);
    stamp.changedNanoseconds = qint64(st.st_ctim.tv_nsec);
    // The path overload goes through here, so the transform reaches stamps from both overloads.
    if (transform) transform(stamp);
    return stamp;
}

void FileStamp::setTransform(Transform t)
{
    transform = t;
}
