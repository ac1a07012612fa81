#include "shell/RootStart.h"

#include "platform/FileOwner.h"
#include "platform/Prompter.h"
#include "platform/UserIdentity.h"
#include "shell/AppFolders.h"
#include "shell/ProgramFolder.h"

#include <QDir>

#include <unistd.h>

namespace {
// The files of the program's own names that copies as root may have left root's: the data file,
// its lock and the spreadsheet marker.
QStringList ownFiles()
{
    const QString vok = QStringLiteral("/System/Vok/0.pnvr");
    return {vok, vok + QStringLiteral(".lock"), QStringLiteral("/System/Temp/excel.tmp")};
}

QString refusal(const QString &programFolder, const QString &whose, const QString &why,
                const QString &instead)
{
    const QString title = programTitle();
    return title + QStringLiteral(" was started as root on the program folder\n\n") +
           QDir::toNativeSeparators(programFolder) + QStringLiteral("\n\nwhich is in the hands of ") + whose +
           QStringLiteral(". ") + why + QStringLiteral(".\n\n") + instead;
}
} // namespace

QString RootStart::takeFolderUser(const QString &programFolder)
{
    if (::geteuid() != 0) return QString();
    const QStringList files = ownFiles();
    const QList<uid_t> users = UserIdentity::folderUsers(programFolder, AppFolders::folders() + files);
    if (users.isEmpty()) return QString();
    if (users.size() > 1) {
        QStringList names;
        for (const uid_t user : users)
            names << QLatin1Char('"') + FileOwner::userName(user) + QLatin1Char('"');
        // Each of them could lead the files of whichever the start became to where the other likes.
        return refusal(programFolder, QStringLiteral("the users ") + names.join(QStringLiteral(", ")),
                       QStringLiteral("There it runs as none of them"),
                       QStringLiteral("Start ") + programTitle() +
                           QStringLiteral(" as the user whose data it is, without sudo, on a program "
                                          "folder of his own."));
    }
    const uid_t user = users.first();
    // Only root's folders, and root's regular files with no other name, under the program's own
    // names: what root's copies made there before they ran as the user, and that the user alone
    // could not take back.
    UserIdentity::giveBack(programFolder, user, AppFolders::folders(), files);
    const QString refused = UserIdentity::become(user);
    if (refused.isEmpty()) return QString();
    const QString name = FileOwner::userName(user);
    return refusal(programFolder, QStringLiteral("the user \"") + name + QLatin1Char('"'),
                   QStringLiteral("There it runs only as that user, and it could not become him: ") + refused,
                   QStringLiteral("Start ") + programTitle() + QStringLiteral(" as \"") + name +
                       QStringLiteral("\", without sudo."));
}
