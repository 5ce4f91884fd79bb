#pragma once

#include "RegisterTable.h"
#include "SharedSettings.h"

#include <QString>
#include <functional>
#include <optional>

namespace regista {

// The rules every record of Regista's register passes before it is stored: the identifier a
// new record gets, the checks and normalisation of each field, and the identifier counter.
// They hang on the register table (attach), so the edit page, the import and the command-line
// import store records alike.
class RecordRules {
public:
    // The coefficient and district lists of the mode Regista runs in.
    explicit RecordRules(const wirs::CodeLists &lists);

    // The highest identifier of the register (its integer value; 0 for an empty register or
    // one that is not a number), but at least 90000.
    void seedCounter(const wirs::RegisterTable &table);
    int counter() const { return m_counter; }

    // The identifier a new record gets: the counter plus one, as text; empty once the counter
    // has reached 99999 (five digits hold no more).
    QString newIdentifier() const;

    // Checks and normalises the record being edited in `table`, in the order the rules give,
    // writing each normalised value back before the next check. Returns the first field that
    // fails, or nothing when the record may be stored (then the counter has followed its
    // identifier).
    std::optional<wirs::Field> checkAndNormalise(wirs::RegisterTable &table);
    // The same for a record held apart from any table, its texts as the table keeps them
    // (RegisterTable::storedFieldText): the bulk writes of the import go this way.
    std::optional<wirs::Field> checkAndNormalise(wirs::PlayerRecord &record);
    // The checks and normalisation alone, leaving the counter be: any thread may run them
    // while the rules stay as they are. follow() then lets the counter follow a stored record.
    std::optional<wirs::Field> normalise(wirs::PlayerRecord &record) const;
    void follow(const wirs::PlayerRecord &record);

    // Hangs the rules on the table: a new record with an empty identifier gets newIdentifier();
    // every post runs checkAndNormalise, and a failure calls `ruleFailed` with the field and
    // aborts the post silently; a post that fails on a duplicate identifier calls `duplicate`
    // and aborts silently too, unless the identifier was the counter's and another station
    // took it meanwhile: then the record is stored under the next free one. Other failures
    // reach the caller of post().
    void attach(wirs::RegisterTable &table, std::function<void(wirs::Field)> ruleFailed,
                std::function<void()> duplicate);

private:
    wirs::CodeLists m_lists;
    int m_counter = 90000;
    QString m_handedOut; // the last identifier newIdentifier() gave a new record
    int m_renewals = 0;  // how often the new record's identifier was renewed
};

} // namespace regista
