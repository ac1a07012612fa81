#pragma once

#include "lock/LockOwner.h"

#include <QDeadlineTimer>

#include <chrono>

// A time that each lock has of its own: it starts when a lock is first seen, and again for one
// made anew or changed since.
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
