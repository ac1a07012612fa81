#pragma once

#include <QString>

// The only seams of the lock that the tests use and the program never does: where a test stands in
// for another start, or for the kernel.
struct LockTestHooks
{
    // Runs between a lock file's making and its locking, so that a test can do there what another
    // start or program may; nullptr for nothing.
    using BeforeLocking = void (*)(const QString &path);
    static void setBeforeLocking(BeforeLocking hook);
    // Where the kernel's lock table is read: a test's stand-in, or, empty, /proc/locks.
    static void setTablePath(const QString &path);
};
