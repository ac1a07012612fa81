#include "shell/RootStart.h"

#include "platform/FileOwner.h"
#include "platform/Prompter.h"
#include "platform/UserIdentity.h"
#include "shell/AppFolders.h"
#include "shell/ProgramFolder.h"

#include <QDir>

#include <unistd.h>

QString RootStart::takeFolderUser(const QString &programFolder)
{
    if (::geteuid() != 0) return QString();
    const uid_t user = UserIdentity::folderUser(programFolder);
    if (user == 0) return QString();
    // Only the names the program itself gives, each a regular file of root's with no other name:
    // what root's copies made there before they ran as the user, and that the user alone could
    // not take back. The data file, its lock and the spreadsheet marker.
    const QString vok = QStringLiteral("System/Vok/0.pnvr");
    UserIdentity::giveBack(programFolder, user, AppFolders::folders(),
                           {vok, vok + QStringLiteral(".lock"), QStringLiteral("System/Temp/excel.tmp")});
    const QString refused = UserIdentity::become(user);
    if (refused.isEmpty()) return QString();
    const QString title = programTitle();
    const QString name = FileOwner::userName(user);
    return title + QStringLiteral(" was started as root on the program folder\n\n") +
           QDir::toNativeSeparators(programFolder) + QStringLiteral("\n\nwhich is in the hands of the user \"") +
           name + QStringLiteral("\". There it runs only as that user, and it could not become him: ") +
           refused + QStringLiteral(".\n\nStart ") + title + QStringLiteral(" as \"") + name +
           QStringLiteral("\", without sudo.");
}
