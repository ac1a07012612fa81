#include "platform/LockFile.h"


#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
LockFile::Hook g_beforeLocking = nullptr;
// A judge holds a new lock for microseconds: a second is a judge that stopped, or a stranger.
constexpr int LockingAttempts = 500;
constexpr useconds_t LockingPause = 2000;

// Whether `name` is still the file open as `fd`: while it is open, no other file can have its
// number.
bool stillThere(int fd, const QByteArray &name)
{
    struct stat held;
    struct stat there;
    return ::fstat(fd, &held) == 0 && held.st_nlink > 0 && ::lstat(name.constData(), &there) == 0 &&
           held.st_dev == there.st_dev && held.st_ino == there.st_ino;
}

// Removes `name` if it is still the file open as `fd`.
void removeHeld(int fd, const QByteArray &name)
{
    if (stillThere(fd, name)) ::unlink(name.constData());
}
} // namespace

void LockFile::setBeforeLocking(Hook hook)
{
    g_beforeLocking = hook;
}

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
    if (g_beforeLocking) g_beforeLocking(m_path);
    // Whoever judges a lock locks it for a moment only: that is waited out, but only so long, as a
    // judge that was stopped, or anyone else who opened the file meanwhile, could hold it for ever.
    // A file system that takes no such lock leaves the file unlocked, as QLockFile leaves it.
    for (int attempt = 0;; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EINTR)) break;
        if (attempt == LockingAttempts) {
            // Given up to whoever holds it: the take judges again what stands there.
            removeHeld(fd, name);
            ::close(fd);
            return Outcome::Exists;
        }
        if (errno == EWOULDBLOCK) ::usleep(LockingPause);
    }
    // A start that took the file for a left-over lock before it was locked may have removed it:
    // one that is no longer there is no lock.
    if (!stillThere(fd, name)) {
        ::close(fd);
        return Outcome::Exists;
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
