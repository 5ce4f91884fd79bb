#include "Cp1250.h"

#include <algorithm>
#include <array>
#include <utility>

namespace wirs::cp1250 {

namespace {

// Bytes 80..FF; below 80 Windows-1250 is ASCII. The undefined bytes 81 83 88 90 98 stand for
// the C1 controls of the same value so that every byte survives a round trip.
constexpr std::array<char16_t, 128> HighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

struct ReverseEntry {
    char16_t unicode;
    unsigned char byte;
};

// The high half sorted by Unicode value, for a binary search when encoding.
constexpr std::array<ReverseEntry, 128> makeReverse()
{
    std::array<ReverseEntry, 128> reverse{};
    for (int i = 0; i < 128; ++i)
        reverse[i] = {HighHalf[i], static_cast<unsigned char>(0x80 + i)};
    std::sort(reverse.begin(), reverse.end(),
              [](const ReverseEntry &a, const ReverseEntry &b) { return a.unicode < b.unicode; });
    return reverse;
}

constexpr std::array<ReverseEntry, 128> Reverse = makeReverse();

// The Windows-1250 byte of a UTF-16 unit, or -1.
int byteFor(char16_t unit)
{
    if (unit < 0x80)
        return unit;
    const auto it = std::lower_bound(Reverse.begin(), Reverse.end(), unit,
                                     [](const ReverseEntry &e, char16_t u) { return e.unicode < u; });
    if (it != Reverse.end() && it->unicode == unit)
        return it->byte;
    return -1;
}

// Whether `text` holds `character` (one or two UTF-16 units) as a whole character; a lone
// surrogate must not be found inside a pair.
bool holdsCharacter(QStringView text, QStringView character)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype length = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            length = 2;
        if (text.mid(i, length) == character)
            return true;
        i += length - 1;
    }
    return false;
}

} // namespace

QChar toUnicode(char byte)
{
    const auto b = static_cast<unsigned char>(byte);
    return b < 0x80 ? QChar(char16_t(b)) : QChar(HighHalf[b - 0x80]);
}

QString toUnicode(QByteArrayView bytes)
{
    QString result(bytes.size(), Qt::Uninitialized);
    QChar *out = result.data();
    for (const char byte : bytes)
        *out++ = toUnicode(byte);
    return result;
}

bool canEncode(QChar c)
{
    return byteFor(c.unicode()) >= 0;
}

QByteArray fromUnicode(QStringView text, QString *unmappable)
{
    // Never more bytes than units: a unit is a byte, a surrogate pair one "?".
    QByteArray result(text.size(), Qt::Uninitialized);
    char *out = result.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int byte = byteFor(text[i].unicode());
        if (byte >= 0) {
            *out++ = static_cast<char>(byte);
            continue;
        }
        // A character outside the BMP is one character, written as one "?".
        qsizetype length = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            length = 2;
        *out++ = '?';
        if (unmappable) {
            const QStringView character = text.mid(i, length);
            if (!holdsCharacter(*unmappable, character))
                unmappable->append(character);
        }
        i += length - 1;
    }
    result.truncate(out - result.constData());
    return result;
}

QString unmappableCharacters(QStringView text)
{
    QString unmappable;
    fromUnicode(text, &unmappable);
    return unmappable;
}

} // namespace wirs::cp1250
