#include "platform/Remedy.h"

#include "platform/FileOwner.h"
#include "platform/PathWalk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <sys/stat.h>

namespace {
QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool statusOf(const QString &path, struct stat *status)
{
    return ::lstat(QFile::encodeName(path).constData(), status) == 0;
}

// Whether `path`, where it really lies, is `folder` or below it; both as canonical paths.
bool liesIn(const QString &path, const QString &folder)
{
    if (path.isEmpty() || folder.isEmpty()) return false;
    if (folder == QLatin1String("/")) return true;
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// A name of a file that has more than one: whatever is done to it is done under the others,
// which may lie anywhere on its disk and be anyone's.
bool hasOtherNames(const struct stat &status)
{
    return !S_ISDIR(status.st_mode) && status.st_nlink > 1;
}

// The first link that `path`'s own text names below the program folder `home` and that leads out
// of it, as the walk met it; null where none does. What lies above the program folder is the
// user's choice of where it lies.
const PathWalk::Link *linkOut(const PathWalk::Reach &reach, const QString &home, const QString &ownHome)
{
    const QString top = QDir::cleanPath(QFileInfo(home).absoluteFilePath()) + QLatin1Char('/');
    for (const PathWalk::Link &link : reach.links)
        if (QDir::cleanPath(QFileInfo(link.at).absoluteFilePath()).startsWith(top) &&
            !liesIn(link.leads, ownHome))
            return &link;
    return nullptr;
}

// What keeps what `reach` found from being used as `access` asks: the file or folder there where
// this user may not use it so (a folder also not enter), else the folder it lies in where he may
// not write or enter that. Empty where neither is.
QString inTheWay(const PathWalk::Reach &reach, int access)
{
    const QString &target = reach.place;
    const QFileInfo info(target);
    if (info.exists() && !FileOwner::allows(target, info.isDir() ? access | X_OK : access)) return target;
    const QString folder = info.absolutePath();
    if (QFileInfo::exists(folder) && !FileOwner::allows(folder, W_OK | X_OK)) return folder;
    return QString();
}

// A name beside `path` that nothing stands at, for the user to move it to.
QString freeName(const QString &path)
{
    for (int n = 1; n <= 100; ++n) {
        const QString name =
            path + QStringLiteral(".aside") + (n == 1 ? QString() : QLatin1Char('-') + QString::number(n));
        struct stat status;
        if (!statusOf(name, &status) && errno == ENOENT) return name;
    }
    return QString();
}

// Every file and folder in `folder`, and itself, that another user owns and that he may take
// back by name: no link, and no file that has other names. Links met on the way are not followed.
QStringList othersIn(const QString &folder)
{
    QStringList found;
    struct stat status;
    if (statusOf(folder, &status) && status.st_uid != ::geteuid()) found << shown(folder);
    QStringList below;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        if (statusOf(path, &status) && !S_ISLNK(status.st_mode) && status.st_uid != ::geteuid() &&
            !hasOtherNames(status))
            below << shown(path);
    }
    below.sort();
    return found + below;
}

// `things` as words of a command line, each quoted where the shell would read anything in it.
QString words(const QStringList &things)
{
    QStringList typed;
    for (const QString &thing : things)
        typed << FileOwner::shellWord(thing);
    return typed.join(QLatin1Char(' '));
}

// One command for the things of each owner, in the order they come.
QStringList chown(const QStringList &things)
{
    QStringList owners;
    QHash<QString, QStringList> byOwner;
    for (const QString &thing : things) {
        struct stat status;
        const QString owner = statusOf(thing, &status) ? FileOwner::userName(status.st_uid) : QString();
        if (!byOwner.contains(owner)) owners << owner;
        byOwner[owner] << thing;
    }
    QStringList lines;
    for (const QString &owner : std::as_const(owners))
        lines << Remedy::giveCommand(FileOwner::processUser(), FileOwner::processGroup(),
                                     byOwner.value(owner), owner);
    return lines;
}

QString chmod(const QString &how, const QStringList &things)
{
    return QStringLiteral("chmod ") + how + QLatin1Char(' ') + words(things);
}
} // namespace

