/*
 * Two ways of writing values on a ";"-separated line. valueAsWritten and lineAsWritten quote only
 * values holding a space and escape nothing. quotedValue and quotedLine quote any value holding a
 * blank, control character, quote or separator and double the quotes inside it. Each line function
 * applies its value function and joins with no separator after the last value.
 */
#include "InterchangeText.h"

#include "Blanks.h"

#include <algorithm>

namespace wirs::interchange {

QString valueAsWritten(const QString &value)
{
    // Only the space character triggers quotes: a value holding a tab, a quote or ";" is written
    // unchanged, and "a b" becomes "\"a b\"".
    if (value.contains(u' '))
        return u'"' + value + u'"';
    return value;
}

QString lineAsWritten(const QStringList &values)
{
    QStringList written;
    written.reserve(values.size());
    for (const QString &value : values)
        written.append(valueAsWritten(value));
    return written.join(Separator);
}

QString quotedValue(const QString &value)
{
    constexpr char16_t Quote = u'"';
    const bool needsQuotes = std::any_of(value.cbegin(), value.cend(), [](QChar c) {
        return blanks::isSpaceOrControl(c) || c == Quote || c == Separator;
    });
    if (!needsQuotes)
        return value;
    QString quoted;
    quoted.reserve(value.size() + 2);
    quoted.append(Quote);
    // Each quote is doubled, so a"b is written as "a""b", with the enclosing quotes added around
    // it.
    for (const QChar c : value) {
        if (c == Quote)
            quoted.append(Quote);
        quoted.append(c);
    }
    quoted.append(Quote);
    return quoted;
}

QString quotedLine(const QStringList &values)
{
    QStringList written;
    written.reserve(values.size());
    for (const QString &value : values)
        written.append(quotedValue(value));
    return written.join(Separator);
}

} // namespace wirs::interchange
