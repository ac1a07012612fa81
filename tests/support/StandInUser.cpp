#include "support/StandInUser.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const passwd *standIn()
{
    return ::getpwnam("nobody");
}

// Whether every user may pass through `path` and each folder above it.
bool openToAll(const QString &path)
{
    // canonicalFilePath is empty for a path that does not exist, and such a path counts as closed.
    // Each pass checks the world-execute bit and then climbs one level: for /tmp, the walk checks
    // /tmp, then / and stops there.
    QString folder = QFileInfo(path).canonicalFilePath();
    if (folder.isEmpty()) return false;
    for (;;) {
        struct stat status;
        if (::stat(QFile::encodeName(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode) ||
            !(status.st_mode & S_IXOTH))
            return false;
        if (folder == QLatin1String("/")) return true;
        folder = QFileInfo(folder).path();
    }
}
} // namespace

bool OrdinaryUser::standsIn()
{
    return ::geteuid() == 0;
}

QString OrdinaryUser::missing()
{
    if (!standsIn()) return QString();
    if (!standIn()) return QStringLiteral("there is no user \"nobody\" to stand in");
    // The root of a user namespace of its own cannot become a user that it does not map.
    if (!OrdinaryUser().ready()) return QStringLiteral("this root cannot become the user \"nobody\"");
    return QString();
}

bool OrdinaryUser::own(const QStringList &paths)
{
    if (!standsIn()) return true;
    const passwd *nobody = standIn();
    if (!nobody) return false;
    for (const QString &path : paths)
        if (::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid) != 0) return false;
    return true;
}

int OrdinaryUser::uid()
{
    if (!standsIn()) return int(::getuid());
    const passwd *nobody = standIn();
    return nobody ? int(nobody->pw_uid) : -1;
}

int OrdinaryUser::gid()
{
    if (!standsIn()) return int(::getgid());
    const passwd *nobody = standIn();
    return nobody ? int(nobody->pw_gid) : -1;
}

OrdinaryUser::OrdinaryUser()
{
    const passwd *nobody = standIn();
    if (!standsIn() || !nobody) return;
    // The group changes first, while the effective uid is still 0, because after the uid switch
    // setegid would be refused. If the uid switch fails, the group goes back to 0, so the process
    // is left as it was.
    if (::setegid(nobody->pw_gid) != 0) return;
    m_switched = ::seteuid(nobody->pw_uid) == 0;
    if (!m_switched) (void)::setegid(0);
}

OrdinaryUser::~OrdinaryUser()
{
    if (!m_switched) return;
    (void)::seteuid(0);
    (void)::setegid(0);
}

// Each user counts once per group, whether the group entry lists the user or it is the user's
// primary group. uid 0 never counts, and gid 0 is never returned. Groups with no members stay in
// the map. Example: group 100 lists uid 1000 and is the primary group of uids 1000 and 1001, which
// gives {100, [1000, 1001]} for members 2.
QList<std::pair<gid_t, QList<uid_t>>> groupsWithMembers(int members)
{
    QMap<gid_t, QList<uid_t>> all;
    const auto add = [&all](gid_t gid, uid_t uid) {
        if (uid != 0 && !all[gid].contains(uid)) all[gid] << uid;
    };
    QList<std::pair<gid_t, QByteArray>> listed;
    ::setgrent();
    while (const group *entry = ::getgrent()) {
        all[entry->gr_gid];
        for (char **name = entry->gr_mem; name && *name; ++name)
            listed.append({entry->gr_gid, QByteArray(*name)});
    }
    ::endgrent();
    // The names are copied out and looked up only after endgrent, so no passwd lookup runs between
    // getgrent calls.
    for (const auto &[gid, name] : std::as_const(listed))
        if (const passwd *user = ::getpwnam(name.constData())) add(gid, user->pw_uid);
    ::setpwent();
    while (const passwd *user = ::getpwent())
        add(user->pw_gid, user->pw_uid);
    ::endpwent();
    QList<std::pair<gid_t, QList<uid_t>>> found;
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        if (it.key() != 0 && it.value().size() == members) found.append({it.key(), it.value()});
    return found;
}

std::unique_ptr<QTemporaryDir> passableTemporaryDir(const QString &name)
{
    const QString base = openTemporaryBase();
    auto folder =
        std::make_unique<QTemporaryDir>((base.isEmpty() ? QDir::tempPath() : base) + QLatin1Char('/') + name);
    if (folder->isValid() && ::chmod(QFile::encodeName(folder->path()).constData(), 0755) != 0)
        folder->remove();
    return folder;
}

bool makeFolders(const QString &path)
{
    QString folder;
    for (const QString &name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        folder += QLatin1Char('/') + name;
        const QByteArray encoded = QFile::encodeName(folder);
        // The umask cuts mkdir's mode, hence the chmod. A folder that already exists keeps its own
        // mode.
        if (::mkdir(encoded.constData(), 0755) == 0) {
            if (::chmod(encoded.constData(), 0755) != 0) return false;
        } else if (errno != EEXIST) {
            return false;
        }
    }
    // mkdir also reports EEXIST for a file of that name, so this final check confirms that a
    // folder stands there. An empty path makes nothing and gives false.
    return QFileInfo(path).isDir();
}

QString openTemporaryBase()
{
    for (const QString &candidate :
         {QDir::tempPath(), QStringLiteral("/tmp"), QStringLiteral("/var/tmp"), QStringLiteral("/dev/shm")})
        if (openToAll(candidate)) return QFileInfo(candidate).canonicalFilePath();
    return QString();
}

UsersHome::UsersHome(const QString &base) : m_kept(qgetenv("PENVARA_HOME"))
{
    QString below = base.isEmpty() ? openTemporaryBase() : base;
    if (below.isEmpty()) below = QDir::tempPath();
    m_tmp.emplace(below + QStringLiteral("/penvara-home-XXXXXX"));
    // The chain short-circuits: nothing is chmod-ed or chown-ed when the folder was not made.
    // PENVARA_HOME is set all the same.
    m_ready = m_tmp->isValid() && ::chmod(QFile::encodeName(m_tmp->path()).constData(), 0755) == 0 &&
              OrdinaryUser::own({m_tmp->path()});
    qputenv("PENVARA_HOME", QFile::encodeName(m_tmp->path()));
}

UsersHome::~UsersHome()
{
    qputenv("PENVARA_HOME", m_kept);
    // A folder a test left read-only would keep what lies in it from going.
    if (!m_tmp->isValid()) return;
    ::chmod(QFile::encodeName(m_tmp->path()).constData(), 0755);
    for (QDirIterator it(m_tmp->path(), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        ::chmod(QFile::encodeName(it.next()).constData(), 0755);
}

bool UsersHome::giveAll() const
{
    QStringList all;
    for (QDirIterator it(path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        all << it.next();
    return OrdinaryUser::own(all);
}

QString UsersHome::missing()
{
    if (const QString why = OrdinaryUser::missing(); !why.isEmpty()) return why;
    if (OrdinaryUser::standsIn() && openTemporaryBase().isEmpty())
        return QStringLiteral("the stand-in user \"nobody\" can enter no temporary folder here");
    return QString();
}
