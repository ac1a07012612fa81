#include "platform/UserIdentity.h"

#include "platform/Descriptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Whether this process has any capability left, permitted or effective, as /proc shows it.
bool keepsCapabilities()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return true;
    for (const QByteArray &line : status.readAll().split('\n'))
        if ((line.startsWith("CapPrm:") || line.startsWith("CapEff:")) &&
            line.mid(7).trimmed().toULongLong(nullptr, 16) != 0)
            return true;
    return false;
}

// The entry `name` of the folder open as `parent`, itself and never what a link there leads to,
// opened only to be looked at and given.
Descriptor openEntry(int parent, const QString &name)
{
    return Descriptor(::openat(parent, QFile::encodeName(name).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
}

enum class Given
{
    Given,   // the user's now, or his already
    Left,    // root's, at the name of a file of the program's, and not what the program leaves there
    Stopped, // no folder or file the program makes there: the walk ends
};

// Whether the regular file open as `entry` holds what `isLeftover` recognises: read as root
// through its own descriptor, so that what is judged is the file at hand, and never shown.
bool holdsLeftover(const Descriptor &entry, const struct stat &status,
                   const std::function<bool(QIODevice &)> &isLeftover)
{
    if (!isLeftover) return false;
    // Reopened for reading through the descriptor's own entry in /proc, which names that very
    // file, not a path; without blocking, should it be no regular file after all.
    const Descriptor readable(
        ::open(QStringLiteral("/proc/self/fd/%1").arg(entry.get()).toLatin1().constData(),
               O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat now;
    if (!readable.isOpen() || ::fstat(readable.get(), &now) != 0 || now.st_dev != status.st_dev ||
        now.st_ino != status.st_ino || !S_ISREG(now.st_mode))
        return false;
    QFile file;
    if (!file.open(readable.get(), QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return false;
    return isLeftover(file);
}

// Gives the entry open as `entry` in the folder `parent` to `uid` where root owns it and it is
// what the program makes there: a folder, or a file that no other name shares (a hard link to a
// file of root's elsewhere is root's file, not a leftover) and that holds what the program
// leaves there. A mount point is another file system's, never a leftover either.
Given giveEntry(const Descriptor &entry, const struct stat &parent, bool folder, uid_t uid, gid_t gid,
                const std::function<bool(QIODevice &)> &isLeftover = {})
{
    struct stat status;
    if (!entry.isOpen() || ::fstat(entry.get(), &status) != 0) return Given::Stopped;
    const bool roots = status.st_uid == 0 && !S_ISLNK(status.st_mode);
    const bool expected =
        status.st_dev == parent.st_dev &&
        (folder ? S_ISDIR(status.st_mode) : S_ISREG(status.st_mode) && status.st_nlink == 1);
    if (!expected) return roots && !folder ? Given::Left : Given::Stopped;
    if (!roots) return Given::Given;
    if (!folder && !holdsLeftover(entry, status, isLeftover)) return Given::Left;
    // Given through the descriptor: the file judged is the file given, whatever stands at its
    // name by now.
    (void)::fchownat(entry.get(), "", uid, gid, AT_EMPTY_PATH);
    return Given::Given;
}
} // namespace

QStringList UserIdentity::giveBack(const QString &folder, uid_t uid, const QStringList &folders,
                                   const QList<OwnFile> &files)
{
    const passwd *user = ::getpwuid(uid);
    if (!user || uid == 0) return {};
    const gid_t gid = user->pw_gid;
    const QFileInfo info(QDir::cleanPath(folder));
    const Descriptor above(
        ::open(QFile::encodeName(info.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat aboveStatus;
    if (!above.isOpen() || ::fstat(above.get(), &aboveStatus) != 0) return {};
    const Descriptor home = openEntry(above.get(), info.fileName());
    // The program folder itself only in a folder of the user's; the walk below starts only in
    // one that is his.
    if (aboveStatus.st_uid == uid) giveEntry(home, aboveStatus, true, uid, gid);

    QStringList left;
    // Each name is walked down afresh from the program folder: a folder that is not the user's
    // by now (one he did not get back, a link, or something else in its place) ends that walk.
    const auto walk = [&](const QString &relative, bool folder,
                          const std::function<bool(QIODevice &)> &isLeftover) {
        const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        Descriptor current(::openat(home.get(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            struct stat currentStatus;
            if (!current.isOpen() || ::fstat(current.get(), &currentStatus) != 0 ||
                currentStatus.st_uid != uid)
                return;
            Descriptor entry = openEntry(current.get(), parts[i]);
            const bool last = i == parts.size() - 1;
            switch (giveEntry(entry, currentStatus, folder || !last, uid, gid, last ? isLeftover : nullptr)) {
            case Given::Given:
                break;
            case Given::Left:
                left << info.filePath() + QLatin1Char('/') + parts.mid(0, i + 1).join(QLatin1Char('/'));
                return;
            case Given::Stopped:
                return;
            }
            current = std::move(entry);
        }
    };
    for (const QString &relative : folders)
        walk(relative, true, nullptr);
    for (const OwnFile &file : files)
        walk(file.name, false, file.isLeftover);
    left.removeDuplicates();
    return left;
}

QString UserIdentity::become(uid_t uid)
{
    errno = 0;
    const passwd *entry = ::getpwuid(uid);
    if (!entry)
        return errno ? qt_error_string(errno)
                     : QStringLiteral("the system knows no user numbered %1").arg(uid);
    const QByteArray userName = entry->pw_name;
    const QByteArray home = entry->pw_dir;
    const gid_t gid = entry->pw_gid;
    // Groups first, then the group, then the user: once the user is taken there is no right left
    // to change the others.
    if (::initgroups(userName.constData(), gid) != 0 || ::setresgid(gid, gid, gid) != 0 ||
        ::setresuid(uid, uid, uid) != 0)
        return qt_error_string(errno);
    uid_t real, effective, saved;
    if (::getresuid(&real, &effective, &saved) != 0 || real != uid || effective != uid || saved != uid ||
        ::setuid(0) == 0 || keepsCapabilities())
        return QStringLiteral("root's rights could not be given up for good");
    // The documents folder, the print dialog's folder and what the desktop opens are the user's.
    ::setenv("HOME", home.constData(), 1);
    ::setenv("USER", userName.constData(), 1);
    ::setenv("LOGNAME", userName.constData(), 1);
    return QString();
}
