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

// A decimal number with "." as the separator whatever the user's locale, as the C locale reads
// it: blanks around it allowed, a sign ("+", "-" or the minus sign proper) and an exponent
// ("1e5") too, no group separators, no decimal comma. The double nearest to the text; nothing
// for an empty text, anything else, or a number beyond the range of a double.
std::optional<double> parseDecimal(QStringView text);
// A coefficient typed or read from a start list: 0 when it does not read as a number.
inline double coefficientOrZero(QStringView text)
{
    return parseDecimal(text).value_or(0.0);
}

} // namespace wirs
