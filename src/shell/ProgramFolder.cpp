#include "shell/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

QString programFolder()
{
    const QString home = qEnvironmentVariable("PENVARA_HOME");
    if (!home.isEmpty()) return QDir::cleanPath(QDir::fromNativeSeparators(home));
    return QCoreApplication::applicationDirPath();
}
