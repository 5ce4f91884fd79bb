/*
 * Turns key presses over register grids into a growing typed text and moves each open register to
 * its first partial match. handleKey classifies the key through interpretTypedKey. type() appends
 * the character and, on the first one, asks for the field's order, and locate() then searches by
 * the field that the text's first character picks. The typed text is the only state kept between
 * keys, and Enter, Escape and movement keys empty it.
 */
#include "TypeAheadSearch.h"

#include "RegisterTable.h"
#include "TypedKey.h"

namespace wirs {

TypeAheadSearch::TypeAheadSearch(QList<RegisterTable *> tables, std::function<void(Field)> orderBy,
                                 bool keypadDigits)
    : m_tables(std::move(tables)), m_orderBy(std::move(orderBy)), m_keypadDigits(keypadDigits)
{
}

TypeAheadSearch::Outcome TypeAheadSearch::handleKey(int key, Qt::KeyboardModifiers modifiers,
                                                    const QString &text)
{
    const TypedKey typed = interpretTypedKey(key, modifiers, text, m_keypadDigits);
    switch (typed.kind) {
    case TypedKey::Kind::Digit:
        type(Field::ID, typed.character);
        return Outcome::Consumed;
    case TypedKey::Kind::Letter:
        type(Field::NAZWISKO, typed.character);
        return Outcome::Consumed;
    case TypedKey::Kind::Enter:
        clear();
        return Outcome::Enter;
    case TypedKey::Kind::Escape:
        clear();
        return Outcome::Consumed;
    case TypedKey::Kind::Erase:
        // With nothing typed the key belongs to the grid (Ctrl+Delete deletes the row there).
        if (m_text.isEmpty())
            return Outcome::PassOn;
        // Backspace and Delete both drop the last character. Emptying the text this way searches
        // nothing, and the registers stay where they are.
        m_text.chop(1);
        locate();
        return Outcome::Consumed;
    case TypedKey::Kind::Move:
        // Moving through the grid ends the typed search, so the next character starts a new one
        // and may change the order again.
        clear();
        return Outcome::PassOn;
    case TypedKey::Kind::Other:
        return Outcome::PassOn;
    }
    return Outcome::PassOn;
}

void TypeAheadSearch::type(Field field, QChar character)
{
    // The order is set only for the first character and before the search, so locate() runs
    // against the new order. A null orderBy skips this.
    if (m_text.isEmpty() && m_orderBy)
        m_orderBy(field);
    m_text.append(character);
    locate();
}

void TypeAheadSearch::locate()
{
    if (m_text.isEmpty())
        return;
    // The first character decides, not the one just typed: "12K" is sought as an identifier.
    const bool byId = m_text.front() >= u'0' && m_text.front() <= u'9';
    const QString field = QString::fromUtf16(fieldDef(int(byId ? Field::ID : Field::NAZWISKO)).name);
    const LocateOptions options = byId ? LocateOptions(LocateOption::PartialKey)
                                       : (LocateOption::PartialKey | LocateOption::CaseInsensitive);
    for (RegisterTable *table : std::as_const(m_tables)) {
        if (table->isOpen())
            table->locate(field, m_text, options);
    }
}

} // namespace wirs
