/*
 * Checks the cp1250 conversion functions against glibc's iconv, used as the reference. Every byte
 * iconv accepts must decode to the same UTF-16 unit, and that unit must encode back to the same
 * byte, both through iconv and through cp1250::fromUnicode. The five bytes iconv refuses map
 * instead to the code point with the same value, which makes the table one-to-one over all 256
 * bytes. Further tests cover Polish letters, empty input and NUL bytes. They also check that
 * characters with no byte are written as question marks and reported once each, in the order first
 * met.
 */
#include "Cp1250.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <QSet>

#include <algorithm>
#include <array>
#include <optional>

using namespace wirs;

namespace {

// The bytes iconv rejects as having no character; the comparisons with iconv skip them, and they
// are checked on their own below.
constexpr std::array<int, 5> UndefinedBytes = {0x81, 0x83, 0x88, 0x90, 0x98};

bool isUndefined(int byte)
{
    return std::find(UndefinedBytes.begin(), UndefinedBytes.end(), byte) != UndefinedBytes.end();
}

// glibc's converter, the reference the table is checked against.
class Iconv {
public:
    // iconv_open reports failure by returning (iconv_t)-1 rather than throwing, so callers must
    // check valid() before converting.
    Iconv(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (valid())
            iconv_close(m_cd);
    }
    // Copying is deleted so that two wrappers never close the same descriptor.
    Iconv(const Iconv &) = delete;
    Iconv &operator=(const Iconv &) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // The converted bytes, or nothing when iconv refuses the input.
    std::optional<QByteArray> convert(QByteArray input)
    {
        // Calling iconv with null buffers resets the descriptor's conversion state, so each call
        // starts fresh whatever the previous one left behind.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        // Sixteen bytes is ample for one character in either direction; output that did not fit
        // would make iconv fail and give nullopt.
        char out[16];
        char *in = input.data();
        size_t inLeft = size_t(input.size());
        char *outPtr = out;
        size_t outLeft = sizeof out;
        if (iconv(m_cd, &in, &inLeft, &outPtr, &outLeft) == size_t(-1))
            return std::nullopt;
        // outLeft counts the unused space, so sizeof out - outLeft is the number of bytes written,
        // for example 2 for one UTF-16LE unit.
        return QByteArray(out, qsizetype(sizeof out - outLeft));
    }

private:
    iconv_t m_cd;
};

// Lays out one UTF-16 unit low byte first, as UTF-16LE requires; 0x1234 becomes the bytes 0x34,
// 0x12.
QByteArray utf16le(char16_t unit)
{
    QByteArray bytes;
    bytes.append(char(unit & 0xFF));
    bytes.append(char(unit >> 8));
    return bytes;
}

} // namespace

TEST(Cp1250Test, EveryDefinedByteDecodesAsIconvDoes)
{
    Iconv iconv("UTF-16LE", "CP1250");
    ASSERT_TRUE(iconv.valid());
    for (int byte = 0; byte < 256; ++byte) {
        if (isUndefined(byte))
            continue;
        const auto expected = iconv.convert(QByteArray(1, char(byte)));
        ASSERT_TRUE(expected.has_value()) << "byte " << byte;
        EXPECT_EQ(utf16le(cp1250::toUnicode(char(byte)).unicode()), *expected) << "byte " << byte;
    }
}

TEST(Cp1250Test, EveryMappedCharacterEncodesAsIconvDoes)
{
    Iconv iconv("CP1250", "UTF-16LE");
    ASSERT_TRUE(iconv.valid());
    for (int byte = 0; byte < 256; ++byte) {
        if (isUndefined(byte))
            continue;
        const QChar c = cp1250::toUnicode(char(byte));
        const auto expected = iconv.convert(utf16le(c.unicode()));
        ASSERT_TRUE(expected.has_value()) << "byte " << byte;
        EXPECT_EQ(*expected, QByteArray(1, char(byte))) << "byte " << byte;
        // QStringView(&c, 1) views the single QChar in place, so fromUnicode is tested on exactly
        // one character.
        EXPECT_EQ(cp1250::fromUnicode(QStringView(&c, 1)), *expected) << "byte " << byte;
        EXPECT_TRUE(cp1250::canEncode(c));
    }
}

TEST(Cp1250Test, IconvRefusesTheUndefinedBytes)
{
    Iconv iconv("UTF-16LE", "CP1250");
    ASSERT_TRUE(iconv.valid());
    for (const int byte : UndefinedBytes)
        EXPECT_FALSE(iconv.convert(QByteArray(1, char(byte))).has_value()) << "byte " << byte;
}

