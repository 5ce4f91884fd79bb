#pragma once

#include "RegisterSchema.h"
#include "TypeAheadSearch.h"

#include <QString>
#include <Qt>
#include <functional>

namespace wirs {
class RegisterTable;
}

namespace regista {

// Finding a player by typing over the register grid: digits find the first identifier that
// begins with the text typed, letters the first surname that begins with it, without regard to
// case. The first character typed also chooses the order (identifier or surname), through the
// same sorting that a click on a column title does.
class RegisterTypeAhead {
public:
    // sortBy makes a field's column the sort column (and selects its index).
    RegisterTypeAhead(wirs::RegisterTable &table, std::function<void(wirs::Field)> sortBy);

    enum class Outcome {
        PassOn,       // the key goes on to the grid (arrows, paging, an unused key)
        Consumed,     // the key was taken
        ShowEditPage, // Enter: the key was taken; the current record is to be edited
    };
    // One key pressed in the grid: the key code, the modifiers and the key's text (a Polish
    // letter typed directly, e.g. with AltGr, arrives as text with no letter key code).
    Outcome handleKey(int key, Qt::KeyboardModifiers modifiers, const QString &text);

    QString text() const { return m_search.text(); }
    void clear() { m_search.clear(); }

private:
    wirs::TypeAheadSearch m_search;
};

} // namespace regista
