#pragma once

#include "platform/Clock.h"

// A clock that stands still where the test puts it; installed for its lifetime.
class FixedClock : public Clock
{
public:
    explicit FixedClock(const QDateTime &at = QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
    ~FixedClock() override;
    QDateTime now() const override { return m_at; }
    void set(const QDateTime &at) { m_at = at; }

private:
    QDateTime m_at;
};
