#include "shell/RootStart.h"

#include "grid/GridFileReader.h"
#include "lock/LockOwner.h"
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
bool isDataFile(QIODevice &content)
{
    return GridFileReader::readsAsGridFile(content, content.size());
}

bool isLock(QIODevice &content)
{
    return LockOwner::isLockForm(content.read(LockOwner::MostBytes + 1));
}

// What a copy as root may have left root's at the program's own names: the data file, its lock
// and the spreadsheet marker, each told by what the program writes there.
QList<UserIdentity::OwnFile> ownFiles()
{
    const QString vok = QStringLiteral("/System/Vok/0.pnvr");
    return {{vok, isDataFile},
            {vok + QStringLiteral(".lock"), isLock},
            {SpreadsheetProbe::markerName(), [](QIODevice &content) {
                 const QByteArray text = SpreadsheetProbe::MarkerText;
                 return content.size() == text.size() && content.read(text.size() + 1) == text;
             }}};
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
    const Outcome outcome =
        take({QStringLiteral("penvara-gen"), QStringLiteral("the folder"),
              QStringLiteral("write the data file into a folder of your own")},
             file.absolutePath(), {}, {{name, isDataFile}, {name + QStringLiteral(".lock"), isLock}});
    unmade = outcome.unmade;
    return outcome.refusal;
}

RootStart::Outcome RootStart::take(const Subject &subject, const QString &folder, const QStringList &folders,
                                   const QList<UserIdentity::OwnFile> &files)
{
    const QString &who = subject.who;
    if (::geteuid() != 0) return {};
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    QStringList names;
    for (const UserIdentity::OwnFile &file : files)
        names << file.name;
    const FolderHands::Verdict verdict = FolderHands::judge(absolute, folders, names, true);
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
    // Only what root's copies made there under the program's own names before they ran as the
    // user, and that the user alone could not take back: what else of root's stands there is
    // named for the admin.
    const QStringList left = UserIdentity::giveBack(absolute, user, folders, files);
    if (!left.isEmpty()) {
        // Anything of root's that the user could have renamed there from elsewhere: only the admin
        // can tell whether it is his.
        const passwd *entry = ::getpwuid(user);
        const QString group = FileOwner::groupName(entry ? entry->pw_gid : gid_t(user));
        // Only a file of one name, or a folder, is offered to be given: giving a name of a file
        // with several gives them all, wherever they lie.
        QStringList shown, givable;
        for (const QString &path : left) {
            struct stat status;
            const bool there = ::lstat(QFile::encodeName(path).constData(), &status) == 0;
            QString line = QDir::toNativeSeparators(path);
            if (there && S_ISREG(status.st_mode) && status.st_nlink > 1)
                line += QStringLiteral(" (a file with %1 names)").arg(status.st_nlink);
            else if (there && (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)))
                givable << path;
            shown << line;
        }
        return {whose +
                QStringLiteral("There it runs only as that user, and at its own names there stand files or "
                               "folders of root's that hold what no copy of ") +
                who + QStringLiteral(" leaves there:\n\n") + shown.join(QLatin1Char('\n')) +
                QStringLiteral("\n\nThey stay root's: ") + who +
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
