#pragma once

#include <QString>
#include <Qt>

namespace wirs {
class RegisterTable;
}

namespace startel {

// Finding players by typing over the two register grids: digits position both registers on
// the first identifier that begins with the text typed, letters on the first surname that
// begins with it, without regard to case. The federation register is positioned first, then
// the local register; a register without a match stays where it is.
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

    QString text() const { return m_text; }
    void clear();

private:
    // Appending the first character also chooses the order of both registers.
    void typeDigit(QChar digit);
    void typeLetter(QChar capital);
    void repositionByFirstCharacter();
    void locateById();
    void locateBySurname();

    wirs::RegisterTable &m_federation;
    wirs::RegisterTable &m_local;
    QString m_text;
};

} // namespace startel
