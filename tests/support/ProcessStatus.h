#pragma once

#include <QByteArray>
#include <QFile>

#include <cstring>

#include <sys/resource.h>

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

// The minor page faults this process has taken so far: each one the first touch of a page of
// new memory.
inline long minorFaults()
{
    rusage usage{};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_minflt : 0;
}
