/*
 * Tests the case and trimming helpers for text bound to Windows-1250. upperChar and lowerChar
 * change a character only when its counterpart is in the code page, and upperText and lowerText
 * apply them across a string. trimText strips blanks and control characters from both ends, and
 * capitalizeName trims and lowers a name, then raises its first letter and the letters after
 * blanks and hyphens.
 */
#include "NameCase.h"
#include "Cp1250.h"

#include "TestPrinting.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace wirs;

// Every Polish letter maps both ways, and ASCII letters change while the blank does not.
TEST(NameCase, PolishLettersChangeCase)
{
    EXPECT_EQ(upperText(u"ąćęłńóśźż"), QStringLiteral(u"ĄĆĘŁŃÓŚŹŻ"));
    EXPECT_EQ(lowerText(u"ĄĆĘŁŃÓŚŹŻ"), QStringLiteral(u"ąćęłńóśźż"));
    EXPECT_EQ(upperText(u"abc xyz"), QStringLiteral(u"ABC XYZ"));
}

TEST(NameCase, SharpSStaysAsItIs)
{
    // Unicode would make "SS" of it; Windows-1250 has no capital for it.
    EXPECT_EQ(upperChar(QChar(u'ß')), QChar(u'ß'));
    // ß stays one character, so STRAßE keeps the length of the input.
    EXPECT_EQ(upperText(u"Straße"), QStringLiteral(u"STRAßE"));
    EXPECT_EQ(lowerChar(QChar(u'ß')), QChar(u'ß'));
}

TEST(NameCase, MicroSignStaysAsItIs)
{
    // Its capital would be Greek Mu, which Windows-1250 cannot hold.
    EXPECT_EQ(upperChar(QChar(u'µ')), QChar(u'µ'));
    EXPECT_EQ(lowerChar(QChar(u'µ')), QChar(u'µ'));
}

TEST(NameCase, CharactersOutsideTheCodePageStayAsTheyAre)
{
    EXPECT_EQ(upperChar(QChar(u'ÿ')), QChar(u'ÿ'));
    EXPECT_EQ(upperChar(QChar(u'я')), QChar(u'я'));
    EXPECT_EQ(lowerChar(QChar(u'Я')), QChar(u'Я'));
}

// Each of the 256 code-page characters maps only to characters the code page can encode, and any
// change undoes itself: lowering a raised character gives back the original, and raising a lowered
// one does too.
TEST(NameCase, CaseMappingStaysInsideTheCodePageAndIsReversible)
{
    for (int byte = 0; byte < 256; ++byte) {
        const QChar c = cp1250::toUnicode(char(byte));
        const QChar upper = upperChar(c);
        const QChar lower = lowerChar(c);
        EXPECT_TRUE(cp1250::canEncode(upper)) << byte;
        EXPECT_TRUE(cp1250::canEncode(lower)) << byte;
        if (upper != c) {
            EXPECT_EQ(lowerChar(upper), c) << byte;
        }
        if (lower != c) {
            EXPECT_EQ(upperChar(lower), c) << byte;
        }
    }
}

TEST(NameCase, NonLettersDoNotChange)
{
    EXPECT_EQ(upperText(u"0-9 .'\""), QStringLiteral(u"0-9 .'\""));
    // Empty input gives an empty result.
    EXPECT_EQ(upperText(u""), QString());
}

// --- Trimming ---

TEST(NameCase, TrimRemovesBlanksAndControlCharacters)
{
    // Tab, CR, LF, \x01, \x1F and the space are stripped from both ends, while the blank between
    // the words stays.
    EXPECT_EQ(trimText(u" \t\r\n\x01 Jan Kowalski \x1F\x20"), QStringLiteral(u"Jan Kowalski"));
    EXPECT_EQ(trimText(u"   "), QString());
    EXPECT_EQ(trimText(u""), QString());
    EXPECT_EQ(trimText(u"a"), QStringLiteral(u"a"));
}

TEST(NameCase, TrimKeepsNoBreakSpace)
{
    // Code A0 is above 32.
    EXPECT_EQ(trimText(u"\u00A0x\u00A0"), QStringLiteral(u"\u00A0x\u00A0"));
}

TEST(NameCase, TrimRemovesNul)
{
    // NUL is stripped from both ends like the other control characters.
    const QString text = QString(QChar(0)) + QStringLiteral(u"x") + QChar(0);
    EXPECT_EQ(trimText(text), QStringLiteral(u"x"));
}

// --- Name capitalisation ---

using wirs::test::escaped;

struct CapitalizeCase {
    const char16_t *input;
    const char16_t *expected;
};

// Prints the input escaped, so gtest output shows blanks and control characters.
void PrintTo(const CapitalizeCase &c, std::ostream *os)
{
    *os << '\'' << escaped(QString::fromUtf16(c.input)) << '\'';
}

class CapitalizeNameTest : public ::testing::TestWithParam<CapitalizeCase> {};

TEST_P(CapitalizeNameTest, GivesTheCanonicalForm)
{
    const CapitalizeCase &c = GetParam();
    EXPECT_EQ(capitalizeName(QString::fromUtf16(c.input)), QString::fromUtf16(c.expected));
}

// Each name is trimmed and lowered, and its first letter is raised along with letters after a
// blank or hyphen. Runs of blanks are kept, apostrophes and dots start no capital, and a leading
// hyphen, digit or ß leaves the next letter lower-case.
INSTANTIATE_TEST_SUITE_P(
    Part13, CapitalizeNameTest,
    ::testing::Values(CapitalizeCase{u"  ŁUKASZ  ", u"Łukasz"}, CapitalizeCase{u"jan", u"Jan"},
                      CapitalizeCase{u"a", u"A"}, CapitalizeCase{u"kowalska-nowak", u"Kowalska-Nowak"},
                      CapitalizeCase{u"KOWALSKA-NOWAK", u"Kowalska-Nowak"},
                      CapitalizeCase{u"anna maria", u"Anna Maria"},
                      CapitalizeCase{u"van der berg", u"Van Der Berg"},
                      CapitalizeCase{u"o'brien", u"O'brien"}, CapitalizeCase{u"j.kowalski", u"J.kowalski"},
                      CapitalizeCase{u"-abc", u"-abc"}, CapitalizeCase{u"", u""}, CapitalizeCase{u"   ", u""},
                      CapitalizeCase{u"\t\r\n", u""}, CapitalizeCase{u"ŻÓŁTY-ŚWIĘTY", u"Żółty-Święty"},
                      CapitalizeCase{u"źdźbło", u"Źdźbło"}, CapitalizeCase{u"anna  maria", u"Anna  Maria"},
                      CapitalizeCase{u"abc-", u"Abc-"}, CapitalizeCase{u"a b", u"A B"},
                      CapitalizeCase{u"ab - cd", u"Ab - Cd"}, CapitalizeCase{u"STRAßE", u"Straße"},
                      CapitalizeCase{u"ßa", u"ßa"}, CapitalizeCase{u"1jan", u"1jan"}));

TEST(NameCase, CapitalizationDoesNotRaiseAfterTabs)
{
    // Only a blank (code 32) or a hyphen starts a new capital.
    EXPECT_EQ(capitalizeName(u"anna\tmaria"), QStringLiteral(u"Anna\tmaria"));
}

TEST(NameCase, CapitalizationIsIdempotent)
{
    // Running the result through again changes nothing, and the double blank stays.
    const QString once = capitalizeName(u" kowalska-NOWAK  jan ");
    EXPECT_EQ(capitalizeName(once), once);
}
