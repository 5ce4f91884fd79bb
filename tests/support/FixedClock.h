#pragma once

#include "Clock.h"

namespace wirs::test {

// Fixes "today" for as long as it lives.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDate date) : m_date(date) { Clock::setInstance(this); }
    ~FixedClock() override { Clock::setInstance(nullptr); }
    FixedClock(const FixedClock &) = delete;
    FixedClock &operator=(const FixedClock &) = delete;

    QDate today() const override { return m_date; }

private:
    QDate m_date;
};

} // namespace wirs::test
