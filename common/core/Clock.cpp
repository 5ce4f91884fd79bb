/*
 * Supplies today's date from the installed clock when one is set, otherwise from a system clock.
 */
#include "Clock.h"

namespace wirs {

namespace {

class SystemClock final : public Clock {
public:
    QDate today() const override { return QDate::currentDate(); }
};

const Clock *g_installed = nullptr;

} // namespace

const Clock &Clock::instance()
{
    // Built on first call and kept for the rest of the process.
    static const SystemClock systemClock;
    return g_installed ? *g_installed : systemClock;
}

void Clock::setInstance(const Clock *clock)
{
    g_installed = clock;
}

QDate today()
{
    return Clock::instance().today();
}

} // namespace wirs
