#include "platform/FileOwner.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool othersFolder(const QString &path, struct stat *folder)
{
    const QByteArray name = QFile::encodeName(QFileInfo(path).absolutePath());
    return ::stat(name.constData(), folder) == 0 && S_ISDIR(folder->st_mode) && folder->st_uid != 0;
}
} // namespace

void FileOwner::adopt(int fd, const QString &target)
{
    if (!isRoot() || fd < 0) return;
    // Failures are let be: a file system that keeps no owners (FAT) or maps root to another
    // user (NFS) has the file owned as it can, and the write itself still counts.
    struct stat replaced;
    if (::lstat(QFile::encodeName(target).constData(), &replaced) == 0 && S_ISREG(replaced.st_mode) &&
        replaced.st_uid != 0) {
        if (::fchown(fd, replaced.st_uid, replaced.st_gid) == 0) (void)::fchmod(fd, replaced.st_mode & 0777);
        return;
    }
    struct stat folder;
    if (othersFolder(target, &folder)) (void)::fchown(fd, folder.st_uid, folder.st_gid);
}

void FileOwner::adoptFolder(const QString &folder)
{
    if (!isRoot()) return;
    // The folder is found in the folder above without following a link, and both are judged
    // through their own descriptors: the owner given is that of the folder it lies in, whatever
    // a user renames or puts in its place meanwhile.
    const QFileInfo info(folder);
    const int above =
        ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (above < 0) return;
    struct stat aboveStatus;
    const int fd = ::fstat(above, &aboveStatus) == 0 && aboveStatus.st_uid != 0
                       ? ::openat(above, QFile::encodeName(info.fileName()).constData(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                       : -1;
    ::close(above);
    if (fd < 0) return;
    struct stat status;
    if (::fstat(fd, &status) == 0 && status.st_uid == 0)
        (void)::fchown(fd, aboveStatus.st_uid, aboveStatus.st_gid);
    ::close(fd);
}

QString FileOwner::ownerName(const QString &path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return QString();
    const passwd *user = ::getpwuid(status.st_uid);
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(status.st_uid);
}

QString FileOwner::processUser()
{
    const passwd *user = ::getpwuid(::geteuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(::geteuid());
}

QString FileOwner::processGroup()
{
    const group *own = ::getgrgid(::getegid());
    return own ? QString::fromLocal8Bit(own->gr_name) : QString::number(::getegid());
}

bool FileOwner::isRoot()
{
    return ::geteuid() == 0;
}

bool FileOwner::isOwn(const QString &path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && status.st_uid == ::geteuid();
}

bool FileOwner::allows(const QString &path, int mode)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
}

QString FileOwner::shellWord(const QString &word)
{
    static const QString plain =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+:,@%=");
    bool quiet = !word.isEmpty();
    for (const QChar c : word)
        quiet = quiet && plain.contains(c);
    if (quiet) return word;
    QString quoted = word;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
