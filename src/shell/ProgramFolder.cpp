#include "shell/ProgramFolder.h"

#include "shell/HelpFileLocation.h"

#include <QCoreApplication>
#include <QDir>

QString programFolder()
{
    const QString home = qEnvironmentVariable("PENVARA_HOME");
    if (!home.isEmpty()) return QDir::cleanPath(QDir::fromNativeSeparators(home));
    return QCoreApplication::applicationDirPath();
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
