#include "WIRSUtils.h"
#include "Cp1250.h"

#include "TestPrinting.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace wirs;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << bytes.toHex(' ').toStdString();
}
QT_END_NAMESPACE

// --- Case rules ---

TEST(WIRSUtilsTest, PolishLettersChangeCase)
{
    EXPECT_EQ(upperText(u"ąćęłńóśźż"), QStringLiteral(u"ĄĆĘŁŃÓŚŹŻ"));
    EXPECT_EQ(lowerText(u"ĄĆĘŁŃÓŚŹŻ"), QStringLiteral(u"ąćęłńóśźż"));
    EXPECT_EQ(upperText(u"abc xyz"), QStringLiteral(u"ABC XYZ"));
}

TEST(WIRSUtilsTest, SharpSStaysAsItIs)
{
    // Unicode would make "SS" of it; Windows-1250 has no capital for it.
    EXPECT_EQ(upperChar(QChar(u'ß')), QChar(u'ß'));
    EXPECT_EQ(upperText(u"Straße"), QStringLiteral(u"STRAßE"));
    EXPECT_EQ(lowerChar(QChar(u'ß')), QChar(u'ß'));
}

TEST(WIRSUtilsTest, MicroSignStaysAsItIs)
{
    // Its capital would be Greek Mu, which Windows-1250 cannot hold.
    EXPECT_EQ(upperChar(QChar(u'µ')), QChar(u'µ'));
    EXPECT_EQ(lowerChar(QChar(u'µ')), QChar(u'µ'));
}

TEST(WIRSUtilsTest, CharactersOutsideTheCodePageStayAsTheyAre)
{
    EXPECT_EQ(upperChar(QChar(u'ÿ')), QChar(u'ÿ'));
    EXPECT_EQ(upperChar(QChar(u'я')), QChar(u'я'));
    EXPECT_EQ(lowerChar(QChar(u'Я')), QChar(u'Я'));
}

TEST(WIRSUtilsTest, CaseMappingStaysInsideTheCodePageAndIsReversible)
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

TEST(WIRSUtilsTest, NonLettersDoNotChange)
{
    EXPECT_EQ(upperText(u"0-9 .'\""), QStringLiteral(u"0-9 .'\""));
    EXPECT_EQ(upperText(u""), QString());
}

// --- Trimming ---

TEST(WIRSUtilsTest, TrimRemovesBlanksAndControlCharacters)
{
    EXPECT_EQ(trimText(u" \t\r\n\x01 Jan Kowalski \x1F\x20"), QStringLiteral(u"Jan Kowalski"));
    EXPECT_EQ(trimText(u"   "), QString());
    EXPECT_EQ(trimText(u""), QString());
    EXPECT_EQ(trimText(u"a"), QStringLiteral(u"a"));
}

TEST(WIRSUtilsTest, TrimKeepsNoBreakSpace)
{
    // Code A0 is above 32.
    EXPECT_EQ(trimText(u"\u00A0x\u00A0"), QStringLiteral(u"\u00A0x\u00A0"));
}

TEST(WIRSUtilsTest, TrimRemovesNul)
{
    const QString text = QString(QChar(0)) + QStringLiteral(u"x") + QChar(0);
    EXPECT_EQ(trimText(text), QStringLiteral(u"x"));
}

// --- Name capitalisation ---

using wirs::test::escaped;

struct CapitalizeCase {
    const char16_t *input;
    const char16_t *expected;
};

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

TEST(WIRSUtilsTest, CapitalizationDoesNotRaiseAfterTabs)
{
    // Only a blank (code 32) or a hyphen starts a new capital.
    EXPECT_EQ(capitalizeName(u"anna\tmaria"), QStringLiteral(u"Anna\tmaria"));
}

TEST(WIRSUtilsTest, CapitalizationIsIdempotent)
{
    const QString once = capitalizeName(u" kowalska-NOWAK  jan ");
    EXPECT_EQ(capitalizeName(once), once);
}

// --- DOS letters ---

TEST(WIRSUtilsTest, LodzToDosAndBack)
{
    const QByteArray windows("\xA3\xF3"
                             "d\x9F");
    const QByteArray dos("\x9C\xA2"
                         "d\xA8");
    EXPECT_EQ(winToDos(windows), dos);
    EXPECT_EQ(dosToWin(dos), windows);
    EXPECT_EQ(cp1250::toUnicode(windows), QStringLiteral(u"Łódź"));
}

