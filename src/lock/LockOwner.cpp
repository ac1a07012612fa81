#include "lock/LockOwner.h"

#include "lock/LockProcess.h"
#include "platform/RegularFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <unistd.h>

LockOwner LockOwner::read(const QString &path)
{
    LockOwner owner;
    owner.stamp = FileStamp::of(path);
    switch (RegularFile::readWhole(path, 4096, &owner.bytes)) {
    case RegularFile::Outcome::Missing:
        return owner;
    case RegularFile::Outcome::Read:
        break;
    default:
        owner.state = State::Unreadable;
        return owner;
    }
    QByteArray lines[5];
    qsizetype from = 0;
    for (QByteArray &line : lines) {
        if (from >= owner.bytes.size()) break;
        qsizetype end = owner.bytes.indexOf('\n', from);
        end = end < 0 ? owner.bytes.size() : end + 1;
        // Each line loses its last character, the line end, as QLockFile's reading takes it.
        line = owner.bytes.mid(from, end - from - 1);
        from = end;
    }
    bool ok = false;
    owner.pid = lines[0].toLongLong(&ok);
    owner.state = ok && owner.pid > 0 ? State::Read : State::Unreadable;
    owner.program = QString::fromUtf8(lines[1]);
    owner.host = QString::fromUtf8(lines[2]);
    owner.hostId = lines[3];
    owner.bootId = lines[4];
    return owner;
}

qint64 LockOwner::ageMs(const QString &path)
{
    return QFileInfo(path).lastModified().msecsTo(QDateTime::currentDateTime());
}

QByteArray LockOwner::ours()
{
    const qint64 pid = ::getpid();
    return QByteArray::number(pid) + '\n' + LockProcess::programOf(pid).toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
           QSysInfo::bootUniqueId() + '\n';
}
