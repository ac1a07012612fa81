#include "lock/LockWaits.h"

#include "lock/LockRemoval.h"

#include <QThread>

namespace {
constexpr std::chrono::milliseconds Pause{100};
// How long a left-over lock may stay busy (another copy removing it) before it counts as held. A
// mark's age counts either way, so one dated ahead by a clock running fast stands up to twice
// its age: the wait outlasts that, or a killed copy's mark would lock every start out until the
// clocks caught up.
constexpr std::chrono::milliseconds BusyWait = 2 * LockRemoval::MarkAge + std::chrono::seconds(1);
// How long the lock of a copy that may be ending stays after its copy let go of it.
constexpr std::chrono::milliseconds EndingTime{1000};

void sleepAPause()
{
    QThread::msleep(static_cast<unsigned long>(Pause.count()));
}
} // namespace

LockWaits::LockWaits(std::chrono::milliseconds patience, std::chrono::milliseconds unreadableAge)
    : m_unreadableAge(unreadableAge), m_patienceLeft(patience), m_unreadableTime(unreadableAge),
      m_unreadableAtMost(4 * unreadableAge), m_endingTime(EndingTime)
{
}

bool LockWaits::beingWritten(const LockOwner &lock, qint64 ageMs)
{
    // Each lock has its own time: one made anew may be being written again.
    return lock.state == LockOwner::State::Unreadable && ageMs < m_unreadableAge.count() &&
           !m_unreadableTime.over(lock) && !m_unreadableAtMost.hasExpired();
}

bool LockWaits::ending(const LockOwner &lock)
{
    return !m_endingTime.over(lock);
}

bool LockWaits::pauseWhileHeld()
{
    if (m_patienceLeft.hasExpired()) return false;
    m_busyLeft = QDeadlineTimer(QDeadlineTimer::Forever);
    sleepAPause();
    return true;
}

bool LockWaits::pauseWhileBusy(bool ownTime)
{
    if (ownTime || m_busyLeft.isForever()) m_busyLeft.setRemainingTime(BusyWait);
    if (m_busyLeft.hasExpired()) return false;
    sleepAPause();
    return true;
}
