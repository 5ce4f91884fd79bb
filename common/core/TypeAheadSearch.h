#pragma once

#include "RegisterSchema.h"

#include <QList>
#include <QString>
#include <Qt>
#include <functional>

namespace wirs {

class RegisterTable;

// Finding players by typing over register grids, the rule both Startel and Regista follow:
// digits position each register on the first identifier that begins with the text typed,
// letters on the first surname that begins with it, without regard to case. The first character
// typed also chooses the order (identifier or surname); after Backspace the order stays and the
// first character says what is sought. Registers are positioned in the order given; one without
// a match, or not open, stays where it is.
class TypeAheadSearch {
public:
    // `orderBy` puts the registers in the order of a field (ID or NAZWISKO), as the program does
    // it; `keypadDigits` whether the numeric keypad's digits type digits.
    TypeAheadSearch(QList<RegisterTable *> tables, std::function<void(Field)> orderBy, bool keypadDigits);

    enum class Outcome {
        PassOn,   // the key goes on to the grid (arrows, paging, an unused key)
        Consumed, // the key was taken
        Enter,    // the key was taken and the typed text emptied; the program acts on the record
    };
    Outcome handleKey(int key, Qt::KeyboardModifiers modifiers, const QString &text);

    QString text() const { return m_text; }
    void clear() { m_text.clear(); }

private:
    void type(Field field, QChar character);
    void locate();

    QList<RegisterTable *> m_tables;
    std::function<void(Field)> m_orderBy;
    bool m_keypadDigits;
    QString m_text;
};

} // namespace wirs
