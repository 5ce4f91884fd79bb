#pragma once

#include <QString>
#include <functional>

namespace regista {

// What became of the register directory before Regista's window opens.
struct PreparedRegister {
    enum class Outcome {
        Ready,  // the register has the current layout (created or converted if needed)
        Failed, // something went wrong; `error` says what, the old table files are in place
        Exit,   // the program must end with `exitCode` after showing `error`
    } outcome = Outcome::Ready;
    int exitCode = 0;
    QString error;
};

// Whether the directory holds a register table of an older layout (a table without the
// layout marker), which prepareRegister will convert.
bool needsConversion(const QString &directory);

// Makes the register directory hold a register of the current layout: creates a missing one,
// converts one of an older layout (an SQLite table with fewer fields or a Paradox table of the
// older suite) by copying its records field by field into a new table that then takes its
// place, the old files going into the subfolder "BACKUP". `progress` hears how many records
// have been copied of how many, first with none done.
PreparedRegister prepareRegister(const QString &directory,
                                 const std::function<void(int done, int total)> &progress);

} // namespace regista
