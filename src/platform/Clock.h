#pragma once

#include <QDate>
#include <QDateTime>

// The day's date and the time come from here, so that tests can pin them.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }

    static Clock &instance();
    // Not owned; nullptr puts the system clock back.
    static void setInstance(Clock *clock);
};

class SystemClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
