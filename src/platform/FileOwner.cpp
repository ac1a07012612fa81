/*
 * Answers who owns a file and what this process may do with it, through lstat, the user and group
 * databases and faccessat; shellWord quotes words for a command the user types.
 */
#include "platform/FileOwner.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

QString FileOwner::ownerName(const QString &path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return QString();
    return userName(status.st_uid);
}

QString FileOwner::userName(uid_t uid)
{
    const passwd *user = ::getpwuid(uid);
    // A uid with no database entry is shown by its number.
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(uid);
}

QString FileOwner::processUser()
{
    return userName(::geteuid());
}

QString FileOwner::groupName(gid_t gid)
{
    const group *entry = ::getgrgid(gid);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(gid);
}

QString FileOwner::processGroup()
{
    return groupName(::getegid());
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
    return refusal(path, mode) == 0;
}

int FileOwner::refusal(const QString &path, int mode)
{
    // AT_EACCESS checks with the effective ids; errno is read before any other call can change it.
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0 ? 0 : errno;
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
    // A quote cannot be escaped inside single quotes, so each one closes them, adds \' and reopens
    // them: it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
