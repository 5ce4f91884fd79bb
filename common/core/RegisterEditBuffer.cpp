/*
 * Holds one record apart from the store: startNew or startFrom begins an edit, setText applies the
 * field rules, and values lends the record to the database as views into this buffer.
 */
#include "RegisterEditBuffer.h"

#include "RegisterStore.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace wirs {

namespace {

constexpr int WkField = int(Field::WK);

} // namespace

void RegisterEditBuffer::startNew()
{
    m_record = PlayerRecord();
    m_wk = EmptyNumber;
    m_row = -1;
    m_originalId.clear();
    m_modified = false;
}

void RegisterEditBuffer::startFrom(const RegisterStore &store, int row)
{
    store.fill(row, m_record);
    m_wk = store.wk(row);
    m_row = row;
    // The identifier as read is kept, so that an edit that changes ID still updates the row that
    // had it.
    m_originalId = store.text(row, int(Field::ID)).toString();
    m_modified = false;
}

void RegisterEditBuffer::setText(int field, const QString &text)
{
    if (field == WkField) {
        // Parsed before anything is assigned: a bad number throws and leaves the old WK, its text
        // and the modified flag as they were.
        const double value = RegisterStore::parseNumber(text);
        m_wk = value;
        m_record[WkField] = RegisterStore::numberText(value);
    } else {
        m_record[field] = storedText(field, text);
    }
    m_modified = true;
}

QString RegisterEditBuffer::storedText(int field, const QString &text)
{
    if (field == WkField)
        return RegisterStore::numberText(RegisterStore::parseNumber(text));
    // WK has width 0, so it must be handled above; for IMIE, width 20, a 25-character text keeps
    // its first 20.
    return text.left(fieldDef(field).width);
}

void RegisterEditBuffer::checkRequired(const RowValues &values, int storedFieldCount)
{
    // Only the first storedFieldCount positions are checked, so a shorter table never demands a
    // field it lacks.
    for (int i = 0; i < storedFieldCount; ++i) {
        const FieldDef &def = fieldDef(i);
        if (!def.required)
            continue;
        const bool empty = i == WkField ? std::isnan(values.wk) : values.fields[size_t(i)].isEmpty();
        if (empty)
            throw DatabaseError(DatabaseErrorKind::MissingField,
                                u"Field '%1' must have a value"_s.arg(QStringView(def.name)),
                                QString::fromUtf16(def.name));
    }
}

RowValues RegisterEditBuffer::values(int storedFieldCount) const
{
    RowValues values;
    for (int i = 0; i < FieldCount; ++i) {
        if (i < storedFieldCount && i != WkField)
            values.fields[size_t(i)] = m_record[i];
    }
    values.wk = storedFieldCount > WkField ? m_wk : EmptyNumber;
    return values;
}

} // namespace wirs
