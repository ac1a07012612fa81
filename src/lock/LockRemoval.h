#pragma once

#include "lock/LockOwner.h"

#include <QString>

class LockHolder;

// The removal of a left-over lock. One start at a time judges and removes, under a removal mark
// beside the lock (its name and ".rmlock"), as QLockFile does, so that none removes the lock that
// another has just made in the left-over one's place: that one is new, and no longer the one
// judged. A mark that a killed start left goes the same way, under a mark of its own.
struct LockRemoval
{
    enum class Outcome
    {
        Removed,
        Busy,   // another start is at it, or it was made anew
        Held,   // a process holds it: its copy runs
        Unseen, // whether a process holds it cannot be seen from here
        NoPlace
    };
    Outcome outcome;
    // What keeps the lock in place, in words, where it stays.
    QString hindrance;

    // Removes the lock at `path` if it is still the one read as `seen` and no process holds it;
    // where that cannot be seen, only if the user agreed to its removal.
    static LockRemoval ofLeftOver(LockHolder &holder, const QString &path, const LockOwner &seen,
                                  bool agreed);

    static QString markOf(const QString &path) { return path + QStringLiteral(".rmlock"); }
    // The deepest removal mark that is cleared away as left over: a mark of a mark of a mark is
    // left by no start killed only once. A start makes marks one deeper than that, and none deeper.
    static constexpr int MarkDepth = 2;
};
