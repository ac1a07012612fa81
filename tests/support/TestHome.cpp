#include "support/TestHome.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

namespace testhome {
QString fresh()
{
    QString home = qEnvironmentVariable("PENVARA_HOME");
    if (home.isEmpty()) {
        // Run by hand outside ctest: a temporary folder that lives as long as the process.
        static QTemporaryDir tmp;
        home = tmp.path();
        qputenv("PENVARA_HOME", home.toUtf8());
    }
    QDir dir(home);
    dir.removeRecursively();
    QDir().mkpath(home);
    return home;
}

QString dataFile(const QString &name)
{
    return QStringLiteral(PENVARA_TEST_DATA) + QLatin1Char('/') + name;
}

QString stopNamed(const QString &path)
{
    const QFileInfo info(path);
    return QFileInfo(info.path()).canonicalFilePath() + QLatin1Char('/') + info.fileName();
}
} // namespace testhome
