#include "shell/ProgramFolder.h"

#include "platform/Prompter.h"
#include "shell/HelpFileLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>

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
}

QString ProgramFolder::make()
{
    const QString home = programFolder();
    // The folders that are missing, from the program folder up to the first that is there.
    QStringList missing;
    QString culprit;
    for (QString folder = home;; folder = QFileInfo(folder).path()) {
        struct stat status;
        if (::stat(QFile::encodeName(folder).constData(), &status) == 0) {
            if (!S_ISDIR(status.st_mode)) culprit = folder;
            break;
        }
        missing.prepend(folder);
        if (folder == QFileInfo(folder).path()) break;
    }
    if (missing.isEmpty() && culprit.isEmpty()) return QString();
    QString why = QStringLiteral("a file stands there, not a folder");
    if (culprit.isEmpty()) {
        for (const QString &folder : std::as_const(missing)) {
            if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0) continue;
            const int error = errno;
            // Made meanwhile by another start.
            if (error == EEXIST && QFileInfo(folder).isDir()) continue;
            culprit = folder;
            if (error != EEXIST) why = qt_error_string(error);
            break;
        }
        if (culprit.isEmpty()) return QString();
    }
    const QString title = programTitle();
    return title + QStringLiteral(" keeps its files in the folder\n") + home +
           QStringLiteral("\nwhich is not there yet. Making it stopped at\n") + culprit +
           QStringLiteral(":\n") + why +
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
