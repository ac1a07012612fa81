#include "lock/LockWaits.h"

#include <QThread>

bool LockWaits::LockTime::over(const LockOwner &lock)
{
    if (m_left.isForever() || !lock.sameLock(m_lock)) {
        m_lock = lock;
        m_left.setRemainingTime(m_length);
    }
    return m_left.hasExpired();
}

LockWaits::LockWaits(std::chrono::milliseconds patience) : m_patienceLeft(patience) {}

bool LockWaits::beingWritten(const LockOwner &lock, qint64 ageMs)
{
    // Each lock has its own time: one made anew may be being written again.
    const bool writing = lock.state == LockOwner::State::Unreadable &&
                         ageMs < std::chrono::milliseconds(UnreadableLockAge).count() &&
                         !m_unreadableTime.over(lock) && !m_unreadableAtMost.hasExpired();
    // The lock's own time decides: another start's turn begins only after it.
    if (writing) m_turnLeft = QDeadlineTimer(QDeadlineTimer::Forever);
    return writing;
}

bool LockWaits::ending(const LockOwner &lock)
{
    const bool letGo = !m_endingTime.over(lock);
    if (letGo) m_turnLeft = QDeadlineTimer(QDeadlineTimer::Forever);
    return letGo;
}

bool LockWaits::patient()
{
    if (m_patienceLeft.hasExpired()) return false;
    // A copy that holds the lock in between: another start's turn begins anew after it.
    m_turnLeft = QDeadlineTimer(QDeadlineTimer::Forever);
    return true;
}

bool LockWaits::turnLeft()
{
    if (m_turnLeft.isForever()) m_turnLeft.setRemainingTime(BusyTurn);
    return !m_turnLeft.hasExpired();
}

void LockWaits::pause()
{
    QThread::msleep(static_cast<unsigned long>(Pause.count()));
}
