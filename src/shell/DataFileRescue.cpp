#include "shell/DataFileRescue.h"

#include "platform/RegularFile.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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
    // The name the save's temporary file takes: the target's name and six random letters or
    // digits. The ".invalid-" and ".damaged-" copies never match.
    const QFileInfo target(path);
    const QRegularExpression leftover(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(target.fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
    QDir folder = target.absoluteDir();
    int removed = 0;
    const QStringList names = folder.entryList({target.fileName() + QStringLiteral(".??????")},
                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (leftover.match(name).hasMatch() && folder.remove(name)) ++removed;
    }
    return removed;
}
