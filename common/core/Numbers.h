#pragma once

#include <QByteArrayView>
#include <QStringView>
#include <optional>

namespace wirs {

// An optional sign followed by decimal digits and nothing else, within the range of int.
// Blanks are not skipped: callers trim first, with the blanks their format allows.
std::optional<int> parseInteger(QStringView text);
// The same over the bytes of a file (digits and signs are single bytes in every code page).
std::optional<int> parseInteger(QByteArrayView bytes);

// A decimal number with "." as the separator whatever the user's locale, blanks around it
// allowed, no group separators; nothing for an empty text or anything else.
std::optional<double> parseDecimal(QStringView text);
// A coefficient typed or read from a start list: 0 when it does not read as a number.
inline double coefficientOrZero(QStringView text)
{
    return parseDecimal(text).value_or(0.0);
}

} // namespace wirs
