#include "shell/DataFileRescue.h"

#include "platform/RegularFile.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// "<path><tag><yyyyMMddHHmmss>", with a counter when that name is taken.
QString freeName(const QString &path, const QString &tag, const QDateTime &at)
{
    const QString base = path + tag + at.toString(QStringLiteral("yyyyMMddHHmmss"));
    QString target = base;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = base + QLatin1Char('-') + QString::number(n);
    return target;
}

int removeLeftoversBeside(const QFileInfo &target)
{
    // Only the save's own hidden, marked names: whatever else lies beside the data file, a copy
    // the user made or a leftover of an earlier form of the name among them, may be the user's.
    QDir folder = target.absoluteDir();
    int removed = 0;
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || !SafeFile::isTemporaryName(entry.fileName(), target.fileName())) continue;
        if (folder.remove(entry.fileName())) ++removed;
    }
    return removed;
}
} // namespace

QString DataFileRescue::keepInvalid(const QString &path, const QDateTime &at)
{
    const QFileInfo info(path);
    // An empty data file is the program's own "nothing yet": there is nothing to keep. What is
    // no regular file (a pipe, a folder) is put aside all the same, never replaced.
    if (!info.exists() || (info.isFile() && info.size() == 0)) return QString();
    const QString target = freeName(path, QStringLiteral(".invalid-"), at);
    if (!QFile::rename(path, target)) return QString();
    return target;
}

QString DataFileRescue::keepDamaged(const QString &path, const QDateTime &at)
{
    QFile source;
    if (!RegularFile::open(source, path)) return QString();
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) return QString();
    const QString target = freeName(path, QStringLiteral(".damaged-"), at);
    return writeFileWhole(target, bytes) ? target : QString();
}

int DataFileRescue::removeSaveLeftovers(const QString &path)
{
    // Where the saves make them: beside the file that a save replaces, which for a data file
    // that is a link is the link's target, under the target's name; and beside the path itself,
    // where the saves made them while it was no link.
    const QFileInfo own(path);
    const QFileInfo replaced = SafeFile::replacedFile(path);
    int removed = removeLeftoversBeside(own);
    if (replaced.absoluteFilePath() != own.absoluteFilePath()) removed += removeLeftoversBeside(replaced);
    return removed;
}
