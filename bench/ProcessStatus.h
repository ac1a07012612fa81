#pragma once

#include <QByteArray>
#include <QFile>

#include <cstring>

// One field of /proc/self/status in MiB. A benchmark's child reads its own high-water mark there:
// the one getrusage() gives carries over the parent's from before the exec.
inline double statusMiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}
