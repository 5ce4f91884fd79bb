#pragma once

#include <QChar>
#include <QString>
#include <Qt>

namespace wirs {

// What a key pressed over a register grid means to the type-ahead of the programs: a digit or a
// letter to append, or one of the keys that end, shorten or leave the typed text.
struct TypedKey {
    enum class Kind {
        Digit,  // character: '0'..'9'
        Letter, // character: a capital, Polish capitals included
        Enter,
        Escape,
        Erase, // Backspace or Delete
        Move,  // Up, Down, Page Up, Page Down
        Other,
    };
    Kind kind = Kind::Other;
    QChar character;
};

// The key code, the modifiers and the key's text. Control without Alt makes a command, not a
// character (Control with Alt is how Windows reports AltGr). Alt with one of nine letters gives a
// Polish capital, as on a Polish keyboard without AltGr; a Polish letter that arrives as the
// key's text (AltGr, a Polish layout) is taken as its capital. `keypadDigits`: whether the
// numeric keypad's digits count as digits.
TypedKey interpretTypedKey(int key, Qt::KeyboardModifiers modifiers, const QString &text, bool keypadDigits);

} // namespace wirs
