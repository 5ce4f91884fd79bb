#include "ValueReader.h"

#include "Blanks.h"
#include "Numbers.h"

#include <limits>

namespace startel {

bool ValueReader::isBlank(char c)
{
    return wirs::blanks::isValueBlank(static_cast<unsigned char>(c));
}

void ValueReader::skipBlanksAndComments()
{
    while (m_pos < m_data.size()) {
        const char c = m_data[m_pos];
        if (isBlank(c)) {
            ++m_pos;
        } else if (c == '*') {
            while (m_pos < m_data.size() && m_data[m_pos] != '\r' && m_data[m_pos] != '\n')
                ++m_pos;
        } else {
            return;
        }
    }
}

std::optional<QByteArray> ValueReader::nextWord()
{
    skipBlanksAndComments();
    if (m_pos >= m_data.size())
        return std::nullopt;
    const qsizetype begin = m_pos;
    // The character that ends the word stays: a "*" right after a value starts a comment.
    while (m_pos < m_data.size() && !isBlank(m_data[m_pos]) && m_data[m_pos] != '*')
        ++m_pos;
    return m_data.sliced(begin, m_pos - begin).toByteArray();
}

std::optional<QByteArray> ValueReader::next()
{
    std::optional<QByteArray> value = nextWord();
    if (!value || !value->startsWith('"'))
        return value;
    // A lone quote closes itself, so the loop ends on it as on any word ending in a quote.
    while (!value->endsWith('"')) {
        const std::optional<QByteArray> word = nextWord();
        if (!word)
            return std::nullopt;
        value->append(' ');
        value->append(*word);
    }
    return value->size() < 2 ? QByteArray() : value->sliced(1, value->size() - 2);
}

std::optional<int> ValueReader::nextInt()
{
    const std::optional<QByteArray> value = next();
    if (!value)
        return std::nullopt;
    if (*value == "++")
        return std::numeric_limits<int>::max();
    // Only the value blanks separate values; a value with anything else around its digits is
    // no whole number.
    return wirs::parseInteger(*value).value_or(0);
}

} // namespace startel
