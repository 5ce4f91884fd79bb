/*
 * Keeps one search text per field, upper-cased as setText stores it, so accepts need only
 * upper-case the record's side before comparing.
 */
#include "RegisterFilter.h"

#include <algorithm>

namespace regista {

void RegisterFilter::setText(wirs::Field field, const QString &text)
{
    m_texts[static_cast<int>(field)] = upperAsciiLetters(text);
}

bool RegisterFilter::isEmpty() const
{
    return std::ranges::all_of(m_texts, [](const QString &text) { return text.isEmpty(); });
}

bool RegisterFilter::accepts(const wirs::PlayerRecord &record) const
{
    for (int field = 0; field < wirs::FieldCount; ++field) {
        const QString &wanted = m_texts[field];
        // An empty text sets no condition, so a filter with every text empty accepts every record.
        if (wanted.isEmpty())
            continue;
        const QString value = upperAsciiLetters(record[field]);
        const bool matches =
            field == static_cast<int>(wirs::Field::IMIE) ? value.startsWith(wanted) : value.contains(wanted);
        if (!matches)
            return false;
    }
    return true;
}

QString RegisterFilter::upperAsciiLetters(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        // Only a to z shift by the distance from 'a' to 'A', so "łódź" becomes "łóDź".
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return result;
}

} // namespace regista