TEST(WIRSUtilsTest, AllEighteenLetters)
{
    const QByteArray windows("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\xBF\x9F\xA5\xC6\xCA\xA3\xD1\xD3\x8C\xAF\x8F");
    const QByteArray dos("\xA0\x9B\x82\x9F\xA4\xA2\x87\x91\xA8\x8F\x80\x90\x9C\xA5\x93\x98\x92\x9D");
    EXPECT_EQ(cp1250::toUnicode(windows), QStringLiteral(u"ąćęłńóśżźĄĆĘŁŃÓŚŻŹ"));
    EXPECT_EQ(winToDos(windows), dos);
    EXPECT_EQ(dosToWin(dos), windows);
}

TEST(WIRSUtilsTest, RightQuotationMarkPassesToDosAndComesBackAsZDot)
{
    const QByteArray quote("\x92");
    EXPECT_EQ(winToDos(quote), quote);
    EXPECT_EQ(dosToWin(quote), QByteArray("\xAF"));
    EXPECT_EQ(cp1250::toUnicode(dosToWin(quote)), QStringLiteral(u"Ż"));
}

TEST(WIRSUtilsTest, DosToWinOfWindowsTextChangesIt)
{
    // ś (9C) is the DOS byte of Ł: convert once each way, never twice.
    EXPECT_EQ(dosToWin(QByteArray("\x9C")), QByteArray("\xA3"));
    EXPECT_EQ(cp1250::toUnicode(dosToWin(cp1250::fromUnicode(u"ś"))), QStringLiteral(u"Ł"));
}

TEST(WIRSUtilsTest, AReplacedByteIsNotExaminedAgain)
{
    // ł (B3) becomes 9F, which is itself ź in Windows-1250 - and stays 9F.
    EXPECT_EQ(winToDos(QByteArray("\xB3")), QByteArray("\x9F"));
    // Ł in DOS (9C) becomes A3, which is itself no DOS letter; Ś in DOS (98) becomes 8C.
    EXPECT_EQ(dosToWin(QByteArray("\x9C\x98")), QByteArray("\xA3\x8C"));
    // A5 in DOS is Ń (D1); D1 is no DOS byte so it stays.
    EXPECT_EQ(dosToWin(QByteArray("\xA5")), QByteArray("\xD1"));
}

TEST(WIRSUtilsTest, OtherBytesPassUnchanged)
{
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));
    const QByteArray windowsLetters(
        "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\xBF\x9F\xA5\xC6\xCA\xA3\xD1\xD3\x8C\xAF\x8F");
    const QByteArray dosLetters("\xA0\x9B\x82\x9F\xA4\xA2\x87\x91\xA8\x8F\x80\x90\x9C\xA5\x93\x98\x92\x9D");
    const QByteArray toDos = winToDos(all);
    const QByteArray toWin = dosToWin(all);
    ASSERT_EQ(toDos.size(), 256);
    ASSERT_EQ(toWin.size(), 256);
    int changedToDos = 0;
    int changedToWin = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const qsizetype w = windowsLetters.indexOf(char(byte));
        const qsizetype d = dosLetters.indexOf(char(byte));
        EXPECT_EQ(toDos[byte], w >= 0 ? dosLetters[w] : char(byte)) << byte;
        EXPECT_EQ(toWin[byte], d >= 0 ? windowsLetters[d] : char(byte)) << byte;
        changedToDos += toDos[byte] != char(byte);
        changedToWin += toWin[byte] != char(byte);
    }
    EXPECT_EQ(changedToDos, 18);
    EXPECT_EQ(changedToWin, 18);
}

TEST(WIRSUtilsTest, EmptyAndAsciiBytes)
{
    EXPECT_TRUE(winToDos(QByteArray()).isEmpty());
    EXPECT_TRUE(dosToWin(QByteArray()).isEmpty());
    EXPECT_EQ(winToDos(QByteArray("Kowalski Jan 123")), QByteArray("Kowalski Jan 123"));
    const QByteArray withNul("a\0b", 3);
    EXPECT_EQ(dosToWin(withNul), withNul);
}
