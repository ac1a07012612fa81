/*
 * Installs itself as the global clock when constructed and uninstalls when destroyed.
 */
#include "support/FixedClock.h"

FixedClock::FixedClock(const QDateTime &at) : m_at(at)
{
    Clock::setInstance(this);
}

FixedClock::~FixedClock()
{
    Clock::setInstance(nullptr);
}
