#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool RegularFile::open(QFile &file, const QString &path, QIODevice::OpenMode mode, int *error)
{
    // Without O_NONBLOCK the open of a pipe would wait for a writer before fstat could look.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (error) *error = fd < 0 ? errno : 0;
    if (fd < 0) return false;
    struct stat status;
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        !file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

RegularFile::Outcome RegularFile::readWhole(const QString &path, qint64 limit, QByteArray *bytes)
{
    if (!QFileInfo::exists(path)) return Outcome::Missing;
    QFile file;
    if (!open(file, path)) return Outcome::Unreadable;
    const qint64 size = file.size();
    if (size > limit) return Outcome::TooLarge;
    // One byte more than the file holds tells a file that grew since it was measured.
    QByteArray read = file.read(size + 1);
    if (file.error() != QFileDevice::NoError || read.size() != size) return Outcome::Unreadable;
    *bytes = std::move(read);
    return Outcome::Read;
}
