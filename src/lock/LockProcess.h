#pragma once

#include "lock/LockOwner.h"

#include <QString>

// The copy that a lock names, judged by its process as QLockFile judges it, for a lock whose
// holder cannot be seen.
class LockProcess
{
public:
    // Made on this computer: by the unique id where both sides know one, else by the computer's
    // name.
    static bool madeHere(const LockOwner &lock);
    // Whether the copy that made a lock on this computer may still run: not since the computer
    // was started again, nor once its process is gone or its number is another program's.
    // `ownHeld`: whether this process holds the lock itself, for a lock that names it.
    static bool mayStillRun(const LockOwner &lock, bool ownHeld);
    // The name of the program that process `pid` runs; empty where this user may not see it.
    static QString programOf(qint64 pid);
};
