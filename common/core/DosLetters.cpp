#include "DosLetters.h"

#include <array>

namespace wirs {

namespace {

struct LetterPair {
    unsigned char windows;
    unsigned char dos;
};

// The eighteen Polish letters: Windows-1250 byte, byte of the scoring program's DOS files.
constexpr std::array<LetterPair, 18> LetterPairs = {{
    {0xB9, 0xA0}, // ą
    {0xE6, 0x9B}, // ć
    {0xEA, 0x82}, // ę
    {0xB3, 0x9F}, // ł
    {0xF1, 0xA4}, // ń
    {0xF3, 0xA2}, // ó
    {0x9C, 0x87}, // ś
    {0xBF, 0x91}, // ż
    {0x9F, 0xA8}, // ź
    {0xA5, 0x8F}, // Ą
    {0xC6, 0x80}, // Ć
    {0xCA, 0x90}, // Ę
    {0xA3, 0x9C}, // Ł
    {0xD1, 0xA5}, // Ń
    {0xD3, 0x93}, // Ó
    {0x8C, 0x98}, // Ś
    {0xAF, 0x92}, // Ż
    {0x8F, 0x9D}, // Ź
}};

using ByteMap = std::array<unsigned char, 256>;

constexpr ByteMap makeByteMap(bool windowsToDos)
{
    ByteMap map{};
    for (int b = 0; b < 256; ++b)
        map[b] = static_cast<unsigned char>(b);
    for (const LetterPair &pair : LetterPairs) {
        if (windowsToDos)
            map[pair.windows] = pair.dos;
        else
            map[pair.dos] = pair.windows;
    }
    return map;
}

constexpr ByteMap WindowsToDos = makeByteMap(true);
constexpr ByteMap DosToWindows = makeByteMap(false);

// One pass over the bytes: each byte is looked up once, so a replaced byte is never
// examined again (the two columns share values with different meanings).
QByteArray mapBytes(QByteArrayView bytes, const ByteMap &map)
{
    QByteArray result(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        result[i] = static_cast<char>(map[static_cast<unsigned char>(bytes[i])]);
    return result;
}

} // namespace

QByteArray winToDos(QByteArrayView windows1250)
{
    return mapBytes(windows1250, WindowsToDos);
}

QByteArray dosToWin(QByteArrayView dos)
{
    return mapBytes(dos, DosToWindows);
}

} // namespace wirs