Remedy Remedy::of(const QString &path, const QString &home, int access, const QString &whole)
{
    Remedy remedy;
    const PathWalk::Reach reach = PathWalk::reach(path);
    const QString ownHome = PathWalk::reach(home).place;
    const auto putAside = [&remedy](const QString &name, const QString &lead) {
        remedy.m_aside = freeName(name);
        if (remedy.m_aside.isEmpty() || FileOwner::isRoot()) return remedy;
        remedy.m_kind = Kind::PutAside;
        remedy.m_things = {shown(name)};
        remedy.m_aside = shown(remedy.m_aside);
        remedy.m_lead = lead;
        return remedy;
    };
    // What it leads to is not the program folder's to change: the link itself is the user's
    // choice, and only he knows whether it was.
    if (const PathWalk::Link *link = linkOut(reach, home, ownHome)) {
        const QString where =
            link->there ? QString()
            : !link->error || link->error == ENOENT
                ? QStringLiteral(", which is not there")
                : QStringLiteral(", where the system stops: ") + qt_error_string(link->error);
        remedy.m_note = shown(link->at) +
                        QStringLiteral(" is a link that leads out of your program folder, to ") +
                        shown(link->leads) + where + QLatin1Char('.');
        return putAside(link->at, QStringLiteral("To put the link aside, run"));
    }

    const QString thing = inTheWay(reach, access);
    struct stat status;
    if (thing.isEmpty() || !liesIn(thing, ownHome) || !statusOf(thing, &status)) return remedy;
    if (hasOtherNames(status)) {
        remedy.m_note = shown(thing) + QStringLiteral(" has ") + QString::number(status.st_nlink) +
                        QStringLiteral(" names (hard links), and what is done to it is done under every one "
                                       "of them.");
        return putAside(thing, QStringLiteral("To put this name aside, run"));
    }
    // Another user's program folder, even one he may write, is not his to hand out.
    if (S_ISLNK(status.st_mode) || !FileOwner::isOwn(ownHome) || FileOwner::isRoot()) return remedy;
    const QString all = whole.isEmpty() ? QString() : PathWalk::reach(whole).place;
    const bool inWhole = liesIn(thing, all);
    if (status.st_uid == ::geteuid()) {
        remedy.m_kind = Kind::Open;
        remedy.m_things = {shown(inWhole ? all : thing)};
        remedy.m_folder = S_ISDIR(status.st_mode);
        remedy.m_recursive = inWhole;
        return remedy;
    }
    // A start as root left it there: his to take back, one by one, never a whole tree that may
    // hold another name of a file that is not to be his.
    remedy.m_kind = Kind::Take;
    remedy.m_things = inWhole ? othersIn(all) : QStringList{shown(thing)};
    return remedy;
}

QString Remedy::lead() const
{
    return m_kind == Kind::PutAside ? m_lead : QStringLiteral("To mend it, run");
}

QStringList Remedy::commands() const
{
    switch (m_kind) {
    case Kind::None:
        return {};
    case Kind::Open:
        return {chmod(m_recursive ? QStringLiteral("-R u+rwX")
                      : m_folder  ? QStringLiteral("u+rwx")
                                  : QStringLiteral("u+rw"),
                      m_things)};
    case Kind::Take:
        return chown(m_things);
    case Kind::PutAside:
        return {QStringLiteral("mv ") + words({m_things.constFirst(), m_aside})};
    }
    return {};
}

QStringList Remedy::together(const QList<Remedy> &remedies)
{
    QStringList taken, opened, lines;
    for (const Remedy &remedy : remedies) {
        if (remedy.m_kind == Kind::Take) taken << remedy.m_things;
        if (remedy.m_kind == Kind::Open && !remedy.m_recursive) opened << remedy.m_things;
    }
    taken.removeDuplicates();
    opened.removeDuplicates();
    if (!taken.isEmpty()) lines << chown(taken);
    if (!opened.isEmpty()) lines << chmod(QStringLiteral("u+rwX"), opened);
    for (const Remedy &remedy : remedies)
        if (remedy.m_kind == Kind::PutAside || (remedy.m_kind == Kind::Open && remedy.m_recursive))
            lines << remedy.commands();
    lines.removeDuplicates();
    return lines;
}

QString Remedy::giveCommand(const QString &user, const QString &group, const QStringList &things,
                            const QString &from)
{
    // Changes only the names it shows: a link put at one of them between the message and the
    // command is changed itself, never what it leads to; and only while its owner is still the
    // one it had. A folder above it swapped for a link still leads the command to another's file
    // of that owner's: the messages ask the admin to look at each thing first.
    return QStringLiteral("sudo chown -h ") +
           (from.isEmpty() ? QString() : QStringLiteral("--from=") + from + QLatin1Char(' ')) + user +
           QLatin1Char(':') + group + QLatin1Char(' ') + words(things);
}

QString Remedy::reached(const QString &path)
{
    return PathWalk::reach(path).place;
}
