#include "RegisterSchema.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace wirs {

namespace {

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
    return FieldDefs.at(size_t(position));
}

int fieldPosition(QStringView name)
{
    for (int i = 0; i < FieldCount; ++i) {
        if (name.compare(QStringView(FieldDefs[size_t(i)].name), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int checkedFieldPosition(QStringView name)
{
    const int position = fieldPosition(name);
    if (position < 0)
        throw DatabaseError(u"Field '%1' not found"_s.arg(name));
    return position;
}

void checkFieldPosition(int position)
{
    if (position < 0 || position >= FieldCount)
        throw DatabaseError(u"Field index out of range: %1"_s.arg(position));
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

DatabaseError::DatabaseError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

} // namespace wirs
