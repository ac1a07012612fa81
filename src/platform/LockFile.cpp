#include "platform/LockFile.h"

#include "platform/FileOwner.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Removes `name` while the descriptor `fd` holds it, if it is still the file held there.
void removeHeld(int fd, const QByteArray &name)
{
    struct stat held;
    struct stat there;
    if (::fstat(fd, &held) != 0 || held.st_nlink == 0 || ::lstat(name.constData(), &there) != 0) return;
    if (held.st_dev == there.st_dev && held.st_ino == there.st_ino) ::unlink(name.constData());
}
} // namespace

LockFile::LockFile(const QString &path) : m_path(path) {}

LockFile::~LockFile()
{
    release();
}

LockFile::Outcome LockFile::make(const QByteArray &content)
{
    if (m_fd >= 0) return Outcome::Made;
    const QByteArray name = QFile::encodeName(m_path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        m_error = errno;
        return m_error == EEXIST ? Outcome::Exists : Outcome::Failed;
    }
    // A copy started as root in a user's folder leaves him a lock that he may judge himself, not
    // one that only the kernel's lock table can tell about.
    FileOwner::adopt(fd, m_path);
    // Whoever judges a lock locks it for a moment only: that is waited out. A file system that
    // takes no such lock leaves the file unlocked, as QLockFile leaves it.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    qsizetype written = 0;
    int error = 0;
    while (written < content.size() && error == 0) {
        const ssize_t n = ::write(fd, content.constData() + written, size_t(content.size() - written));
        if (n > 0)
            written += n;
        else if (n == 0 || errno != EINTR)
            error = n < 0 ? errno : ENOSPC;
    }
    if (error != 0) {
        removeHeld(fd, name);
        ::close(fd);
        m_error = error;
        return Outcome::Failed;
    }
    // On the disk before it counts: a lock cut short by a power cut says nothing of its copy.
    ::fdatasync(fd);
    m_fd = fd;
    return Outcome::Made;
}

void LockFile::release()
{
    if (m_fd < 0) return;
    removeHeld(m_fd, QFile::encodeName(m_path));
    ::close(m_fd);
    m_fd = -1;
}
