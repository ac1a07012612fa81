#include "lock/LockProcess.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <limits>
#include <unistd.h>

bool LockProcess::madeHere(const LockOwner &lock)
{
    bool here = lock.host.isEmpty() || lock.host == QSysInfo::machineHostName();
    const QByteArray ours = QSysInfo::machineUniqueId();
    if (!lock.hostId.isEmpty() && !ours.isEmpty()) here = lock.hostId == ours;
    return here;
}

bool LockProcess::mayStillRun(const LockOwner &lock, bool ownHeld)
{
    const QByteArray boot = QSysInfo::bootUniqueId();
    if (!lock.bootId.isEmpty() && !boot.isEmpty() && lock.bootId != boot) return false;
    // This start's own number: the copy that wrote it ran under another numbering (a sandbox
    // that was ended), unless this process holds the lock itself.
    if (lock.pid == ::getpid()) return ownHeld;
    // No process has a number beyond what its type holds; cut short, it would name another.
    if (lock.pid > std::numeric_limits<pid_t>::max()) return false;
    if (::kill(pid_t(lock.pid), 0) != 0 && errno == ESRCH) return false;
    if (lock.program.isEmpty()) return true;
    if (const QString running = programOf(lock.pid); !running.isEmpty()) return running == lock.program;
    // Another user's program: every user may read the first bytes of its name.
    QFile comm(QStringLiteral("/proc/%1/comm").arg(lock.pid));
    QByteArray name = comm.open(QIODevice::ReadOnly) ? comm.readLine() : QByteArray();
    if (name.endsWith('\n')) name.chop(1);
    constexpr qsizetype CommLength = 15;
    return name.isEmpty() || name == lock.program.toUtf8().left(CommLength);
}

QString LockProcess::programOf(qint64 pid)
{
    QString running = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    // A program replaced on disk while it runs, as an update does.
    const QLatin1String replaced(" (deleted)");
    if (running.endsWith(replaced)) running.chop(replaced.size());
    return running.isEmpty() ? QString() : QFileInfo(running).fileName();
}
