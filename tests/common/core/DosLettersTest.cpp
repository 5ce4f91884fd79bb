/*
 * Checks winToDos and dosToWin, which swap the bytes of 18 Polish letters between Windows-1250 and
 * a DOS code page, one byte at a time. Every other byte passes unchanged. Each input byte is
 * looked up once, so a byte produced by a replacement is never replaced again. The two byte sets
 * overlap, so a text must be converted exactly once in each direction. cp1250::toUnicode is used
 * only to show which letters the Windows bytes stand for.
 */
#include "DosLetters.h"
#include "Cp1250.h"

#include "TestPrinting.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace wirs;

TEST(DosLetters, LodzToDosAndBack)
{
    // The literal is split so the hex escape cannot absorb the following "d".
    const QByteArray windows("\xA3\xF3"
                             "d\x9F");
    const QByteArray dos("\x9C\xA2"
                         "d\xA8");
    EXPECT_EQ(winToDos(windows), dos);
    EXPECT_EQ(dosToWin(dos), windows);
    EXPECT_EQ(cp1250::toUnicode(windows), QStringLiteral(u"Łódź"));
}

TEST(DosLetters, AllEighteenLetters)
{
    const QByteArray windows("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\xBF\x9F\xA5\xC6\xCA\xA3\xD1\xD3\x8C\xAF\x8F");
    const QByteArray dos("\xA0\x9B\x82\x9F\xA4\xA2\x87\x91\xA8\x8F\x80\x90\x9C\xA5\x93\x98\x92\x9D");
    EXPECT_EQ(cp1250::toUnicode(windows), QStringLiteral(u"ąćęłńóśżźĄĆĘŁŃÓŚŻŹ"));
    EXPECT_EQ(winToDos(windows), dos);
    EXPECT_EQ(dosToWin(dos), windows);
}

TEST(DosLetters, RightQuotationMarkPassesToDosAndComesBackAsZDot)
{
    // The byte passes winToDos unchanged because it is not a Windows letter, but dosToWin treats
    // it as a DOS letter, so a round trip turns it into Ż.
    const QByteArray quote("\x92");
    EXPECT_EQ(winToDos(quote), quote);
    EXPECT_EQ(dosToWin(quote), QByteArray("\xAF"));
    EXPECT_EQ(cp1250::toUnicode(dosToWin(quote)), QStringLiteral(u"Ż"));
}

TEST(DosLetters, DosToWinOfWindowsTextChangesIt)
{
    // ś (9C) is the DOS byte of Ł: convert once each way, never twice.
    EXPECT_EQ(dosToWin(QByteArray("\x9C")), QByteArray("\xA3"));
    EXPECT_EQ(cp1250::toUnicode(dosToWin(cp1250::fromUnicode(u"ś"))), QStringLiteral(u"Ł"));
}

TEST(DosLetters, AReplacedByteIsNotExaminedAgain)
{
    // ł (B3) becomes 9F, which is itself ź in Windows-1250 - and stays 9F.
    EXPECT_EQ(winToDos(QByteArray("\xB3")), QByteArray("\x9F"));
    // Ł in DOS (9C) becomes A3, which is itself no DOS letter; Ś in DOS (98) becomes 8C.
    EXPECT_EQ(dosToWin(QByteArray("\x9C\x98")), QByteArray("\xA3\x8C"));
    // A5 in DOS is Ń (D1); D1 is no DOS byte so it stays.
    EXPECT_EQ(dosToWin(QByteArray("\xA5")), QByteArray("\xD1"));
}

TEST(DosLetters, OtherBytesPassUnchanged)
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
    // For each byte, the expected output is the partner letter when the byte is in one table, and
    // the byte itself otherwise; the two counts of 18 confirm that nothing else changes in either
    // direction.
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

TEST(DosLetters, EmptyAndAsciiBytes)
{
    EXPECT_TRUE(winToDos(QByteArray()).isEmpty());
    EXPECT_TRUE(dosToWin(QByteArray()).isEmpty());
    EXPECT_EQ(winToDos(QByteArray("Kowalski Jan 123")), QByteArray("Kowalski Jan 123"));
    // The explicit size 3 keeps QByteArray from stopping at the embedded NUL, which must pass
    // through.
    const QByteArray withNul("a\0b", 3);
    EXPECT_EQ(dosToWin(withNul), withNul);
}
