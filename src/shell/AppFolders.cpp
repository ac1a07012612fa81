/*
 * Sets up the program's tree below ProgramFolder::path(). folders() is the fixed list that both
 * barred() and CreateAppFolders() walk. barred() reports existing entries this user lacks rights
 * on. CreateAppFolders() makes the missing folders, installs the layout fonts it finds and creates
 * an empty data file when there is none.
 */
#include "shell/AppFolders.h"

#include "platform/FileOwner.h"
#include "platform/SafeFile.h"
#include "shell/LayoutFonts.h"
#include "shell/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

QStringList AppFolders::barred()
{
    const auto allowed = FileOwner::allows;
    const QString home = ProgramFolder::path();
    QStringList barred;
    for (const QString &relative : folders()) {
        const QString folder = home + relative;
        // A missing folder is not reported; an existing folder counts as barred when any one of
        // read, write or enter is refused.
        if (QFileInfo(folder).isDir() && !allowed(folder, R_OK | W_OK | X_OK)) barred << folder;
    }
    // One that may not even be read is named when it is loaded; one that may be read but not
    // written would refuse every save.
    const QString data = ProgramFolder::dataFile();
    if (allowed(data, R_OK) && !allowed(data, W_OK)) barred << data;
    return barred;
}

bool AppFolders::FileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool AppFolders::FolderExists(const QString &path)
{
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    // A folder without read or enter rights counts as missing, so CreateAppFolders tries mkdir on
    // it, which fails and is passed over.
    return info.isDir() && info.isReadable() && info.isExecutable();
}

const QStringList &AppFolders::folders()
{
    // Each parent comes before its children, since CreateAppFolders makes one level per mkdir.
    static const QStringList list{
        QStringLiteral("/System"),
        QStringLiteral("/System/Temp"),
        QStringLiteral("/System/Vok"),
        QStringLiteral("/System/Vok/Reports"),
        QStringLiteral("/System/Vok/Backups"),
        QStringLiteral("/System/UVEN"),
    };
    return list;
}

QStringList AppFolders::CreateAppFolders()
{
    const QString home = ProgramFolder::path();
    for (const QString &relative : folders()) {
        const QString folder = home + relative;
        // One level at a time: a folder whose parent is missing is passed over.
        if (!FolderExists(folder)) QDir().mkdir(folder);
    }

    QStringList links;
    for (const LayoutFonts::Layout &layout : LayoutFonts::layouts()) {
        const QString font = LayoutFonts::fontPath(layout);
        if (!FileExists(font)) continue;
        links << layout.link;
        LayoutFonts::install(font);
    }

    const QString data = ProgramFolder::dataFile();
    if (!FileExists(data)) (void)writeFileWhole(data, {});
    return links;
}
