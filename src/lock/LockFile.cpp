#include "lock/LockFile.h"

#include "lock/LockTestHooks.h"
#include "lock/LockWaits.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
LockTestHooks::BeforeLocking g_beforeLocking = nullptr;

enum class Match
{
    Gone,
    Other,
    Same
};

// What stands at `name` beside the file judged: the one open as `fd`, or, where none is open, the
// one stamped `judged`.
Match at(const QByteArray &name, const Descriptor &fd, const std::optional<FileStamp> &judged)
{
    struct stat there;
    if (::lstat(name.constData(), &there) != 0) return Match::Gone;
    if (!fd.isOpen()) return judged && FileStamp::of(there) == *judged ? Match::Same : Match::Other;
    struct stat held;
    // Unlinked already: whatever stands at its name now is another file.
    if (::fstat(fd.get(), &held) != 0 || held.st_nlink == 0) return Match::Gone;
    return held.st_dev == there.st_dev && held.st_ino == there.st_ino ? Match::Same : Match::Other;
}
} // namespace

void LockTestHooks::setBeforeLocking(BeforeLocking hook)
{
    g_beforeLocking = hook;
}

LockFile::Unlinked LockFile::unlinkIfStill(const QByteArray &name, const Descriptor &fd,
                                           const std::optional<FileStamp> &judged)
{
    switch (at(name, fd, judged)) {
    case Match::Gone:
        return {Unlinked::Outcome::Removed};
    case Match::Other:
        return {Unlinked::Outcome::Other};
    case Match::Same:
        break;
    }
    if (::unlink(name.constData()) == 0 || errno == ENOENT) return {Unlinked::Outcome::Removed};
    return {Unlinked::Outcome::Failed, errno};
}

LockFile::LockFile(const QString &path) : m_path(path) {}

LockFile::~LockFile()
{
    release();
}

LockFile::Outcome LockFile::make(const QByteArray &content)
{
    if (held()) return Outcome::Made;
    const QByteArray name = QFile::encodeName(m_path);
    Descriptor fd(::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd.isOpen()) {
        m_error = errno;
        return m_error == EEXIST ? Outcome::Exists : Outcome::Failed;
    }
    if (g_beforeLocking) g_beforeLocking(m_path);
    // Whoever judges a lock locks it for a moment only: that is waited out, but only so long, as a
    // judge that was stopped, or anyone else who opened the file meanwhile, could hold it for ever.
    // A file system that takes no such lock leaves the file unlocked, as QLockFile leaves it.
    for (int attempt = 0;; ++attempt) {
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EINTR)) break;
        if (attempt == LockWaits::LockingAttempts) {
            // Given up to whoever holds it: the take judges again what stands there.
            unlinkIfStill(name, fd, std::nullopt);
            return Outcome::Exists;
        }
        if (errno == EWOULDBLOCK)
            ::usleep(useconds_t(std::chrono::microseconds(LockWaits::LockingPause).count()));
    }
    // A start that took the file for a left-over lock before it was locked may have removed it:
    // one that is no longer there is no lock.
    if (at(name, fd, std::nullopt) != Match::Same) return Outcome::Exists;
    qsizetype written = 0;
    int error = 0;
    while (written < content.size() && error == 0) {
        const ssize_t n = ::write(fd.get(), content.constData() + written, size_t(content.size() - written));
        if (n > 0)
            written += n;
        else if (n == 0 || errno != EINTR)
            error = n < 0 ? errno : ENOSPC;
    }
    if (error != 0) {
        unlinkIfStill(name, fd, std::nullopt);
        m_error = error;
        return Outcome::Failed;
    }
    // On the disk before it counts: a lock cut short by a power cut says nothing of its copy.
    ::fdatasync(fd.get());
    m_fd = std::move(fd);
    return Outcome::Made;
}

void LockFile::release()
{
    if (!held()) return;
    unlinkIfStill(QFile::encodeName(m_path), m_fd, std::nullopt);
    m_fd.reset();
}
