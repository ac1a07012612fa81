/*
 * Builds the texts that the lock shows the user, each led by programTitle() and, except for
 * running(), naming the lock's path. The two questions state the lock's age through ageText, which
 * rounds down to whole minutes, hours or days. strangerText describes whatever stands in the
 * lock's place, and strangerNotice takes such a description as `stranger`. The functions keep no
 * state and may be called in any order.
 */
#include "lock/LockTexts.h"

#include "platform/PathWalk.h"
#include "platform/Prompter.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {
QString counted(qint64 n, const char *unit)
{
    // Appends "s" to every count but one, so 1 gives "1 minute" and 0 or 2 give "0 minutes" or "2
    // minutes".
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(unit) +
           (n == 1 ? QString() : QStringLiteral("s"));
}

QString ageText(qint64 ms)
{
    // Integer division rounds down: 119999 ms is 1 minute, 119 minutes reads as "1 hour", and a
    // negative age falls under "less than a minute".
    const qint64 minutes = ms / 60000;
    if (minutes < 1) return QStringLiteral("less than a minute");
    if (minutes < 60) return counted(minutes, "minute");
    // Hours run up to 47; from 2880 minutes on, the text counts days, so "1 day" never appears and
    // 2880 minutes reads "2 days".
    if (minutes < 48 * 60) return counted(minutes / 60, "hour");
    return counted(minutes / (24 * 60), "day");
}

} // namespace

QString LockTexts::otherComputerQuestion(const QString &host, qint64 ageMs, const QString &path)
{
    // The title is read once and repeated throughout the question.
    const QString title = programTitle();
    const QString computer = QLatin1Char('"') + host + QLatin1Char('"');
    return title + QStringLiteral(" was started on the computer ") + computer + QLatin1Char(' ') +
           ageText(ageMs) + QStringLiteral(" ago, and its lock on this data file is still there:\n") + path +
           QStringLiteral("\n\nDoes ") + title + QStringLiteral(" still run on ") + computer +
           QStringLiteral("? Then answer No, and end it there first: two copies would each save over "
                          "the other's work.\n\nIf it no longer runs there (that computer was switched "
                          "off, or the folder was taken away from it while ") +
           title + QStringLiteral(" ran), the lock was left behind. Take it over and start ") + title +
           QStringLiteral(" here?");
}

QString LockTexts::strangerText(const QString &path)
{
    // Where a link there leads, as the system follows it.
    if (const PathWalk::Reach reach = PathWalk::reach(path);
        !reach.links.isEmpty() && reach.links.constLast().last) {
        const PathWalk::Link &link = reach.links.constLast();
        // The target is named as the walk gave it, and the missing-target phrase is added when the
        // walk found nothing there.
        return QStringLiteral("a link to ") + link.leads +
               (link.there ? QString() : QStringLiteral(", which does not exist"));
    }
    struct stat status;
    // lstat does not follow a link, which is why the link case comes first. A failed lstat and a
    // regular file both give the empty text, as the header promises for nothing at all or a plain
    // file.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode))
        return QString();
    if (S_ISDIR(status.st_mode)) return QStringLiteral("a folder");
    if (S_ISFIFO(status.st_mode)) return QStringLiteral("a named pipe");
    if (S_ISSOCK(status.st_mode)) return QStringLiteral("a socket");
    // Character and block devices share one word.
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return QStringLiteral("a device");
    // Any other type that lstat reports falls here.
    return QStringLiteral("something that is no file");
}

QString LockTexts::strangerNotice(const QString &path, const QString &stranger)
{
    const QString title = programTitle();
    return title + QStringLiteral(" keeps its lock at\n") + path +
           QStringLiteral("\nso that only one copy of ") + title +
           QStringLiteral(" works on a data file at a time, but in its place there is ") + stranger +
           QStringLiteral(".\n\n") + title +
           QStringLiteral(" leaves it as it is and starts without its lock: start no second copy while this "
                          "one runs. Move it away to have the lock back.");
}

QString LockTexts::takeOverNotice(const QString &path, const QString &hindrance)
{
    const QString title = programTitle();
    return title + QStringLiteral(" could not take over the lock\n") + path + QStringLiteral("\nbecause ") +
           hindrance + QStringLiteral(".\n\n") + title +
           QStringLiteral(" starts without its lock: start no second copy while this one runs.");
}

QString LockTexts::unseenHolderQuestion(qint64 ageMs, const QString &path, bool read)
{
    const QString title = programTitle();
    // An empty owner name leaves the parenthesis out of the sentence.
    const QString user = QFileInfo(path).owner();
    // `read` picks the sentence: a readable lock speaks of the copy that made it, and an
    // unreadable one of the user who owns the file.
    const QString what =
        read ? QStringLiteral("The copy of ") + title + QStringLiteral(" that made it seems to run no longer")
             : QStringLiteral("It cannot be read here") +
                   (user.isEmpty()
                        ? QString()
                        : QStringLiteral(" (it belongs to the user \"") + user + QStringLiteral("\")"));
    return title + QStringLiteral(" found a lock on this data file, ") + ageText(ageMs) +
           QStringLiteral(" old:\n") + path + QStringLiteral("\n\n") + what +
           QStringLiteral(
               ", and from here it cannot be seen whether a program still holds the lock.\n\nDoes ") +
           title +
           QStringLiteral(" still run (in another window, as another user, or in a sandbox)? Then answer No, "
                          "and end it first: two copies would each save over the other's work.\n\nIf it no "
                          "longer runs, the lock was left behind. Take it over and start ") +
           title + QStringLiteral("?");
}

QString LockTexts::noLockNotice(const QString &path, const QString &reason)
{
    const QString title = programTitle();
    // The folder is given as an absolute path, so the user can find where no file could be made.
    return title + QStringLiteral(" keeps its lock at\n") + path +
           QStringLiteral("\nso that only one copy of ") + title +
           QStringLiteral(" works on a data file at a time, but no lock can be made in its folder\n") +
           QFileInfo(path).absolutePath() + QStringLiteral("\nbecause the system says: ") + reason +
           QStringLiteral(".\n\n") + title +
           QStringLiteral(" starts without its lock: start no second copy while this one runs.");
}

QString LockTexts::running()
{
    return programTitle() + QStringLiteral(" is already running.");
}
