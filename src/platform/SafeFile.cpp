#include "platform/SafeFile.h"

#include "platform/FileOwner.h"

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

// Links are followed as far as a program that opened the path would follow them.
constexpr int MaxLinkDepth = 40;

// Where the link `link` leads as the system walks its target. A ".." after a link in the target
// goes up from where that link leads; the text, cleaned, would go up from the link's own folder,
// to another file than the one a write or a judging of the path reaches.
QString leadsTo(const QFileInfo &link)
{
    char raw[PATH_MAX];
    const ssize_t size = ::readlink(QFile::encodeName(link.absoluteFilePath()).constData(), raw, sizeof raw);
    if (size <= 0 || size == ssize_t(sizeof raw)) return link.symLinkTarget();
    const QString target = QFile::decodeName(QByteArray(raw, int(size)));
    QStringList parts = target.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!parts.contains(QStringLiteral(".."))) return link.symLinkTarget();
    const QLatin1String up(".."), here(".");
    const QString name =
        parts.isEmpty() || parts.last() == up || parts.last() == here ? QString() : parts.takeLast();
    // The folder it lies in, one name at a time from where the link lies, each link and ".." on
    // the way taken as the system takes them.
    QString folder = target.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : link.absolutePath();
    const auto below = [](const QString &at, const QString &entry) {
        return (at == QLatin1String("/") ? QString() : at) + QLatin1Char('/') + entry;
    };
    char real[PATH_MAX];
    for (const QString &part : std::as_const(parts)) {
        const QString next = below(folder, part);
        // Where the way is not there, nor is the file: kept below the missing name, where a write
        // fails as the system's would, never where the text cleaned would lead.
        if (!::realpath(QFile::encodeName(next).constData(), real))
            return name.isEmpty() ? next : below(next, name);
        folder = QFile::decodeName(real);
    }
    return name.isEmpty() ? folder : below(folder, name);
}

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

// In the target's folder, of the form isTemporaryName() knows.
QString temporaryName(const QString &target)
{
    static constexpr char Characters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const QFileInfo info(target);
    QString name = info.absolutePath() + QStringLiteral("/.") + temporaryStem(info.fileName()) +
                   QLatin1String(TemporaryMark);
    for (int i = 0; i < TemporaryRandom; ++i)
        name += QLatin1Char(Characters[QRandomGenerator::global()->bounded(int(sizeof(Characters) - 1))]);
    return name;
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
    QFileInfo target(m_path);
    if (m_link == Link::Follow) {
        target = replacedFile(m_path);
        if (target.isSymLink()) return failWith(ELOOP);
    }
    // A target that may not be written keeps its content, as a write in place would. A name of
    // the program's own gives way whatever stands there but a folder: a link is not written,
    // whatever it leads to, and a file that this user may not write is one that a copy started as
    // root made its own before, which would otherwise fail every write of that name.
    if (!target.isSymLink()) {
        if (target.isDir()) return failWith(EISDIR);
        // The access check's own reason: a disk that may only be read is no matter of permission.
        if (m_link == Link::Follow && target.exists() && !FileOwner::allows(target.absoluteFilePath(), W_OK))
            return failWith(errno);
    }
    m_target = target.absoluteFilePath();

    // Without a name until commit(), a file that a killed program leaves behind is gone with it;
    // a file system that has no such files gets a named one.
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    m_fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    m_unnamed = m_fd >= 0;
    for (int attempt = 0; m_fd < 0 && attempt < 100; ++attempt) {
        const QString name = temporaryName(m_target);
        m_fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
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
    if (::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData()) != 0)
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
        const QString name = temporaryName(m_target);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, QFile::encodeName(name).constData(),
                     AT_SYMLINK_FOLLOW) == 0) {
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
    const QByteArray folder = QFile::encodeName(QFileInfo(m_target).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
        ::unlink(QFile::encodeName(std::exchange(m_temporary, QString())).constData());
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

QFileInfo SafeFile::replacedFile(const QString &path)
{
    QFileInfo target(path);
    for (int depth = 0; depth < MaxLinkDepth && target.isSymLink(); ++depth)
        target.setFile(leadsTo(target));
    return target;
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
