#pragma once

#include "lock/LockTime.h"

#include <QDeadlineTimer>

#include <chrono>

// How long a start waits at a lock, by what it found there: a lock that its maker may be writing,
// or whose copy may be letting go of it, has a time of its own; another start's removal of it
// is given a turn; a running copy's, the start's patience.
class LockWaits
{
public:
    LockWaits(std::chrono::milliseconds patience, std::chrono::milliseconds unreadableAge);

    // Whether a lock that says nothing, `ageMs` old, may be one that its maker is writing right
    // now: one that is still empty when it has grown old never will be.
    bool beingWritten(const LockOwner &lock, qint64 ageMs);
    // Whether the lock of a copy that still runs may be one that it has just let go of: a copy
    // that ends lets go a moment before it removes the file.
    bool ending(const LockOwner &lock);
    // A pause for a lock that a copy holds; false once the patience is spent.
    bool pauseWhileHeld();
    // A pause for a lock that another start is at, or that is being written or let go; false once
    // the turn is over. `ownTime`: the lock's own time decides, not the turn.
    bool pauseWhileBusy(bool ownTime);

private:
    std::chrono::milliseconds m_unreadableAge;
    const QDeadlineTimer m_patienceLeft;
    // Counted from the first sight too, so that a clock running ahead where the lock was made
    // cannot make the wait endless.
    LockTime m_unreadableTime;
    // However often such a lock is made anew, or touched, the start waits for it only so long.
    const QDeadlineTimer m_unreadableAtMost;
    LockTime m_endingTime;
    QDeadlineTimer m_busyLeft{QDeadlineTimer::Forever};
};
