#include "TypeAhead.h"

#include "NameCase.h"
#include "RegisterTable.h"
#include "TextConstants.h"

namespace startel {

namespace {

constexpr char16_t IdField[] = u"ID";
constexpr char16_t SurnameField[] = u"NAZWISKO";
constexpr char16_t SurnameIndex[] = u"NA";

// The nine letters that give a Polish capital while Alt is held, as on a Polish keyboard
// without AltGr; every other letter stays a plain capital.
struct AltLetter {
    int key;
    char16_t capital;
};
constexpr AltLetter AltLetters[] = {
    {Qt::Key_A, u'Ą'}, {Qt::Key_C, u'Ć'}, {Qt::Key_E, u'Ę'}, {Qt::Key_L, u'Ł'}, {Qt::Key_N, u'Ń'},
    {Qt::Key_O, u'Ó'}, {Qt::Key_S, u'Ś'}, {Qt::Key_Z, u'Ż'}, {Qt::Key_X, u'Ź'},
};

constexpr char16_t PolishLetters[] = u"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ";

// A Polish letter that arrived as the key's text (AltGr, a Polish layout, an input method).
bool isPolishLetter(const QString &text)
{
    return text.size() == 1 && QStringView(PolishLetters).contains(text.front());
}

QChar letterOf(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::AltModifier)) {
        for (const AltLetter &letter : AltLetters) {
            if (letter.key == key)
                return QChar(letter.capital);
        }
    }
    return QChar(u'A' + (key - Qt::Key_A));
}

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
    // Control without Alt is a command for the grid or the window; Control with Alt is how
    // Windows reports AltGr, which types letters.
    const bool command = modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier);

    if (isPolishLetter(text)) {
        typeLetter(wirs::upperText(text).front());
        return Outcome::Consumed;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && !command) {
        // Keypad digits arrive with the same key codes and Qt::KeypadModifier.
        typeDigit(QChar(u'0' + (key - Qt::Key_0)));
        return Outcome::Consumed;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z && !command) {
        typeLetter(letterOf(key, modifiers));
        return Outcome::Consumed;
    }

    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        clear();
        return Outcome::Copy;
    case Qt::Key_Escape:
        clear();
        return Outcome::Consumed;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // With nothing typed the key belongs to the grid (Ctrl+Delete deletes the row there).
        if (m_text.isEmpty())
            return Outcome::PassOn;
        m_text.chop(1);
        repositionByFirstCharacter();
        return Outcome::Consumed;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        clear();
        return Outcome::PassOn;
    default:
        return Outcome::PassOn;
    }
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
