#include "Numbers.h"

#include <QLocale>
#include <cmath>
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
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace wirs
