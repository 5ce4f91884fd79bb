/*
 * Checks the printing settings kept in the [DRUKARKA] section of the shared settings file. Loading
 * must fill in defaults for missing or unreadable keys and hold numbers to ranges. Saving must
 * write a fixed run of keys as cp1250 bytes and read back equal. The helpers that split, join and
 * expand the three-part page header, size lines, format the short date and turn margins into dots
 * must give the expected values. Each settings test builds its own TestEnvironment, so a file
 * written by one test is never seen by another.
 */
#include "PrintSettings.h"

#include "Cp1250.h"
#include "SharedSettings.h"
#include "TestEnvironment.h"
#include "TestPrinting.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace wirs;
using namespace Qt::StringLiterals;

namespace {

// The environment writes no file, so loading finds nothing at the path and each of the ten fields
// must take its default.
TEST(PrintSettingsTest, MissingFileGivesTheDefaults)
{
    test::TestEnvironment env;
    const PrintSettings print = loadPrintSettings(SharedSettings(env.settingsPath()));
    EXPECT_EQ(print.leftMargin, 0);
    EXPECT_EQ(print.topMargin, 0);
    EXPECT_EQ(print.lineSpacing, PrintSettings::Normal);
    EXPECT_EQ(print.fontName, u"Arial"_s);
    EXPECT_EQ(print.fontSize, 10);
    EXPECT_EQ(print.characterSet, 238);
    EXPECT_EQ(print.fontStyle, 0);
    EXPECT_EQ(print.fontColour, 0);
    EXPECT_EQ(print.orientation, PrintSettings::Portrait);
    EXPECT_EQ(print.header, QString());
}

// Besides the masked style and character set, Odstęp=2 must map to Sparse and Orientacja=1 to
// Landscape. The header is kept as written, its && separators included.
TEST(PrintSettingsTest, ReadsEveryKeyAndKeepsOnlyTheLowBitsOfStyleAndCharacterSet)
{
    test::TestEnvironment env;
    env.writeSettings(u"[DRUKARKA]\r\nBanner=NRSTR&&&&DATA\r\nCzcionka=Times New Roman\r\nOdstęp=2\r\n"
                      u"Rozmiar=12\r\nStyl=19\r\nKod=494\r\nKolor=255\r\nLewy margines=20\r\n"
                      u"Gorny margines=15\r\nOrientacja=1\r\n"_s);
    const PrintSettings print = loadPrintSettings(SharedSettings(env.settingsPath()));
    EXPECT_EQ(print.header, u"NRSTR&&&&DATA"_s);
    EXPECT_EQ(print.fontName, u"Times New Roman"_s);
    EXPECT_EQ(print.lineSpacing, PrintSettings::Sparse);
    EXPECT_EQ(print.fontSize, 12);
    EXPECT_EQ(print.fontStyle, 3);      // 19 = 16 + 3
    EXPECT_EQ(print.characterSet, 238); // 494 = 256 + 238
    EXPECT_EQ(print.fontColour, 255);
    EXPECT_EQ(print.leftMargin, 20);
    EXPECT_EQ(print.topMargin, 15);
    EXPECT_EQ(print.orientation, PrintSettings::Landscape);
}

// One key line and the field it should set; the pointer to member lets a single test body read
// whichever int field the case names.
struct RangeCase {
    const char16_t *line;
    int PrintSettings::*field;
    int expected;
};

class PrintSettingsRangeTest : public ::testing::TestWithParam<RangeCase> {};

// The section holds only the one key, so every other field stays at its default and only the named
// field is compared.
TEST_P(PrintSettingsRangeTest, ValuesAreHeldToTheDialogsRanges)
{
    test::TestEnvironment env;
    env.writeSettings(u"[DRUKARKA]\r\n"_s + QString::fromUtf16(GetParam().line) + u"\r\n"_s);
    const PrintSettings print = loadPrintSettings(SharedSettings(env.settingsPath()));
    EXPECT_EQ(print.*GetParam().field, GetParam().expected);
}

// Margins and font sizes outside their range are clamped to the nearer bound (400 to 50, -30 to 0,
// 500 to 72, 0 to 6). A colour outside 0 to 0xFFFFFF is not clamped but falls back to 0, as both
// -1 and 16777216 show.
INSTANTIATE_TEST_SUITE_P(Drukarka, PrintSettingsRangeTest,
                         ::testing::Values(RangeCase{u"Gorny margines=400", &PrintSettings::topMargin, 50},
                                           RangeCase{u"Gorny margines=50", &PrintSettings::topMargin, 50},
                                           RangeCase{u"Lewy margines=-30", &PrintSettings::leftMargin, 0},
                                           RangeCase{u"Lewy margines=51", &PrintSettings::leftMargin, 50},
                                           RangeCase{u"Rozmiar=500", &PrintSettings::fontSize, 72},
                                           RangeCase{u"Rozmiar=0", &PrintSettings::fontSize, 6},
                                           RangeCase{u"Rozmiar=7", &PrintSettings::fontSize, 7},
                                           RangeCase{u"Kolor=-1", &PrintSettings::fontColour, 0},
                                           RangeCase{u"Kolor=16777216", &PrintSettings::fontColour, 0},
                                           RangeCase{u"Kolor=16777215", &PrintSettings::fontColour,
                                                     0xFFFFFF}));

// A key that is present but not a number falls back to its default, so Rozmiar=duży gives 10. An
// empty Czcionka stays empty instead of becoming Arial.
TEST(PrintSettingsTest, NonNumbersGiveTheDefaultsAndAnEmptyFontNameStaysEmpty)
{
    test::TestEnvironment env;
    env.writeSettings(u"[DRUKARKA]\r\nCzcionka=\r\nRozmiar=duży\r\nOdstęp=x\r\n"_s);
    const PrintSettings print = loadPrintSettings(SharedSettings(env.settingsPath()));
    EXPECT_EQ(print.fontName, QString());
    EXPECT_EQ(print.fontSize, 10);
    EXPECT_EQ(print.lineSpacing, 1);
}

// The existing [Startel] section is kept ahead of the appended [DRUKARKA] section, whose ten keys
// follow in a fixed order with CRLF endings. Bytes are compared after cp1250 encoding, so © and ę
// must pass through it. Kod is written as the default 238 though the test never sets it, and
// colour 0x0000FF is written in decimal as 255.
TEST(PrintSettingsTest, SaveWritesTheTenKeysInOrderKeepingOtherSections)
{
    test::TestEnvironment env;
    env.writeSettings(u"[Startel]\r\nDrukKlubu=1\r\n"_s);
    PrintSettings print;
    print.header = u"© &&&&DATA"_s;
    print.fontName = u"Courier New"_s;
    print.lineSpacing = 0;
    print.fontSize = 9;
    print.fontStyle = 5;
    print.fontColour = 0x0000FF;
    print.leftMargin = 20;
    print.topMargin = 7;
    print.orientation = 1;
    ASSERT_TRUE(savePrintSettings(SharedSettings(env.settingsPath()), print));

    const QByteArray expected =
        cp1250::fromUnicode(u"[Startel]\r\nDrukKlubu=1\r\n[DRUKARKA]\r\nBanner=© &&&&DATA\r\n"
                            u"Czcionka=Courier New\r\nOdstęp=0\r\nRozmiar=9\r\nStyl=5\r\nKod=238\r\n"
                            u"Kolor=255\r\nLewy margines=20\r\nGorny margines=7\r\nOrientacja=1\r\n"_s);
    EXPECT_EQ(env.readFile(env.settingsPath()), expected);
    // Reading the written file back must give a struct equal to the one saved, field for field.
    EXPECT_EQ(loadPrintSettings(SharedSettings(env.settingsPath())), print);
}

TEST(PrintSettingsTest, DefaultsSurviveARoundTrip)
{
    test::TestEnvironment env;
    const SharedSettings settings(env.settingsPath());
    ASSERT_TRUE(savePrintSettings(settings, PrintSettings()));
    EXPECT_EQ(loadPrintSettings(settings), PrintSettings());
}

// The header holds a character cp1250 cannot encode, so saving must return false and put a
// non-empty message in the optional error argument.
TEST(PrintSettingsTest, AFailedSaveSaysWhy)
{
    test::TestEnvironment env;
    PrintSettings print;
    print.header = u"Turniej 🂡"_s; // no Windows-1250 code for the card
    QString error;
    EXPECT_FALSE(savePrintSettings(SharedSettings(env.settingsPath()), print, &error));
    EXPECT_FALSE(error.isEmpty());
}

struct SplitCase {
    const char16_t *header;
    const char16_t *left;
    const char16_t *centre;
    const char16_t *right;
};

class HeaderSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(HeaderSplitTest, GivesThreeParts)
{
    const SplitCase &c = GetParam();
    const HeaderParts parts = splitHeader(QString::fromUtf16(c.header));
    EXPECT_EQ(parts.left, QString::fromUtf16(c.left));
    EXPECT_EQ(parts.centre, QString::fromUtf16(c.centre));
    EXPECT_EQ(parts.right, QString::fromUtf16(c.right));
}

// Only a double ampersand separates parts. The first one ends the left part; with a single
// separator the rest becomes the right part and the centre stays empty (A&&B). A third separator
// stays inside the right part (C&&D). In A&B&&&C the first && is the pair right after B, so the
// left is A&B and the right keeps the leftover &C.
INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderSplitTest,
    ::testing::Values(SplitCase{u"", u"", u"", u""}, SplitCase{u"Turniej", u"Turniej", u"", u""},
                      SplitCase{u"A&&B", u"A", u"", u"B"}, SplitCase{u"A&&B&&C", u"A", u"B", u"C"},
                      SplitCase{u"NRSTR&&&&DATA", u"NRSTR", u"", u"DATA"}, SplitCase{u"&&&&", u"", u"", u""},
                      SplitCase{u"A&&B&&C&&D", u"A", u"B", u"C&&D"},
                      SplitCase{u"A&B&&&C", u"A&B", u"", u"&C"}));

