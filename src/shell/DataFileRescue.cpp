#include "shell/DataFileRescue.h"

#include <QFile>
#include <QFileInfo>

QString DataFileRescue::keepInvalid(const QString &path, const QDateTime &at)
{
    const QFileInfo info(path);
    // An empty data file is the program's own "nothing yet": there is nothing to keep.
    if (!info.isFile() || info.size() == 0) return QString();
    const QString base = path + QStringLiteral(".invalid-") + at.toString(QStringLiteral("yyyyMMddHHmmss"));
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(path, target)) return QString();
    return target;
}
