#include "Numbers.h"

#include <QLocale>
#include <cmath>
#include <cstdint>
#include <limits>

namespace wirs {

namespace {

char16_t unit(QChar c)
{
    return c.unicode();
}

char16_t unit(char c)
{
    return char16_t(static_cast<unsigned char>(c));
}

template <typename Text> std::optional<int> parse(Text text)
{
    qsizetype pos = 0;
    bool negative = false;
    if (pos < text.size() && (unit(text[pos]) == u'+' || unit(text[pos]) == u'-')) {
        negative = unit(text[pos]) == u'-';
        ++pos;
    }
    if (pos == text.size())
        return std::nullopt;
    qint64 magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const char16_t c = unit(text[pos]);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    const qint64 value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(value);
}

} // namespace

std::optional<int> parseInteger(QStringView text)
{
    return parse(text);
}

std::optional<int> parseInteger(QByteArrayView bytes)
{
    return parse(bytes);
}

std::optional<double> parseDecimal(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Plain digits with at most one "." and few enough of them to hold exactly in a double:
    // the mantissa divided by an exact power of ten is the correctly rounded value, the same
    // number the locale's reader gives, at a fraction of its cost. Registers hold thousands.
    {
        constexpr double PowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        std::int64_t mantissa = 0;
        int digits = 0;
        int decimals = -1;
        bool plain = trimmed.size() <= 16;
        for (qsizetype i = 0; plain && i < trimmed.size(); ++i) {
            const char16_t c = trimmed[i].unicode();
            if (c >= u'0' && c <= u'9') {
                mantissa = mantissa * 10 + (c - u'0');
                ++digits;
                if (decimals >= 0)
                    ++decimals;
            } else if (c == u'.' && decimals < 0 && digits > 0) {
                decimals = 0;
            } else {
                plain = false;
            }
        }
        if (plain && digits > 0 && digits <= 15 && decimals != 0)
            return double(mantissa) / PowersOfTen[std::max(decimals, 0)];
    }
    static const QLocale c = [] {
        QLocale locale = QLocale::c();
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        return locale;
    }();
    bool ok = false;
    const double value = c.toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace wirs