// joinHeader writes both separators even when parts are empty, and its output splits back into the
// same three parts.
TEST(HeaderJoinTest, AlwaysTwoSeparatorsAndSplitsBack)
{
    EXPECT_EQ(joinHeader({}), u"&&&&"_s);
    const HeaderParts parts{u"NRSTR"_s, QString(), u"DATA"_s};
    EXPECT_EQ(joinHeader(parts), u"NRSTR&&&&DATA"_s);
    EXPECT_EQ(splitHeader(joinHeader(parts)), parts);
}

// With one separator the 300-character remainder becomes the right part, and it is cut to 255
// characters.
TEST(HeaderSplitTest, RemaindersAreCutTo255Characters)
{
    const QString longPart(300, u'x');
    const HeaderParts parts = splitHeader(u"A&&"_s + longPart);
    EXPECT_EQ(parts.right.size(), 255);
}

struct ExpandCase {
    const char16_t *part;
    int page;
    const char16_t *expected;
};

class HeaderExpandTest : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(HeaderExpandTest, ExpandsOnlyWholeKeywords)
{
    const ExpandCase &c = GetParam();
    EXPECT_EQ(expandHeaderPart(QString::fromUtf16(c.part), c.page, u"2024-03-09"_s),
              QString::fromUtf16(c.expected));
}

