#include "shell/UsableFolders.h"

#include "platform/FileOwner.h"
#include "platform/Prompter.h"
#include "platform/SafeFile.h"
#include "platform/WriteRefusal.h"
#include "shell/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString refusalText(const QString &what, const QString &path, const QString &failed, int error)
{
    // Below System lies only what the program made: all of it is given back at once, so that the
    // next start finds every one of its folders usable, not only the first that stopped it.
    const QString title = programTitle();
    return title + QStringLiteral(" cannot keep your data: the ") + what + QStringLiteral("\n\n") +
           WriteRefusal::place(path) + QStringLiteral("\n\n") + failed + QStringLiteral(". ") +
           WriteRefusal::why(error, path, ProgramFolder::path(),
                             QStringLiteral("start ") + title + QStringLiteral(" again"), R_OK | W_OK,
                             ProgramFolder::file(QStringLiteral("/System")));
}
} // namespace

QString UsableFolders::refusal()
{
    const QString folder = QStringLiteral("folder");
    for (const QString &relative : {QStringLiteral("/System"), QStringLiteral("/System/Vok")}) {
        const QString path = ProgramFolder::file(relative);
        if (QFileInfo(path).isDir()) continue;
        if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0) continue;
        int error = errno;
        // Something stands in its place: a link that leads nowhere says why, anything else is no
        // folder.
        if (error == EEXIST) error = QFileInfo(path).isSymLink() ? FileOwner::refusal(path, F_OK) : ENOTDIR;
        return refusalText(folder, path, QStringLiteral("could not be made"), error ? error : ENOTDIR);
    }
    const QString vok = ProgramFolder::file(QStringLiteral("/System/Vok"));
    if (const int error = FileOwner::refusal(vok, R_OK | W_OK | X_OK))
        return refusalText(folder, vok, QStringLiteral("cannot be written"), error);
    // A data file that is not there yet is made where it is found; one there that may not be
    // written is only named once the start goes on.
    const QString data = ProgramFolder::dataFile();
    int walked = 0;
    const QFileInfo file = SafeFile::replacedFile(data, &walked);
    // Where its links lead to no place that the system reaches, nothing is made or written in
    // another place instead.
    if (walked)
        return refusalText(QStringLiteral("data file"), data, QStringLiteral("cannot be reached"), walked);
    if (file.exists()) return QString();
    if (const int error = FileOwner::refusal(file.absolutePath(), W_OK | X_OK))
        return refusalText(QStringLiteral("data file"), data, QStringLiteral("could not be made"), error);
    return QString();
}
