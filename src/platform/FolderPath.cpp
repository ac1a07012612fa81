#include "platform/FolderPath.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>

std::optional<FolderPath::Stop> FolderPath::make(const QString &folder)
{
    const QString fileThere = QStringLiteral("a file stands there, not a folder");
    // The folders that are missing, from `folder` up to the first that is there.
    QStringList missing;
    for (QString above = folder;; above = QFileInfo(above).path()) {
        struct stat status;
        if (::stat(QFile::encodeName(above).constData(), &status) == 0) {
            if (!S_ISDIR(status.st_mode)) return Stop{above, fileThere};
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
        return Stop{made, error == EEXIST ? fileThere : qt_error_string(error)};
    }
    return std::nullopt;
}
