#include "lock/LockHolder.h"

#include "lock/LockTable.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool isFile(const struct stat &status, const FileStamp &stamp)
{
    return FileStamp::of(status) == stamp;
}

// The file at `name` opened to be locked: for writing where it may be, as a network file system
// may refuse the lock on a file opened for reading only; -1 where it cannot be opened.
int openToLock(const QByteArray &name)
{
    const int fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) return fd;
    return ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// Whether the lock on `fd` shows a holder: nothing where the file system refuses to tell. Held by
// this process on success, until `fd` is closed.
std::optional<bool> lockedByAnother(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return false;
    if (errno == EWOULDBLOCK) return true;
    return std::nullopt;
}

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};
} // namespace

LockHolder::LockHolder() : m_readingsBefore(LockTable::readings()) {}

bool LockHolder::mayReadTable(int kept) const
{
    return LockTable::readings() - m_readingsBefore < MostTableReadings - kept;
}

LockHolder::Verdict LockHolder::of(const QString &path)
{
    const Descriptor fd(openToLock(QFile::encodeName(path)));
    if (fd.get() >= 0)
        if (const std::optional<bool> another = lockedByAnother(fd.get()))
            return *another ? Verdict::Someone : Verdict::Nobody;
    // A lock that is still the one last asked about has the table's last answer: a start that
    // waits for its copy to end reads the table once, not in every pause.
    const std::optional<FileStamp> stamp = FileStamp::of(path);
    if (!stamp) return Verdict::Nobody;
    if (stamp == m_asked) return m_answer;
    if (!mayReadTable(1)) return Verdict::Unseen;
    m_asked = stamp;
    // Once is enough: a lock missing from it is judged again, under its removal mark, before it
    // goes.
    m_answer = LockTable::shownHeld(path) ? Verdict::Someone : Verdict::Unseen;
    return m_answer;
}

LockHolder::Removal LockHolder::removeUnheld(const QString &path, const FileStamp &judged,
                                             const QString &ownFile, bool unseenGoes)
{
    using Outcome = Removal::Outcome;
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (::lstat(name.constData(), &status) != 0) return {Outcome::Removed};
    if (!isFile(status, judged)) return {Outcome::MadeAnew};
    // Kept open until the file is gone: its number cannot go to another file meanwhile, and its
    // lock keeps anyone else from taking it.
    const Descriptor fd(openToLock(name));
    bool nobody = false;
    if (fd.get() >= 0) {
        if (::fstat(fd.get(), &status) != 0 || !isFile(status, judged)) return {Outcome::MadeAnew};
        const std::optional<bool> another = lockedByAnother(fd.get());
        if (another == true) return {Outcome::Held};
        nobody = another == false;
    }
    if (!nobody && mayReadTable()) {
        // Whoever holds it is in the kernel's table, whatever the file's owner and mode; where the
        // table shows this start's own lock beside it, a file missing from it is held by nobody.
        const QStringList asked = ownFile.isEmpty() ? QStringList{path} : QStringList{path, ownFile};
        const std::optional<QList<bool>> listed = LockTable::holdEach(asked);
        if (listed && listed->first()) return {Outcome::Held};
        nobody = listed && asked.size() == 2 && listed->last() && LockTable::showsEveryHolderBeside(ownFile);
    }
    if (!nobody && !unseenGoes) return {Outcome::Unseen};
    // Still the file judged, right before it goes.
    if (fd.get() >= 0) {
        if (::fstat(fd.get(), &status) != 0 || status.st_nlink == 0) return {Outcome::Removed};
        const struct stat held = status;
        if (::lstat(name.constData(), &status) != 0) return {Outcome::Removed};
        if (status.st_dev != held.st_dev || status.st_ino != held.st_ino) return {Outcome::MadeAnew};
    } else {
        if (::lstat(name.constData(), &status) != 0) return {Outcome::Removed};
        if (!isFile(status, judged)) return {Outcome::MadeAnew};
    }
    if (::unlink(name.constData()) == 0 || errno == ENOENT) return {Outcome::Removed};
    return {Outcome::Failed, errno};
}
