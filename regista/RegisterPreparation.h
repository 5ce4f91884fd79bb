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
    // For the director whatever the outcome, before any error: what was done with a conversion
    // that an earlier start left half done. Empty when there was none.
    QString notice;
};

// Whether prepareRegister will convert: the directory holds a register table of an older
// layout (a table without the layout marker), or a conversion stopped between moving the old
// table to "BACKUP" and giving the new one its name (no table, but the new one, "CHWILOWA").
bool needsConversion(const QString &directory);

// Makes the register directory hold a register of the current layout: creates a missing one,
// converts one of an older layout (an SQLite table with fewer fields or a Paradox table of the
// older suite) by copying its records field by field into a new table that then takes its
// place, the old files going into the subfolder "BACKUP". A conversion stopped between those
// moves is finished when the new table is whole, else the old one comes back from "BACKUP"
// and is converted again; only a directory with neither gets a new, empty register.
// `progress` hears how many records have been copied of how many, first with none done.
PreparedRegister prepareRegister(const QString &directory,
                                 const std::function<void(int done, int total)> &progress);

} // namespace regista
