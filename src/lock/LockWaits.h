#pragma once

#include "lock/LockOwner.h"

#include <QDeadlineTimer>

#include <chrono>

// How long a start waits at a lock, by what it found there, and every figure that tunes the lock,
// each with the reason for its value.
class LockWaits
{
public:
    // The pause between two looks at a lock that is waited for: short beside what a person
    // notices, long beside a look, which takes microseconds.
    static constexpr std::chrono::milliseconds Pause{100};
    // A lock that says nothing of its copy (empty, or cut short by a power cut) is left over once
    // it is this old: the copy that makes a lock writes it at once.
    static constexpr std::chrono::seconds UnreadableLockAge{5};
    // However often such a lock is made anew, or touched, a start waits for it only so long: four
    // times the time that one takes to be written.
    static constexpr std::chrono::seconds UnreadableAtMost = 4 * UnreadableLockAge;
    // How long the lock of a copy that may be ending stays after its copy let go of it: the copy
    // removes it a moment later, microseconds on a quiet machine.
    static constexpr std::chrono::milliseconds EndingTime{1000};
    // A removal mark is held for a moment only: one that is this old was left by a start that was
    // killed while it held it.
    static constexpr std::chrono::seconds MarkAge{5};
    // How long another start's removal of a lock is given before the start judges what keeps it. A
    // mark's age counts either way, so one dated ahead by a clock running fast stands up to twice
    // its age: the turn outlasts that, or a killed start's mark would stand until the clocks
    // caught up.
    static constexpr std::chrono::milliseconds BusyTurn = 2 * MarkAge + std::chrono::seconds(1);
    // A judge holds a new lock for microseconds: its maker waits for its own lock a second at most,
    // in these pauses. A second is a judge that stopped, or a stranger.
    static constexpr int LockingAttempts = 500;
    static constexpr std::chrono::milliseconds LockingPause{2};
    // How often one start reads the kernel's lock table at most: a line may slip past one reading,
    // so a file counts as missing only where two readings in a row miss it; and each reading takes
    // seconds where other programs hold tens of thousands of locks.
    static constexpr int MostTableReadings = 2;

    explicit LockWaits(std::chrono::milliseconds patience);

    // Whether a lock that says nothing, `ageMs` old, may be one that its maker is writing right
    // now: one that is still empty when it has grown old never will be.
    bool beingWritten(const LockOwner &lock, qint64 ageMs);
    // Whether the lock of a copy that still runs may be one that it has just let go of: a copy
    // that ends lets go a moment before it removes the file.
    bool ending(const LockOwner &lock);
    // Whether the start waits on for a copy that holds the lock: its patience.
    bool patient();
    // Whether the start waits on for another start that is at the lock: a turn, from the first
    // sight of it.
    bool turnLeft();
    static void pause();

private:
    // A time that each lock has of its own: it starts when a lock is first seen, and again for one
    // made anew or changed since. Counted from the first sight, so that a clock running ahead
    // where the lock was made cannot make the wait endless.
    class LockTime
    {
    public:
        explicit LockTime(std::chrono::milliseconds length) : m_length(length) {}
        bool over(const LockOwner &lock);

    private:
        std::chrono::milliseconds m_length;
        LockOwner m_lock;
        QDeadlineTimer m_left{QDeadlineTimer::Forever};
    };

    const QDeadlineTimer m_patienceLeft;
    LockTime m_unreadableTime{UnreadableLockAge};
    const QDeadlineTimer m_unreadableAtMost{UnreadableAtMost};
    LockTime m_endingTime{EndingTime};
    QDeadlineTimer m_turnLeft{QDeadlineTimer::Forever};
};
