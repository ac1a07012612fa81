/*
 * instance() answers the clock given to setInstance(), else one shared system clock.
 */
#include "platform/Clock.h"

namespace {
Clock *g_clock = nullptr;
} // namespace

Clock &Clock::instance()
{
    static SystemClock system;
    return g_clock ? *g_clock : system;
}

void Clock::setInstance(Clock *clock)
{
    g_clock = clock;
}
