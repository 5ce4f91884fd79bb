#pragma once

#include <QDate>

namespace wirs {

// Where "today" comes from: the system's date, or a date a test fixes. Printouts, new
// tournament headers and a start list without a date all take the same day from here.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;

    static const Clock &instance();
    // Not owned; nullptr goes back to the system's date.
    static void setInstance(const Clock *clock);
};

// Clock::instance().today().
QDate today();

} // namespace wirs
