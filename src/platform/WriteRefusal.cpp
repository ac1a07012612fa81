/*
 * Builds the one wording of a failed write. place() names the path and, through PathWalk, the last
 * symbolic link on its way and where that link leads. advice() picks the sentence that mends the
 * failure from the error number and from what Remedy makes of the path. why() puts the system's
 * reason in front of that advice, and failure() sets the place and the reason between blank lines.
 */
#include "platform/WriteRefusal.h"

#include "platform/PathWalk.h"
#include "platform/Remedy.h"

#include <QDir>

#include <cerrno>

namespace {
// Paths in messages are shown with the system's own separators.
QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}
} // namespace

QString WriteRefusal::place(const QString &path)
{
    const PathWalk::Reach reach = PathWalk::reach(path);
    // No link on the way: the path alone, as the program names it.
    if (reach.links.isEmpty()) return shown(path);
    // The link nearest to the name: where it leads is where the rest of the path is taken.
    const PathWalk::Link &link = reach.links.constLast();
    // A link that is the name itself reads "<path> (a link to <leads>)"; a folder on the way reads
    // "<path> (<at> is a link to <leads>)".
    return shown(path) + QStringLiteral(" (") +
           (link.last ? QStringLiteral("a link") : shown(link.at) + QStringLiteral(" is a link")) +
           QStringLiteral(" to ") + shown(link.leads) + QLatin1Char(')');
}

QString WriteRefusal::advice(int error, const QString &path, const QString &home, const QString &again,
                             int access, const QString &whole)
{
    const Remedy remedy = Remedy::of(path, home, access, whole);
    const QString note = remedy.note().isEmpty() ? QString() : remedy.note() + QLatin1Char(' ');
    // Both are refusals of a right, and both are answered alike; a missing name or a file where a
    // folder should be counts as missing.
    const bool denied = error == EACCES || error == EPERM;
    const bool missing = error == ENOENT || error == ENOTDIR;
    // A link out of the folder is put aside whatever it leads to stopped the write: nothing there
    // is the program folder's to mend.
    if (denied || (missing && remedy.kind() == Remedy::Kind::PutAside))
        if (const QStringList commands = remedy.commands(); !commands.isEmpty())
            return note + remedy.lead() + QStringLiteral("\n\n") + commands.join(QLatin1Char('\n')) +
                   QStringLiteral("\n\nand ") + again + QLatin1Char('.');
    // Refused, but Remedy has no command to offer: only the general wording.
    if (denied) return note + QStringLiteral("Once you may write there, ") + again + QLatin1Char('.');
    // A full disk and a used-up quota are mended the same way.
    if (error == ENOSPC || error == EDQUOT)
        return note + QStringLiteral("Make room on that disk and ") + again + QLatin1Char('.');
    if (error == EROFS)
        return note + QStringLiteral("Make that disk writable and ") + again + QLatin1Char('.');
    if (missing)
        return note + QStringLiteral("Once the folder it belongs in is there, ") + again + QLatin1Char('.');
    // Any other error, 0 included, ends here.
    return note + QStringLiteral("Once it can be written, ") + again + QLatin1Char('.');
}

QString WriteRefusal::why(int error, const QString &path, const QString &home, const QString &again,
                          int access, const QString &whole)
{
    // Error 0 states that there was no reason rather than showing an empty one.
    const QString said = error
                             ? QStringLiteral("The system says: ") + qt_error_string(error) + QLatin1Char('.')
                             : QStringLiteral("The system gave no reason.");
    return said + QLatin1Char(' ') + advice(error, path, home, again, access, whole);
}

QString WriteRefusal::failure(const QString &path, int error, const QString &home)
{
    // Uses the defaults of why(): write access asked, and no whole folder given back.
    return QStringLiteral("\n\n") + place(path) + QStringLiteral("\n\n") +
           why(error, path, home, QStringLiteral("try again"));
}
