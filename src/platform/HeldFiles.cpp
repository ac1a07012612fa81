#include "platform/HeldFiles.h"

#include "platform/PathWalk.h"

#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

int HeldFiles::releaseBelow(const QString &folder)
{
    // The kernel gives each descriptor's path with every link resolved; a folder reached
    // through a link has to be named the same way to be found there.
    // Where the walk stops short, the folder is named as given: no descriptor of another is let go.
    const PathWalk::Reach reach = PathWalk::reach(folder);
    const QByteArray prefix =
        QFile::encodeName(reach.error ? QFileInfo(folder).absoluteFilePath() : reach.place) + '/';
    DIR *fds = ::opendir("/proc/self/fd");
    if (!fds) return 0;
    int nullFd = -1;
    int released = 0;
    const int listing = ::dirfd(fds);
    while (const dirent *entry = ::readdir(fds)) {
        bool ok = false;
        const int fd = QByteArray(entry->d_name).toInt(&ok);
        if (!ok || fd == listing) continue;
        char target[4096];
        const ssize_t n = ::readlinkat(listing, entry->d_name, target, sizeof target);
        // A removed file reads as its former path followed by " (deleted)".
        if (n <= 0 || !QByteArrayView(target, n).startsWith(prefix)) continue;
        if (nullFd < 0) nullFd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        if (nullFd < 0) break;
        if (::dup2(nullFd, fd) == fd) ++released;
    }
    ::closedir(fds);
    if (nullFd >= 0) ::close(nullFd);
    return released;
}
