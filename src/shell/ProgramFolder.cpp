#include "shell/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

QString ProgramFolder::path()
{
    QString home = qEnvironmentVariable("PENVARA_HOME");
    if (home.isEmpty()) home = QCoreApplication::applicationDirPath();
    home = QDir::fromNativeSeparators(home);
    while (home.size() > 1 && home.endsWith(QLatin1Char('/')))
        home.chop(1);
    return home;
}

QString ProgramFolder::file(const QString &relative)
{
    return path() + relative;
}

QString ProgramFolder::dataFile()
{
    return file(QStringLiteral("/System/Vok/0.pnvr"));
}

QString ProgramFolder::helpFile()
{
    return file(QStringLiteral("/Penvara.qch"));
}

QString ProgramFolder::tempFolder()
{
    return file(QStringLiteral("/System/Temp"));
}
