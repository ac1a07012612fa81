/*
 * Appends a missing extension to a typed path, and finds which of the two names a save left on
 * disk.
 */
#include "platform/FileExtension.h"

#include <QFileInfo>

QString FileExtension::ensure(const QString &path, QStringView extension)
{
    const QStringView name = QStringView(path).mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty() || extension.isEmpty()) return path;
    // dot is where the separating dot must sit: for "May.pvtr" with "pvtr", 8 - 4 - 1 = 3.
    const qsizetype dot = name.size() - extension.size() - 1;
    if (dot >= 0 && name.at(dot) == QLatin1Char('.') &&
        name.mid(dot + 1).compare(extension, Qt::CaseInsensitive) == 0)
        return path;
    QString extended = path;
    extended.append(QLatin1Char('.')).append(extension);
    return extended;
}

QString FileExtension::saved(const QString &path, QStringView extension)
{
    if (path.isEmpty()) return QString();
    if (QFileInfo::exists(path)) return path;
    const QString extended = ensure(path, extension);
    return extended != path && QFileInfo::exists(extended) ? extended : QString();
}
