#include "TypeAhead.h"

#include "NameCase.h"
#include "RegisterTable.h"
#include "TextConstants.h"
#include "TypedKey.h"

namespace startel {

namespace {

constexpr char16_t IdField[] = u"ID";
constexpr char16_t SurnameField[] = u"NAZWISKO";
constexpr char16_t SurnameIndex[] = u"NA";

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

void selectIndex(wirs::RegisterTable &federation, wirs::RegisterTable &local, const QString &indexName)
{
    for (wirs::RegisterTable *table : {&federation, &local}) {
        if (table->isOpen())
            table->selectIndex(indexName);
    }
}

// Federation first, as the director reads the grids top down; a register without a match
// keeps its row.
void locate(wirs::RegisterTable &federation, wirs::RegisterTable &local, const QString &field,
            const QString &text, wirs::LocateOptions options)
{
    for (wirs::RegisterTable *table : {&federation, &local}) {
        if (table->isOpen())
            table->locate(field, text, options);
    }
}

} // namespace

TypeAhead::TypeAhead(wirs::RegisterTable &federation, wirs::RegisterTable &local)
    : m_federation(federation), m_local(local)
{
}

void TypeAhead::clear()
{
    m_text.clear();
}

TypeAhead::Outcome TypeAhead::handleKey(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    const wirs::TypedKey typed = wirs::interpretTypedKey(key, modifiers, text, true);
    switch (typed.kind) {
    case wirs::TypedKey::Kind::Digit:
        typeDigit(typed.character);
        return Outcome::Consumed;
    case wirs::TypedKey::Kind::Letter:
        typeLetter(typed.character);
        return Outcome::Consumed;
    case wirs::TypedKey::Kind::Enter:
        clear();
        return Outcome::Copy;
    case wirs::TypedKey::Kind::Escape:
        clear();
        return Outcome::Consumed;
    case wirs::TypedKey::Kind::Erase:
        // With nothing typed the key belongs to the grid (Ctrl+Delete deletes the row there).
        if (m_text.isEmpty())
            return Outcome::PassOn;
        m_text.chop(1);
        repositionByFirstCharacter();
        return Outcome::Consumed;
    case wirs::TypedKey::Kind::Move:
        clear();
        return Outcome::PassOn;
    case wirs::TypedKey::Kind::Other:
        return Outcome::PassOn;
    }
    return Outcome::PassOn;
}

void TypeAhead::typeDigit(QChar digit)
{
    if (m_text.isEmpty())
        selectIndex(m_federation, m_local, QString());
    m_text.append(digit);
    locateById();
}

void TypeAhead::typeLetter(QChar capital)
{
    if (m_text.isEmpty())
        selectIndex(m_federation, m_local, wirs::text(SurnameIndex));
    m_text.append(capital);
    locateBySurname();
}

void TypeAhead::repositionByFirstCharacter()
{
    if (m_text.isEmpty())
        return;
    if (isDigit(m_text.front()))
        locateById();
    else
        locateBySurname();
}

void TypeAhead::locateById()
{
    locate(m_federation, m_local, wirs::text(IdField), m_text, wirs::LocateOption::PartialKey);
}

void TypeAhead::locateBySurname()
{
    locate(m_federation, m_local, wirs::text(SurnameField), m_text,
           wirs::LocateOption::PartialKey | wirs::LocateOption::CaseInsensitive);
}

} // namespace startel
