#include "RegisterTypeAhead.h"

#include "NameCase.h"
#include "RegisterTable.h"
#include "TypedKey.h"

namespace regista {

namespace {

constexpr char16_t IdField[] = u"ID";
constexpr char16_t SurnameField[] = u"NAZWISKO";

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

RegisterTypeAhead::RegisterTypeAhead(wirs::RegisterTable &table, std::function<void(wirs::Field)> sortBy)
    : m_table(table), m_sortBy(std::move(sortBy))
{
}

void RegisterTypeAhead::clear()
{
    m_text.clear();
}

RegisterTypeAhead::Outcome RegisterTypeAhead::handleKey(int key, Qt::KeyboardModifiers modifiers,
                                                        const QString &text)
{
    const wirs::TypedKey typed = wirs::interpretTypedKey(key, modifiers, text, false);
    switch (typed.kind) {
    case wirs::TypedKey::Kind::Digit:
        typeDigit(typed.character);
        return Outcome::Consumed;
    case wirs::TypedKey::Kind::Letter:
        typeLetter(typed.character);
        return Outcome::Consumed;
    case wirs::TypedKey::Kind::Enter:
        clear();
        return Outcome::ShowEditPage;
    case wirs::TypedKey::Kind::Escape:
        clear();
        return Outcome::Consumed;
    case wirs::TypedKey::Kind::Erase:
        // With nothing typed the key belongs to the grid (Ctrl+Delete deletes the row there).
        if (m_text.isEmpty())
            return Outcome::PassOn;
        m_text.chop(1);
        locateAgain();
        return Outcome::Consumed;
    case wirs::TypedKey::Kind::Move:
        clear();
        return Outcome::PassOn;
    case wirs::TypedKey::Kind::Other:
        return Outcome::PassOn;
    }
    return Outcome::PassOn;
}

void RegisterTypeAhead::typeDigit(QChar digit)
{
    if (m_text.isEmpty())
        m_sortBy(wirs::Field::ID);
    m_text.append(digit);
    m_table.locate(QString::fromUtf16(IdField), m_text, wirs::LocateOption::PartialKey);
}

void RegisterTypeAhead::typeLetter(QChar capital)
{
    if (m_text.isEmpty())
        m_sortBy(wirs::Field::NAZWISKO);
    m_text.append(capital);
    m_table.locate(QString::fromUtf16(SurnameField), m_text,
                   wirs::LocateOption::PartialKey | wirs::LocateOption::CaseInsensitive);
}

// After a character was taken back the order stays; the first character says what is sought.
void RegisterTypeAhead::locateAgain()
{
    if (m_text.isEmpty())
        return;
    if (isDigit(m_text.front()))
        m_table.locate(QString::fromUtf16(IdField), m_text, wirs::LocateOption::PartialKey);
    else
        m_table.locate(QString::fromUtf16(SurnameField), m_text,
                       wirs::LocateOption::PartialKey | wirs::LocateOption::CaseInsensitive);
}

} // namespace regista
