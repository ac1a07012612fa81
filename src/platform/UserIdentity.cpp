#include "platform/UserIdentity.h"

#include "platform/Descriptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <dirent.h>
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
    Left,    // root's, at one of the program's names, and not what the program leaves there
    Stopped, // no folder or file the program makes there: the walk ends
};

using Recogniser = std::function<bool(QIODevice &)>;

// As many folders deep as the program's own names go, and some.
constexpr int MostDepth = 8;

// A descriptor that reads what the descriptor `entry` (open with O_PATH) names: through the
// descriptor's own entry in /proc, which names that very file or folder, not a path; without
// blocking, should it be no regular file after all.
Descriptor readable(const Descriptor &entry, int flags)
{
    return Descriptor(::open(QStringLiteral("/proc/self/fd/%1").arg(entry.get()).toLatin1().constData(),
                             O_RDONLY | O_NONBLOCK | O_CLOEXEC | flags));
}

// Whether the regular file open as `entry` holds what `isLeftover` recognises: read as root
// through its own descriptor, so that what is judged is the file at hand, and never shown.
bool holdsLeftover(const Descriptor &entry, const struct stat &status, const Recogniser &isLeftover)
{
    if (!isLeftover) return false;
    const Descriptor file = readable(entry, 0);
    struct stat now;
    if (!file.isOpen() || ::fstat(file.get(), &now) != 0 || now.st_dev != status.st_dev ||
        now.st_ino != status.st_ino || !S_ISREG(now.st_mode))
        return false;
    QFile content;
    if (!content.open(file.get(), QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return false;
    return isLeftover(content);
}

// Gives back, under the program's own names in a program folder, what copies as root left root's
// there: only what the user could not take for himself, and only what hands him nothing of
// root's that he could not read before.
class GiveBack
{
public:
    GiveBack(uid_t uid, gid_t gid, const QStringList &folders, const QList<UserIdentity::OwnFile> &files)
        : m_uid(uid), m_gid(gid), m_folders(folders)
    {
        for (const UserIdentity::OwnFile &file : files)
            m_files.insert(file.name, file.isLeftover);
    }

    // Gives the entry open as `entry`, at `relative` below the program folder, in the folder
    // `parent`, to the user where root owns it and it is what the program makes there: a folder
    // that holds nothing of root's that he could not read, or a file that no other name shares (a
    // hard link to a file of root's elsewhere is root's file, not a leftover) and that holds what
    // the program leaves there. A mount point is another file system's, never a leftover either.
    Given give(const Descriptor &entry, const struct stat &parent, bool folder, const QString &relative)
    {
        struct stat status;
        if (!entry.isOpen() || ::fstat(entry.get(), &status) != 0) return Given::Stopped;
        const bool roots = status.st_uid == 0 && !S_ISLNK(status.st_mode);
        const bool expected =
            status.st_dev == parent.st_dev &&
            (folder ? S_ISDIR(status.st_mode) : S_ISREG(status.st_mode) && status.st_nlink == 1);
        if (!expected) return roots && !folder ? Given::Left : Given::Stopped;
        if (!roots) return Given::Given;
        // A folder that he may list and enter already shows him nothing new once it is his.
        const bool open = (status.st_mode & (S_IROTH | S_IXOTH)) == (S_IROTH | S_IXOTH);
        if (folder ? !open && !hidesNothing(entry, relative, 0)
                   : !holdsLeftover(entry, status, m_files.value(relative)))
            return Given::Left;
        // Given through the descriptor: what was judged is what is given, whatever stands at its
        // name by now.
        (void)::fchownat(entry.get(), "", m_uid, m_gid, AT_EMPTY_PATH);
        return Given::Given;
    }

private:
    // Whether the folder open as `folder`, at `relative`, which he may not enter now, would show
    // the user nothing once his: everything in it is his, or lets nobody but its owner in (the
    // files and folders that the program writes for its user alone), or is a file of the
    // program's that holds what the program leaves there, or a folder of the program's that
    // passes the same way. A folder of root's elsewhere that he renamed there would otherwise
    // open to him all that its mode kept from him.
    bool hidesNothing(const Descriptor &folder, const QString &relative, int depth)
    {
        const Descriptor listed = readable(folder, O_DIRECTORY);
        if (!listed.isOpen()) return false;
        DIR *entries = ::fdopendir(::dup(listed.get()));
        if (!entries) return false;
        bool hidden = true;
        while (hidden) {
            errno = 0;
            const dirent *next = ::readdir(entries);
            if (!next) {
                hidden = errno == 0;
                break;
            }
            const QByteArray name = next->d_name;
            if (name == "." || name == "..") continue;
            const Descriptor entry(::openat(listed.get(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
            struct stat status;
            if (!entry.isOpen() || ::fstat(entry.get(), &status) != 0) {
                hidden = false;
                break;
            }
            const QString path = relative + QLatin1Char('/') + QFile::decodeName(name);
            const bool regular = S_ISREG(status.st_mode), isFolder = S_ISDIR(status.st_mode);
            hidden = status.st_uid == m_uid || ((regular || isFolder) && (status.st_mode & 077) == 0) ||
                     (regular && status.st_nlink == 1 && holdsLeftover(entry, status, m_files.value(path))) ||
                     (isFolder && m_folders.contains(path) && depth < MostDepth &&
                      hidesNothing(entry, path, depth + 1));
        }
        ::closedir(entries);
        return hidden;
    }

    const uid_t m_uid;
    const gid_t m_gid;
    const QStringList m_folders;
    QHash<QString, Recogniser> m_files;
};
} // namespace

QStringList UserIdentity::giveBack(const QString &folder, uid_t uid, const QStringList &folders,
                                   const QList<OwnFile> &files)
{
    const passwd *user = ::getpwuid(uid);
    if (!user || uid == 0) return {};
    GiveBack giving(uid, user->pw_gid, folders, files);
    const QFileInfo info(QDir::cleanPath(folder));
    const Descriptor above(
        ::open(QFile::encodeName(info.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat aboveStatus;
    if (!above.isOpen() || ::fstat(above.get(), &aboveStatus) != 0) return {};
    const Descriptor home = openEntry(above.get(), info.fileName());
    QStringList left;
    // The program folder itself only in a folder of the user's; the walk below starts only in
    // one that is his.
    if (aboveStatus.st_uid == uid && giving.give(home, aboveStatus, true, QString()) == Given::Left)
        left << info.filePath();

    // Each name is walked down afresh from the program folder: a folder that is not the user's
    // by now (one he did not get back, a link, or something else in its place) ends that walk.
    const auto walk = [&](const QString &relative, bool folder) {
        const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        Descriptor current(::openat(home.get(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            struct stat currentStatus;
            if (!current.isOpen() || ::fstat(current.get(), &currentStatus) != 0 ||
                currentStatus.st_uid != uid)
                return;
            Descriptor entry = openEntry(current.get(), parts[i]);
            const QString at = QLatin1Char('/') + parts.mid(0, i + 1).join(QLatin1Char('/'));
            switch (giving.give(entry, currentStatus, folder || i < parts.size() - 1, at)) {
            case Given::Given:
                break;
            case Given::Left:
                left << info.filePath() + at;
                return;
            case Given::Stopped:
                return;
            }
            current = std::move(entry);
        }
    };
    for (const QString &relative : folders)
        walk(relative, true);
    for (const OwnFile &file : files)
        walk(file.name, false);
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
