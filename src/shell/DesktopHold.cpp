#include "shell/DesktopHold.h"

#include <QByteArray>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
int g_hold = -1;

// Where the script has already gone, the write fails: this copy learns that by the failure, and
// is not ended by the signal that a write to a pipe without a reader sends.
void announce(int fd)
{
    sigset_t pipeSignal;
    sigset_t before;
    ::sigemptyset(&pipeSignal);
    ::sigaddset(&pipeSignal, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    const QByteArray line = QByteArray::number(::getpid()) + '\n';
    ssize_t written;
    do
        written = ::write(fd, line.constData(), size_t(line.size()));
    while (written < 0 && errno == EINTR);
    if (written < 0 && errno == EPIPE) {
        const timespec none{};
        ::sigtimedwait(&pipeSignal, nullptr, &none);
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}
} // namespace

void DesktopHold::settle()
{
    g_hold = -1;
    bool isNumber = false;
    const int fd = qgetenv("PENVARA_VNC_HOLD").toInt(&isNumber);
    if (!isNumber || fd <= STDERR_FILENO) return;
    // Only the pipe's write end that the script handed over, not whatever a program started
    // outside the desktop happens to hold at that number.
    struct stat status;
    const int access = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &status) != 0 || !S_ISFIFO(status.st_mode) || access < 0 ||
        (access & O_ACCMODE) != O_WRONLY)
        return;
    if (::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) return;
    g_hold = fd;
    announce(fd);
}

bool DesktopHold::handOn(const std::function<bool()> &start)
{
    if (g_hold < 0) return start();
    // Qt keeps every descriptor open to what it starts unless it is closed on exec. The restart is
    // the program's last act, where no other thread starts a program that would get it too.
    ::fcntl(g_hold, F_SETFD, 0);
    const bool started = start();
    ::fcntl(g_hold, F_SETFD, FD_CLOEXEC);
    return started;
}
