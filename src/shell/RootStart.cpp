#include "shell/RootStart.h"

#include "platform/FileOwner.h"
#include "platform/FolderHands.h"
#include "platform/Prompter.h"
#include "platform/Remedy.h"
#include "platform/UserIdentity.h"
#include "shell/AppFolders.h"
#include "shell/ProgramFolder.h"
#include "shell/SpreadsheetProbe.h"

#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The names at which a copy of the program writes files of its own.
QStringList ownFiles()
{
    return {QStringLiteral("/System/Vok/0.pnvr"), SpreadsheetProbe::markerName()};
}

QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Whose hands the verdict found, as a sentence goes on after "in the hands of".
QString hands(const FolderHands::Verdict &verdict)
{
    QStringList parts;
    // "the user "a"", "the users "a", "b"": nothing where `names` is empty.
    const auto named = [&parts](const QString &kind, const QStringList &names) {
        if (!names.isEmpty())
            parts << QStringLiteral("the ") + kind + (names.size() == 1 ? QString() : QStringLiteral("s")) +
                         QLatin1Char(' ') + names.join(QStringLiteral(", "));
    };
    QStringList users;
    for (const uid_t user : verdict.users)
        users << quoted(FileOwner::userName(user));
    named(QStringLiteral("user"), users);
    QStringList groups;
    for (const gid_t group : verdict.groups)
        groups << quoted(FileOwner::groupName(group));
    named(QStringLiteral("group"), groups);
    if (verdict.everyone) parts << QStringLiteral("every user of this computer");
    return parts.join(QStringLiteral(" and "));
}

QString startedOn(const QString &who, const QString &what, const QString &folder)
{
    return who + QStringLiteral(" was started as root on ") + what + QStringLiteral("\n\n") +
           QDir::toNativeSeparators(folder) + QStringLiteral("\n\n");
}
} // namespace

QString RootStart::takeFolderUser(const QString &programFolder)
{
    const Outcome outcome = take({programTitle(), QStringLiteral("the program folder"),
                                  QStringLiteral("start it with PENVARA_HOME set to another folder")},
                                 programFolder, AppFolders::folders(), ownFiles());
    return outcome.unmade ? ProgramFolder::unmade(*outcome.unmade) : outcome.refusal;
}

QString RootStart::takeDataFileUser(const QString &dataFile, std::optional<FolderPath::Stop> &unmade)
{
    const QFileInfo file(dataFile);
    const QString name = QLatin1Char('/') + file.fileName();
    const Outcome outcome = take({QStringLiteral("penvara-gen"), QStringLiteral("the folder"),
                                  QStringLiteral("write the data file into a folder of your own")},
                                 file.absolutePath(), {}, {name});
    unmade = outcome.unmade;
    return outcome.refusal;
}

RootStart::Outcome RootStart::take(const Subject &subject, const QString &folder, const QStringList &folders,
                                   const QStringList &files)
{
    const QString &who = subject.who;
    if (::geteuid() != 0) return {};
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    const FolderHands::Verdict verdict = FolderHands::judge(absolute, folders, files, true);
    if (verdict.rootsAlone()) {
        // Below the folder, only root could have put anything there: what stopped root there
        // stops anyone, and the start names it in its own words.
        if (!verdict.error || verdict.stoppedBelow) return {};
        // On its way, nothing else is made by name: what root could not make through what it
        // judged, nothing made later by name would be judged.
        return {QString(), FolderPath::stopAt(verdict.stoppedAt, verdict.error)};
    }
    const QString whose = startedOn(who, subject.what, absolute) +
                          QStringLiteral("which is in the hands of ") + hands(verdict) + QStringLiteral(". ");
    if (verdict.users.size() != 1 || !verdict.groups.isEmpty() || verdict.everyone)
        // Each of them could lead the files of whichever the start became, or of root, to where
        // the other likes.
        return {whose + QStringLiteral("A start as root runs there as none of them.\n\nStart ") + who +
                QStringLiteral(" without sudo, as the user who keeps the data there, on a folder that "
                               "only he may change.")};
    const uid_t user = verdict.users.first();
    // A copy as root becomes the user before it writes anything there: what is root's at the
    // program's own names came by other hands (a copy of root's own files, an older build), and
    // only the admin can tell whether it is the user's to have.
    if (!verdict.roots.isEmpty()) {
        const passwd *entry = ::getpwuid(user);
        const QString group = FileOwner::groupName(entry ? entry->pw_gid : gid_t(user));
        // Only a file of one name, or a folder, is offered to be given: giving a name of a file
        // with several gives them all, wherever they lie.
        QStringList shown, givable;
        for (const FolderHands::Thing &thing : verdict.roots) {
            QString line = QDir::toNativeSeparators(thing.path);
            if (S_ISREG(thing.mode) && thing.names > 1)
                line += QStringLiteral(" (a file with %1 names)").arg(thing.names);
            else if (S_ISREG(thing.mode) || S_ISDIR(thing.mode))
                givable << thing.path;
            shown << line;
        }
        return {whose +
                QStringLiteral("There it runs only as that user, and at its own names there stand files "
                               "or folders of root's:\n\n") +
                shown.join(QLatin1Char('\n')) + QStringLiteral("\n\nThey stay root's, untouched: ") + who +
                QStringLiteral(" neither gives them to him nor shows what they hold. Look at what each is, "
                               "and move it out of his folder") +
                (givable.isEmpty() ? QStringLiteral(".")
                                   : QStringLiteral(" or, only where it is his, give it to him with\n\n") +
                                         Remedy::giveCommand(FileOwner::userName(user), group, givable,
                                                             FileOwner::userName(0))) +
                QStringLiteral("\n\nThen start ") + who + QStringLiteral(" again.")};
    }
    const QString refused = UserIdentity::become(user);
    if (refused.isEmpty()) return {};
    const QString instead =
        ::getpwuid(user) ? QStringLiteral("Start ") + who + QStringLiteral(" as ") +
                               quoted(FileOwner::userName(user)) + QStringLiteral(", without sudo.")
                         // Nobody can log in as a user the system does not know: what is left is the admin's.
                         : QStringLiteral("Give the folder to a user this system knows and start ") + who +
                               QStringLiteral(" as him, or ") + subject.elsewhere + QLatin1Char('.');
    return {whose + QStringLiteral("There it runs only as that user, and it could not become him: ") +
            refused + QStringLiteral(".\n\n") + instead};
}
