#include "platform/FolderPath.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>

std::optional<FolderPath::Stop> FolderPath::make(const QString &folder)
{
    // The folders that are missing, from `folder` up to the first that is there.
    QStringList missing;
    for (QString above = folder;; above = QFileInfo(above).path()) {
        struct stat status;
        if (::stat(QFile::encodeName(above).constData(), &status) == 0) {
            if (!S_ISDIR(status.st_mode)) return stopAt(above, ENOTDIR);
            break;
        }
        missing.prepend(above);
        if (above == QFileInfo(above).path()) break;
    }
    for (const QString &made : std::as_const(missing)) {
        if (::mkdir(QFile::encodeName(made).constData(), 0777) == 0) continue;
        const int error = errno;
        // Made meanwhile by someone else.
        if (error == EEXIST && QFileInfo(made).isDir()) continue;
        return stopAt(made, error);
    }
    return std::nullopt;
}

FolderPath::Stop FolderPath::stopAt(const QString &folder, int error)
{
    // Whatever stands there, it is not a folder to go on into.
    const bool file = error == EEXIST || error == ENOTDIR;
    return Stop{folder, file ? QStringLiteral("a file stands there, not a folder") : qt_error_string(error),
                error};
}
