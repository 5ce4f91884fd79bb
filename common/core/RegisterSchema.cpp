/*
 * Holds the field and index tables that the rest of the engine reads by position or by name, and
 * builds the text of DatabaseError. Names are found by linear scan without regard to case, and
 * userText puts the kind's fixed Polish sentence before the engine's message.
 */
#include "RegisterSchema.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace wirs {

namespace {

// Widths are in characters; the first four entries are the required ones, WK among them, with
// width 0 because it is stored as a number.
constexpr std::array<FieldDef, FieldCount> FieldDefs = {{
    {u"ID", 5, true},
    {u"IMIE", 20, true},
    {u"NAZWISKO", 30, true},
    {u"WK", 0, true},
    {u"OKREG", 3, false},
    {u"INFO", 2, false},
    {u"KLUB", 40, false},
    {u"ZNIZKA", 1, false},
    {u"SKLADKA", 1, false},
}};

// Eight entries: every field but KLUB has an index, and the entry on ID stands first as the
// primary one.
constexpr std::array<IndexDef, 8> IndexDefs = {{
    {u"", Field::ID},
    {u"IM", Field::IMIE},
    {u"NA", Field::NAZWISKO},
    {u"WK", Field::WK},
    {u"OG", Field::OKREG},
    {u"INF", Field::INFO},
    {u"ZNI", Field::ZNIZKA},
    {u"SKL", Field::SKLADKA},
}};

} // namespace

const FieldDef &fieldDef(int position)
{
    // at() throws std::out_of_range, not DatabaseError, for a position outside 0 to 8.
    return FieldDefs.at(size_t(position));
}

int fieldPosition(QStringView name)
{
    for (int i = 0; i < FieldCount; ++i) {
        // The first match wins; for example, "nazwisko" gives 2.
        if (name.compare(QStringView(FieldDefs[size_t(i)].name), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int checkedFieldPosition(QStringView name)
{
    const int position = fieldPosition(name);
    if (position < 0)
        throw DatabaseError(DatabaseErrorKind::Usage, u"Field '%1' not found"_s.arg(name));
    return position;
}

void checkFieldPosition(int position)
{
    if (position < 0 || position >= FieldCount)
        throw DatabaseError(DatabaseErrorKind::Usage, u"Field index out of range: %1"_s.arg(position));
}

const std::array<IndexDef, 8> &indexDefs()
{
    return IndexDefs;
}

const IndexDef *findIndexDef(QStringView name)
{
    const auto def = std::find_if(IndexDefs.begin(), IndexDefs.end(), [name](const IndexDef &candidate) {
        return name.compare(QStringView(candidate.name), Qt::CaseInsensitive) == 0;
    });
    return def == IndexDefs.end() ? nullptr : &*def;
}

// m_utf8 is built from m_message, which works because m_message is declared before it; what()
// points into m_utf8, so it stays valid as long as the error does.
DatabaseError::DatabaseError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

DatabaseError::DatabaseError(DatabaseErrorKind kind, QString message, QString field)
    : m_kind(kind), m_message(std::move(message)), m_field(std::move(field)), m_utf8(m_message.toUtf8())
{
}

QString DatabaseError::userText() const
{
    QString text;
    switch (m_kind) {
    case DatabaseErrorKind::Other:
        // Other messages are already meant for a person and are returned unchanged.
        return m_message;
    case DatabaseErrorKind::Closed:
        text = u"Baza zawodników nie jest otwarta"_s;
        break;
    case DatabaseErrorKind::Usage:
        text = u"Tej operacji nie można teraz wykonać na bazie zawodników"_s;
        break;
    case DatabaseErrorKind::DuplicateKey:
        text = u"Taki identyfikator już jest w bazie"_s;
        break;
    case DatabaseErrorKind::MissingField:
        // MissingField shows only the field name, not the engine's message.
        return u"Brak wymaganego pola: %1"_s.arg(m_field);
    case DatabaseErrorKind::BadNumber:
        text = u"To nie jest poprawna liczba"_s;
        break;
    case DatabaseErrorKind::RecordGone:
        text = u"Ten zawodnik został tymczasem usunięty z bazy przez inny program"_s;
        break;
    case DatabaseErrorKind::ChangedElsewhere:
        text = u"Ten zawodnik został tymczasem zmieniony na innym stanowisku; pokazano jego obecne dane, "
               u"a zmiany nie zapisano"_s;
        break;
    case DatabaseErrorKind::Busy:
        text = u"Baza zawodników jest zajęta przez inny program; spróbuj ponownie za chwilę"_s;
        break;
    case DatabaseErrorKind::ReadOnly:
        text = u"Baza zawodników jest tylko do odczytu: nie można w niej niczego zmienić"_s;
        break;
    case DatabaseErrorKind::DiskFull:
        text = u"Brak miejsca na dysku"_s;
        break;
    case DatabaseErrorKind::Io:
        text = u"Błąd odczytu lub zapisu pliku bazy zawodników"_s;
        break;
    case DatabaseErrorKind::NotRegister:
        text = u"Plik nie jest bazą zawodników albo jest uszkodzony"_s;
        break;
    case DatabaseErrorKind::Unreachable:
        text = u"Brak połączenia z serwerem bazy zawodników"_s;
        break;
    }
    // With a message, the detail follows in parentheses: Busy with message M gives the Busy
    // sentence, then " (M)"; without one, the sentence stands alone.
    return m_message.isEmpty() ? text : text + u" ("_s + m_message + u')';
}

} // namespace wirs
