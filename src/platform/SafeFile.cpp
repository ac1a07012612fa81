#include "platform/SafeFile.h"

#include "platform/PathWalk.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {
SafeFile::SyncFunction dataSync = nullptr;
SafeFile::SyncFunction folderSync = nullptr;
SafeFile::UnsyncedNotice unsyncedNotice = nullptr;

constexpr char TemporaryMark[] = ".penvara-save-";
constexpr int TemporaryRandom = 6;

// The longest file name, in bytes, that the file systems the program runs on keep.
constexpr qsizetype MaxNameBytes = 255;

// The target's name as its temporary name carries it: cut, whole characters at a time, so that
// the temporary name fits wherever the target's own name fits.
QString temporaryStem(const QString &targetName)
{
    constexpr qsizetype room = MaxNameBytes - 1 - qsizetype(sizeof(TemporaryMark) - 1) - TemporaryRandom;
    QString stem = targetName;
    while (QFile::encodeName(stem).size() > room) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate()) stem.chop(1);
    }
    return stem;
}

// Beside the target, of the form isTemporaryName() knows.
QByteArray temporaryName(const QByteArray &target)
{
    static constexpr char Characters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = QLatin1Char('.') + temporaryStem(QFile::decodeName(target)) + QLatin1String(TemporaryMark);
    for (int i = 0; i < TemporaryRandom; ++i)
        name += QLatin1Char(Characters[QRandomGenerator::global()->bounded(int(sizeof(Characters) - 1))]);
    return QFile::encodeName(name);
}

bool isLetterOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}
} // namespace

SafeFile::SafeFile(const QString &path, Link link) : m_path(path), m_link(link) {}

SafeFile::~SafeFile()
{
    cancel();
}

