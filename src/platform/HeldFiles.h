#pragma once

#include <QString>

// Files this process still holds open, found through /proc/self/fd.
class HeldFiles
{
public:
    // Points every descriptor still open on a file below `folder` at /dev/null instead. For a
    // library that leaves its files open after a failure: the disk space of a removed file
    // comes back only once nothing holds it, and the library's own handle stays valid, so it can
    // never write into another file that took the number. Returns how many were released.
    static int releaseBelow(const QString &folder);
};
