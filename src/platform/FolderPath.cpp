/*
 * Makes a folder and its missing parents by walking the path with PathWalk, whose folder-making
 * hook creates each missing name and reopens it without following links. A stop is reported with
 * the folder, a reason for the user, and the nearest folder this user owns.
 */
#include "platform/FolderPath.h"

#include "platform/PathWalk.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<FolderPath::Stop> FolderPath::make(const QString &folder)
{
    PathWalk walk({{}, {}, [](int parent, const QByteArray &name) {
                       if (::mkdirat(parent, name.constData(), 0777) != 0) return -1;
                       // Whatever stands there by now is looked at again as it is.
                       const int made =
                           ::openat(parent, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                       // Something replaced the new folder before it was reopened: EEXIST makes
                       // the walk look at that name again.
                       if (made < 0) errno = EEXIST;
                       return made;
                   }});
    const bool relative = !folder.startsWith(QLatin1Char('/'));
    // A relative path is walked from the working folder as opened now.
    const Descriptor here(relative ? ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC) : -1);
    if (relative && !here.isOpen()) return stopAt(folder, errno);
    const PathWalk::End end = walk.walk(here.get(), folder, PathWalk::Last::Folder);
    if (!end.error) return std::nullopt;
    Stop stop = stopAt(end.stoppedAt, end.error);
    // Set only where the walk passed a folder this user owns.
    if (end.own >= 0) stop.own = PathWalk::pathOf(end.own);
    return stop;
}

FolderPath::Stop FolderPath::stopAt(const QString &folder, int error)
{
    // Whatever stands there, it is not a folder to go on into.
    const bool file = error == EEXIST || error == ENOTDIR;
    return Stop{folder, file ? QStringLiteral("a file stands there, not a folder") : qt_error_string(error),
                error, QString()};
}