bool SafeFile::open()
{
    cancel();
    m_failed = true;
    m_error = 0;
    // The folder is opened once, here, where the walk leads: the temporary file, the rename and
    // the folder's sync all act on it, whatever is put in the way of its name meanwhile.
    PathWalk::Reach reach = PathWalk::reach(m_path, m_link == Link::Follow);
    if (reach.error) return failWith(reach.error);
    m_folder = std::move(reach.folder);
    m_name = reach.name;
    m_target = QFileInfo(reach.path).absoluteFilePath();
    if (m_name.isEmpty()) return failWith(EISDIR);
    // A target that may not be written keeps its content, as a write in place would. A name of
    // the program's own gives way whatever stands there but a folder: a link is not written,
    // whatever it leads to, and a file that this user may not write is one that a copy started as
    // root made its own before, which would otherwise fail every write of that name.
    struct stat status;
    if (::fstatat(m_folder.get(), m_name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(status.st_mode)) return failWith(EISDIR);
        // The access check's own reason: a disk that may only be read is no matter of permission.
        if (m_link == Link::Follow && ::faccessat(m_folder.get(), m_name.constData(), W_OK, AT_EACCESS) != 0)
            return failWith(errno);
    }

    // Without a name until commit(), a file that a killed program leaves behind is gone with it;
    // a file system that has no such files gets a named one.
    m_fd = ::openat(m_folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    m_unnamed = m_fd >= 0;
    for (int attempt = 0; m_fd < 0 && attempt < 100; ++attempt) {
        const QByteArray name = temporaryName(m_name);
        m_fd = ::openat(m_folder.get(), name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                        S_IRUSR | S_IWUSR);
        if (m_fd >= 0)
            m_temporary = name;
        else if (errno != EEXIST)
            break;
    }
    if (m_fd < 0) return failWith(errno);
    // The user's data is for the user alone, whatever the umask.
    if (::fchmod(m_fd, S_IRUSR | S_IWUSR) != 0 ||
        !m_file.open(m_fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        const int error = errno;
        cancel();
        return failWith(error);
    }
    m_failed = false;
    return true;
}

bool SafeFile::write(QByteArrayView bytes)
{
    if (m_failed || !m_file.isOpen()) return false;
    if (bytes.isEmpty()) return true;
    if (m_file.write(bytes.data(), bytes.size()) != bytes.size()) {
        const int error = errno;
        cancel();
        return failWith(error);
    }
    return true;
}

bool SafeFile::commit(const std::function<bool()> &mayReplace)
{
    if (m_failed || !m_file.isOpen()) return false;
    const bool done = finish(mayReplace);
    cancel();
    m_failed = !done;
    return done;
}

bool SafeFile::failWith(int error)
{
    m_failed = true;
    m_error = error;
    return false;
}

bool SafeFile::finish(const std::function<bool()> &mayReplace)
{
    // The data is synced once, here, and a failed sync is a failed write: a write that the disk
    // did not keep must never count as saved.
    const SyncFunction sync = dataSync ? dataSync : ::fdatasync;
    if (!m_file.flush() || sync(m_fd) != 0) return failWith(errno);
    if (m_unnamed && !nameTemporary()) return failWith(errno);
    m_file.close();
    if (::close(std::exchange(m_fd, -1)) != 0) return failWith(errno);
    if (mayReplace && !mayReplace()) return failWith(0);
    if (::renameat(m_folder.get(), m_temporary.constData(), m_folder.get(), m_name.constData()) != 0)
        return failWith(errno);
    m_temporary.clear();
    // From here the target holds the new content, whatever the folder's sync says: a failure
    // reported now would have the caller take back what the file already holds.
    syncFolder();
    return true;
}

bool SafeFile::nameTemporary()
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = temporaryName(m_name);
        if (::linkat(AT_FDCWD, self.constData(), m_folder.get(), name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_temporary = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

void SafeFile::syncFolder() const
{
    // Until the folder is synced a power cut can undo the rename and bring the old file back.
    const int fd = ::openat(m_folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool synced = false;
    if (fd >= 0) {
        const SyncFunction sync = folderSync ? folderSync : ::fsync;
        // A file system whose folders cannot be synced keeps its renames its own way: there is
        // nothing more to ask of it.
        synced = sync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
        if (::close(fd) != 0) synced = false;
    }
    if (synced) return;
    if (unsyncedNotice)
        unsyncedNotice(m_target);
    else
        qWarning("%s was written, but its folder could not be synced: a power cut may undo the change",
                 qUtf8Printable(m_target));
}

void SafeFile::cancel()
{
    if (m_file.isOpen()) m_file.close();
    if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
    if (!m_temporary.isEmpty())
        ::unlinkat(m_folder.get(), std::exchange(m_temporary, QByteArray()).constData(), 0);
    m_unnamed = false;
}

void SafeFile::setSyncFunction(SyncFunction sync)
{
    dataSync = sync;
}

void SafeFile::setFolderSyncFunction(SyncFunction sync)
{
    folderSync = sync;
}

void SafeFile::setUnsyncedNotice(UnsyncedNotice notice)
{
    unsyncedNotice = notice;
}

bool SafeFile::isTemporaryName(const QString &fileName, const QString &targetName)
{
    const QString prefix = QLatin1Char('.') + temporaryStem(targetName) + QLatin1String(TemporaryMark);
    if (fileName.size() != prefix.size() + TemporaryRandom || !fileName.startsWith(prefix)) return false;
    for (qsizetype i = prefix.size(); i < fileName.size(); ++i)
        if (!isLetterOrDigit(fileName.at(i))) return false;
    return true;
}

QFileInfo SafeFile::replacedFile(const QString &path, int *error)
{
    const PathWalk::Reach reach = PathWalk::reach(path);
    if (error) *error = reach.error;
    return QFileInfo(reach.error ? path : reach.path);
}

bool writeFileWhole(const QString &path, QByteArrayView bytes, SafeFile::Link link, int *error)
{
    SafeFile file(path, link);
    const bool written = file.open() && file.write(bytes) && file.commit();
    if (!written && error) *error = file.error();
    return written;
}

void SafeFile::startWriteback(QIODevice &device, qint64 offset, qint64 length)
{
    auto *file = qobject_cast<QFileDevice *>(&device);
    if (!file || !file->flush() || file->handle() < 0) return;
    // Only a hint: durability still comes from the sync in commit().
    ::sync_file_range(file->handle(), offset, length, SYNC_FILE_RANGE_WRITE);
}
