#include "platform/WriteRefusal.h"

#include "platform/FileOwner.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace {
QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Where a write of `path` lands: links followed in its name and in every folder above it.
QString reached(const QString &path)
{
    const QFileInfo target = SafeFile::replacedFile(path);
    const QString folder = QFileInfo(target.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? target.absoluteFilePath() : QDir(folder).filePath(target.fileName());
}

QString command(const QString &thing, bool recursive)
{
    if (thing.isEmpty() || FileOwner::isRoot()) return QString();
    const QString word = FileOwner::shellWord(shown(thing));
    if (FileOwner::isOwn(thing))
        return QStringLiteral("chmod ") +
               (recursive                  ? QStringLiteral("-R u+rwX ")
                : QFileInfo(thing).isDir() ? QStringLiteral("u+rwx ")
                                           : QStringLiteral("u+rw ")) +
               word;
    // Made another user's in a folder of this user's own, as a start as root did: his to take
    // back. What lies in another's folder is not.
    if (!FileOwner::isOwn(QFileInfo(thing).absolutePath())) return QString();
    return FileOwner::chownCommand(thing, recursive);
}
} // namespace

QString WriteRefusal::place(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return shown(path) + QStringLiteral(" (a link to ") + shown(reached(path)) + QLatin1Char(')');
    for (QString folder = info.absolutePath();; folder = QFileInfo(folder).path()) {
        if (QFileInfo(folder).isSymLink())
            return shown(path) + QStringLiteral(" (") + shown(folder) + QStringLiteral(" is a link to ") +
                   shown(reached(folder)) + QLatin1Char(')');
        if (folder == QFileInfo(folder).path()) break;
    }
    return shown(path);
}

QString WriteRefusal::inTheWay(const QString &path)
{
    const QString target = reached(path);
    const QFileInfo info(target);
    if (info.exists() && !FileOwner::allows(target, info.isDir() ? W_OK | X_OK : W_OK)) return target;
    const QString folder = info.absolutePath();
    if (QFileInfo::exists(folder) && !FileOwner::allows(folder, W_OK | X_OK)) return folder;
    return QString();
}

QString WriteRefusal::why(int error, const QString &inTheWay, const QString &again, bool recursive)
{
    const QString said = error
                             ? QStringLiteral("The system says: ") + qt_error_string(error) + QLatin1Char('.')
                             : QStringLiteral("The system gave no reason.");
    if (error == EACCES || error == EPERM) {
        if (const QString mend = command(inTheWay, recursive); !mend.isEmpty())
            return said + QStringLiteral(" To mend it, run\n\n") + mend + QStringLiteral("\n\nand ") + again +
                   QLatin1Char('.');
        return said + QStringLiteral(" Once you may write there, ") + again + QLatin1Char('.');
    }
    if (error == ENOSPC || error == EDQUOT)
        return said + QStringLiteral(" Make room on that disk and ") + again + QLatin1Char('.');
    if (error == EROFS)
        return said + QStringLiteral(" Make that disk writable and ") + again + QLatin1Char('.');
    if (error == ENOENT || error == ENOTDIR)
        return said + QStringLiteral(" Once the folder it belongs in is there, ") + again + QLatin1Char('.');
    return said + QStringLiteral(" Once it can be written, ") + again + QLatin1Char('.');
}

QString WriteRefusal::failure(const QString &path, int error)
{
    return QStringLiteral("\n\n") + place(path) + QStringLiteral("\n\n") +
           why(error, inTheWay(path), QStringLiteral("try again"));
}
