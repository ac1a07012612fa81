#include "shell/ProgramFolder.h"

#include "platform/FolderPath.h"
#include "platform/Prompter.h"
#include "shell/HelpFileLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace {
QString g_executableFolder;
} // namespace

QString programFolder()
{
    const QString home = qEnvironmentVariable("PENVARA_HOME");
    if (home.isEmpty()) return QCoreApplication::applicationDirPath();
    return QDir::cleanPath(QDir::current().absoluteFilePath(QDir::fromNativeSeparators(home)));
}

void ProgramFolder::settle()
{
    const QString home = qEnvironmentVariable("PENVARA_HOME");
    // Settled where it was given: the programs started in the program folder (the restore's
    // restart, the updater) inherit it, and a relative name read from there would lead them to
    // another, empty folder.
    if (!home.isEmpty() && QDir::isRelativePath(home))
        qputenv("PENVARA_HOME", QFile::encodeName(programFolder()));
    // A start as root may later become the program folder's user, and give his names to these
    // while the application's threads run: only a value that is there already can be replaced
    // without moving the environment under a thread that reads it.
    if (const passwd *root = ::geteuid() == 0 ? ::getpwuid(0) : nullptr) {
        const std::pair<const char *, const char *> own[] = {
            {"HOME", root->pw_dir}, {"USER", root->pw_name}, {"LOGNAME", root->pw_name}};
        for (const auto &[name, value] : own)
            if (!qEnvironmentVariableIsSet(name)) qputenv(name, value);
    }
}

QString ProgramFolder::make()
{
    const std::optional<FolderPath::Stop> stop = FolderPath::make(programFolder());
    return stop ? unmade(*stop) : QString();
}

QString ProgramFolder::unmade(const FolderPath::Stop &stop)
{
    const QString title = programTitle();
    return title + QStringLiteral(" keeps its files in the folder\n") + programFolder() +
           QStringLiteral("\nwhich is not there yet. Making it stopped at\n") + stop.folder +
           QStringLiteral(":\n") + stop.reason +
           QStringLiteral(".\n\nSet PENVARA_HOME to a folder that is there or can be made, and start ") +
           title + QStringLiteral(" again.");
}

QString ProgramFolder::file(const QString &relative)
{
    return programFolder() + relative;
}

QString ProgramFolder::dataFile()
{
    return file(QStringLiteral("/System/Vok/0.pnvr"));
}

QString ProgramFolder::helpFile()
{
    return helpFilePath();
}

QString ProgramFolder::tempFolder()
{
    return file(QStringLiteral("/System/Temp"));
}

QString ProgramFolder::suppliedFile(const QString &relative)
{
    const QString own = file(relative);
    if (QFileInfo::exists(own)) return own;
    const QString beside =
        (g_executableFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_executableFolder) +
        relative;
    return QFileInfo::exists(beside) ? beside : own;
}

void ProgramFolder::setExecutableFolder(const QString &folder)
{
    g_executableFolder = folder;
}
