#pragma once

#include "lock/LockOwner.h"

#include <QString>

class LockHolder;

// The removal of a left-over lock. One start at a time judges and removes, under a removal mark
// beside the lock (its name and ".rmlock"), as QLockFile does, so that none removes the lock that
// another has just made in the left-over one's place: that one is new, and no longer the one
// judged. A mark that a killed start left goes the same way, under a mark of its own, at any depth:
// only the length of a file's name bounds how deep marks of starts killed again and again go.
struct LockRemoval
{
    enum class Outcome
    {
        Removed,
        Held,     // a process holds the lock: its copy runs
        MarkHeld, // a process holds a mark: another start is at the lock
        Busy,     // a mark stands that is not left over yet, or the lock or a mark was made anew
        Unseen,   // whether a process holds the lock cannot be seen from here
        NoPlace
    };
    Outcome outcome;
    // What keeps the lock in place, in words, where it stays.
    QString hindrance;

    // Removes the lock at `path` if it is still the one read as `seen` and no process holds it;
    // where that cannot be seen, only if the user agreed to its removal.
    static LockRemoval ofLeftOver(LockHolder &holder, const QString &path, const LockOwner &seen,
                                  bool agreed);
};
