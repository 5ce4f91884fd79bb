#include "Numbers.h"

#include <QVarLengthArray>
#include <charconv>
#include <cmath>
#include <system_error>

namespace wirs {

namespace {

// The standard readers take ASCII only; a text is copied into this, one byte per character.
using AsciiText = QVarLengthArray<char, 32>;

// The standard readers take a "-" but no "+": one "+" is stepped over here, and then no
// second sign may follow, which they would take.
const char *afterPlus(const char *begin, const char *end)
{
    if (begin == end || *begin != '+')
        return begin;
    ++begin;
    return begin != end && *begin == '-' ? nullptr : begin;
}

std::optional<int> parseAscii(const char *begin, const char *end)
{
    begin = afterPlus(begin, end);
    if (!begin)
        return std::nullopt;
    int value = 0;
    const std::from_chars_result result = std::from_chars(begin, end, value);
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<int> parseInteger(QStringView text)
{
    AsciiText ascii(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character's low byte alone would read "İ" (U+0130) as the digit 0.
        const char16_t c = text[i].unicode();
        if (c > 0x7f)
            return std::nullopt;
        ascii[i] = char(c);
    }
    return parseAscii(ascii.cbegin(), ascii.cend());
}

std::optional<int> parseInteger(QByteArrayView bytes)
{
    return parseAscii(bytes.cbegin(), bytes.cend());
}

std::optional<double> parseDecimal(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    AsciiText ascii(trimmed.size());
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        char16_t c = trimmed[i].unicode();
        // The minus sign proper (U+2212), which a copy from a document brings, is a "-" to the
        // C locale's reader too.
        if (c == u'\u2212')
            c = u'-';
        else if (c > 0x7f)
            return std::nullopt;
        ascii[i] = char(c);
    }
    const char *end = ascii.cend();
    const char *begin = afterPlus(ascii.cbegin(), end);
    if (!begin)
        return std::nullopt;
    double value = 0;
    const std::from_chars_result result = std::from_chars(begin, end, value, std::chars_format::general);
    // Out of range is no number, whether too large (1e999) or too small for anything but 0
    // (1e-400); neither are "inf" and "nan", which from_chars reads.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace wirs
