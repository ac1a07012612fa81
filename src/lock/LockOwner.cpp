#include "lock/LockOwner.h"

#include "platform/RegularFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <limits>
#include <unistd.h>

namespace {
// The name of the program that process `pid` runs; empty where this user may not see it.
QString programOf(qint64 pid)
{
    QString running = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    // A program replaced on disk while it runs, as an update does.
    const QLatin1String replaced(" (deleted)");
    if (running.endsWith(replaced)) running.chop(replaced.size());
    return running.isEmpty() ? QString() : QFileInfo(running).fileName();
}
} // namespace

LockOwner LockOwner::read(const QString &path)
{
    LockOwner owner;
    owner.stamp = FileStamp::of(path);
    switch (RegularFile::readWhole(path, MostBytes, &owner.bytes)) {
    case RegularFile::Outcome::Missing:
        return owner;
    case RegularFile::Outcome::Read:
        break;
    default:
        owner.state = State::Unreadable;
        return owner;
    }
    owner.parse();
    return owner;
}

void LockOwner::parse()
{
    QByteArray lines[5];
    qsizetype from = 0;
    for (QByteArray &line : lines) {
        if (from >= bytes.size()) break;
        qsizetype end = bytes.indexOf('\n', from);
        end = end < 0 ? bytes.size() : end + 1;
        // Each line loses its last character, the line end, as QLockFile's reading takes it.
        line = bytes.mid(from, end - from - 1);
        from = end;
    }
    bool ok = false;
    pid = lines[0].toLongLong(&ok);
    state = ok && pid > 0 ? State::Read : State::Unreadable;
    program = QString::fromUtf8(lines[1]);
    host = QString::fromUtf8(lines[2]);
    hostId = lines[3];
    bootId = lines[4];
}

qint64 LockOwner::ageMs(const QString &path)
{
    return QFileInfo(path).lastModified().msecsTo(QDateTime::currentDateTime());
}

QByteArray LockOwner::ours()
{
    const qint64 pid = ::getpid();
    return QByteArray::number(pid) + '\n' + programOf(pid).toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
           QSysInfo::bootUniqueId() + '\n';
}

bool LockOwner::madeHere() const
{
    bool here = host.isEmpty() || host == QSysInfo::machineHostName();
    const QByteArray ours = QSysInfo::machineUniqueId();
    if (!hostId.isEmpty() && !ours.isEmpty()) here = hostId == ours;
    return here;
}

bool LockOwner::mayStillRun(bool ownHeld) const
{
    const QByteArray boot = QSysInfo::bootUniqueId();
    if (!bootId.isEmpty() && !boot.isEmpty() && bootId != boot) return false;
    // This start's own number: the copy that wrote it ran under another numbering (a sandbox
    // that was ended), unless this process holds the lock itself.
    if (pid == ::getpid()) return ownHeld;
    // No process has a number beyond what its type holds; cut short, it would name another.
    if (pid > std::numeric_limits<pid_t>::max()) return false;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) return false;
    if (program.isEmpty()) return true;
    if (const QString running = programOf(pid); !running.isEmpty()) return running == program;
    // Another user's program: every user may read the first bytes of its name.
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    QByteArray name = comm.open(QIODevice::ReadOnly) ? comm.readLine() : QByteArray();
    if (name.endsWith('\n')) name.chop(1);
    // The kernel keeps that many bytes of a program's name there.
    constexpr qsizetype CommLength = 15;
    return name.isEmpty() || name == program.toUtf8().left(CommLength);
}