TEST(Cp1250Test, UndefinedBytesMapToC1ControlsAndBack)
{
    for (const int byte : UndefinedBytes) {
        const QChar c = cp1250::toUnicode(char(byte));
        // The decoded code point equals the byte value itself, so these bytes survive a round trip
        // even though iconv has no character for them.
        EXPECT_EQ(c.unicode(), byte);
        EXPECT_TRUE(cp1250::canEncode(c));
        EXPECT_EQ(cp1250::fromUnicode(QStringView(&c, 1)), QByteArray(1, char(byte)));
    }
}

TEST(Cp1250Test, AllBytesRoundTrip)
{
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));
    const QString text = cp1250::toUnicode(all);
    ASSERT_EQ(text.size(), 256);
    QString unmappable;
    // Passing a collector and finding it empty afterwards shows that no byte, not even one of the
    // five without a character, is reported as unmappable.
    EXPECT_EQ(cp1250::fromUnicode(text, &unmappable), all);
    EXPECT_TRUE(unmappable.isEmpty());
}

TEST(Cp1250Test, TableIsOneToOne)
{
    QSet<char16_t> seen;
    for (int byte = 0; byte < 256; ++byte)
        seen.insert(cp1250::toUnicode(char(byte)).unicode());
    // 256 distinct units for 256 bytes means no two bytes decode to the same character, so
    // encoding can always recover the byte.
    EXPECT_EQ(seen.size(), 256);
}

TEST(Cp1250Test, PolishLetters)
{
    const QString letters = QStringLiteral(u"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    const QByteArray bytes("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF");
    EXPECT_EQ(cp1250::fromUnicode(letters), bytes);
    EXPECT_EQ(cp1250::toUnicode(bytes), letters);
}

TEST(Cp1250Test, EmptyText)
{
    EXPECT_TRUE(cp1250::toUnicode(QByteArrayView()).isEmpty());
    EXPECT_TRUE(cp1250::fromUnicode(QString()).isEmpty());
    EXPECT_TRUE(cp1250::unmappableCharacters(QString()).isEmpty());
}

TEST(Cp1250Test, NulBytesAreKept)
{
    const QByteArray bytes("a\0b", 3);
    const QString text = cp1250::toUnicode(bytes);
    ASSERT_EQ(text.size(), 3);
    EXPECT_EQ(text[1].unicode(), 0);
    EXPECT_EQ(cp1250::fromUnicode(text), bytes);
}

TEST(Cp1250Test, UnmappableCharactersAreWrittenAsQuestionMarksAndReportedOnce)
{
    QString unmappable;
    const QByteArray bytes = cp1250::fromUnicode(QStringLiteral(u"Łódź ÿ Я ÿ ß"), &unmappable);
    // Each unmappable character becomes one question mark per occurrence, so ÿ is written twice,
    // but the collector receives each character only once, in the order first met.
    EXPECT_EQ(bytes, QByteArray("\xA3\xF3"
                                "d\x9F ? ? ? \xDF"));
    EXPECT_EQ(unmappable, QStringLiteral(u"ÿЯ"));
    EXPECT_EQ(cp1250::unmappableCharacters(QStringLiteral(u"aÿbЯcÿ")), QStringLiteral(u"ÿЯ"));
    EXPECT_FALSE(cp1250::canEncode(QChar(u'ÿ')));
    EXPECT_FALSE(cp1250::canEncode(QChar(u'Я')));
    EXPECT_TRUE(cp1250::canEncode(QChar(u'ß')));
    EXPECT_TRUE(cp1250::canEncode(QChar(u'€')));
}

TEST(Cp1250Test, ACharacterBeyondTheBmpIsOneQuestionMark)
{
    const QString text = QStringLiteral(u"a\U0001F600b\U0001F600");
    QString unmappable;
    // A character beyond the BMP is two UTF-16 units, yet it is written as a single '?' and
    // reported as the whole pair.
    EXPECT_EQ(cp1250::fromUnicode(text, &unmappable), QByteArray("a?b?"));
    EXPECT_EQ(unmappable, QStringLiteral(u"\U0001F600"));
}

TEST(Cp1250Test, ALoneSurrogateIsNotTakenForAPairReportedBefore)
{
    QString text = QStringLiteral(u"\U0001F600");
    text.append(QChar(0xD83D)); // the high half alone
    QString unmappable;
    EXPECT_EQ(cp1250::fromUnicode(text, &unmappable), QByteArray("??"));
    // The size of 3 is the emoji's two units plus the lone high surrogate, which is reported on
    // its own because nothing after it completes a pair.
    EXPECT_EQ(unmappable.size(), 3);
    EXPECT_FALSE(cp1250::canEncode(QChar(0xD83D)));
}

TEST(Cp1250Test, UnmappableIsAppendedToWhatTheCallerHas)
{
    QString unmappable = QStringLiteral(u"Я");
    cp1250::fromUnicode(QStringLiteral(u"ЯÿЯ"), &unmappable);
    // The Я already in the collector counts as reported, so only ÿ is appended.
    EXPECT_EQ(unmappable, QStringLiteral(u"Яÿ"));
}
