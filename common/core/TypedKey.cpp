/*
 * Classifies one key press for the type-ahead. A Polish letter arriving as text comes first, then
 * digits, then letters (Alt gives Polish capitals from a table), and last the fixed editing and
 * movement keys.
 */
#include "TypedKey.h"

#include "NameCase.h"

#include <QStringView>

namespace wirs {

namespace {

struct AltLetter {
    int key;
    char16_t capital;
};
// Nine Alt pairs; X gives Ź, since Z already gives Ż.
constexpr AltLetter AltLetters[] = {
    {Qt::Key_A, u'Ą'}, {Qt::Key_C, u'Ć'}, {Qt::Key_E, u'Ę'}, {Qt::Key_L, u'Ł'}, {Qt::Key_N, u'Ń'},
    {Qt::Key_O, u'Ó'}, {Qt::Key_S, u'Ś'}, {Qt::Key_Z, u'Ż'}, {Qt::Key_X, u'Ź'},
};

constexpr char16_t PolishLetters[] = u"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ";

QChar letterOf(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::AltModifier)) {
        for (const AltLetter &letter : AltLetters) {
            if (letter.key == key)
                return QChar(letter.capital);
        }
    }
    // Qt's letter key codes are contiguous, so Key_C gives 'C'. This also covers Alt with a letter
    // outside the table.
    return QChar(u'A' + (key - Qt::Key_A));
}

} // namespace

TypedKey interpretTypedKey(int key, Qt::KeyboardModifiers modifiers, const QString &text, bool keypadDigits)
{
    using Kind = TypedKey::Kind;
    const bool command = modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier);
    // Checked before the key code, so Key_A with text "ą" gives 'Ą', not 'A'.
    if (text.size() == 1 && QStringView(PolishLetters).contains(text.front()))
        return {Kind::Letter, upperChar(text.front())};
    // When keypadDigits is false, keypad digits fall through to the switch and come out as Other.
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && !command &&
        (keypadDigits || !modifiers.testFlag(Qt::KeypadModifier)))
        return {Kind::Digit, QChar(u'0' + (key - Qt::Key_0))};
    if (key >= Qt::Key_A && key <= Qt::Key_Z && !command)
        return {Kind::Letter, letterOf(key, modifiers)};
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {Kind::Enter, {}};
    case Qt::Key_Escape:
        return {Kind::Escape, {}};
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return {Kind::Erase, {}};
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return {Kind::Move, {}};
    default:
        // A default TypedKey: kind Other with a null character.
        return {};
    }
}

} // namespace wirs
