#pragma once

#include "TypeAheadSearch.h"

#include <QString>
#include <Qt>

namespace wirs {
class RegisterTable;
}

namespace startel {

// Finding players by typing over the two register grids: the federation register is positioned
// first, then the local register; the first character typed orders both by identifier or by
// surname.
class TypeAhead {
public:
    TypeAhead(wirs::RegisterTable &federation, wirs::RegisterTable &local);

    enum class Outcome {
        PassOn,   // the key goes on to the grid (arrows, paging, an unused key)
        Consumed, // the key was taken
        Copy,     // Enter: copy the register row of the grid that has the focus
    };
    // One key pressed in either grid: the key code, the modifiers and the key's text (a Polish
    // letter typed directly, e.g. with AltGr, arrives as text with no letter key code).
    Outcome handleKey(int key, Qt::KeyboardModifiers modifiers, const QString &text);

    QString text() const { return m_search.text(); }
    void clear() { m_search.clear(); }

private:
    wirs::TypeAheadSearch m_search;
};

} // namespace startel