// Keywords match whatever their case, but only as the whole part. NRSTR becomes Strona and the
// page number, and DATA becomes the date text passed in. A keyword inside longer text, or with a
// leading blank, is left as it is.
INSTANTIATE_TEST_SUITE_P(
    Parts, HeaderExpandTest,
    ::testing::Values(ExpandCase{u"NRSTR", 1, u"Strona 1"}, ExpandCase{u"nrstr", 12, u"Strona 12"},
                      ExpandCase{u"DATA", 3, u"2024-03-09"}, ExpandCase{u"data", 3, u"2024-03-09"},
                      ExpandCase{u"Strona NRSTR", 2, u"Strona NRSTR"}, ExpandCase{u" DATA", 2, u" DATA"},
                      ExpandCase{u"© ", 2, u"© "}, ExpandCase{u"", 2, u""}));

struct LineCase {
    int textHeight;
    int spacing;
    int expected;
};

class LineHeightTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineHeightTest, FollowsTheSpacing)
{
    EXPECT_EQ(lineHeight(GetParam().textHeight, GetParam().spacing), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Heights, LineHeightTest,
                         ::testing::Values(LineCase{50, PrintSettings::Normal, 55},
                                           LineCase{50, PrintSettings::Dense, 47},
                                           LineCase{50, PrintSettings::Sparse, 82},
                                           LineCase{50, 7, 55}, // unknown spacing prints as normal
                                           LineCase{50, -1, 55},
                                           LineCase{5, PrintSettings::Normal, 6},     // 5.5 to the even 6
                                           LineCase{15, PrintSettings::Normal, 16},   // 16.5 to the even 16
                                           LineCase{25, PrintSettings::Dense, 24},    // 28 × 0.86 = 24.08
                                           LineCase{10, PrintSettings::Sparse, 16})); // 11 + 5

// mm is read as the month here whatever its case, and each / is replaced by the separator given.
// Other characters, quotes included, are copied unchanged, so d/m/yy gives 9.3.24.
TEST(ShortDateTextTest, FollowsTheProgramsFormat)
{
    const QDate date(2024, 3, 9);
    EXPECT_EQ(shortDateText(date, u"yyyy/mm/dd"_s, u'-'), u"2024-03-09"_s);
    EXPECT_EQ(shortDateText(date, u"yyyy/MM/dd"_s, u'-'), u"2024-03-09"_s);
    EXPECT_EQ(shortDateText(date, u"d/m/yy"_s, u'.'), u"9.3.24"_s);
    EXPECT_EQ(shortDateText(date, u"dd' 'mm"_s, u'-'), u"09' '03"_s);
}

// The expectations match value × resolution ÷ 25.4, rounded to the nearest whole number: 20 at 600
// is 472.44, giving 472, and 127 at 1 is exactly 5.
TEST(PageSetupArithmeticTest, MarginsInDots)
{
    EXPECT_EQ(marginInDots(20, 600), 472); // 472.4
    EXPECT_EQ(marginInDots(0, 600), 0);
    EXPECT_EQ(marginInDots(50, 300), 591); // 590.55
    EXPECT_EQ(marginInDots(127, 1), 5);    // exactly 5
}

// Exact halves go to the even neighbour on both sides of zero (0.5 to 0, 2.5 to 2, -1.5 to -2);
// anything past the half, such as 2.51, rounds up.
TEST(PageSetupArithmeticTest, HalvesGoToTheEvenNeighbour)
{
    EXPECT_EQ(roundHalfEven(0.5), 0);
    EXPECT_EQ(roundHalfEven(1.5), 2);
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(2.51), 3);
    EXPECT_EQ(roundHalfEven(-1.5), -2);
    EXPECT_EQ(roundHalfEven(47.3), 47);
}

} // namespace
