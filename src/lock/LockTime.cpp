/*
 * Restarts the countdown for each lock first seen, then reports expiry.
 */
#include "lock/LockTime.h"

bool LockTime::over(const LockOwner &lock)
{
    if (m_left.isForever() || !lock.sameLock(m_lock)) {
        m_lock = lock;
        m_left.setRemainingTime(m_length);
    }
    return m_left.hasExpired();
}
