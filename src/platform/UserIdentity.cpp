#include "platform/UserIdentity.h"

#include <QFile>

#include <cerrno>
#include <grp.h>
#include <pwd.h>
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
} // namespace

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
