/*
 * Checks splitCommaList against a table of inputs. Blanks and control characters separate items
 * just as the separator does, and blanks beside a separator add no item. A trailing separator
 * yields an empty item only when it is the text's last character. Double quotes group text, and a
 * doubled quote inside them stands for one quote. A NUL ends the text. The remaining tests run the
 * settings file's default values and a long input through the same function.
 */
#include "CommaList.h"
#include "SettingsKeys.h"
#include "SharedSettings.h"

#include "TestPrinting.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace wirs;

namespace {

using wirs::test::escaped;

// One row of the table: the UTF-16 input, the list splitCommaList must return, and the separator.
// The separator defaults to a comma, so most rows need only two fields.
struct SplitCase {
    const char16_t *text;
    QStringList expected;
    char16_t separator = u',';
};

// Lets GoogleTest name a failing case by its input and separator instead of dumping the struct;
// char() narrows the separator to one byte, which is enough for the comma and semicolon used here.
void PrintTo(const SplitCase &c, std::ostream *os)
{
    *os << '\'' << escaped(QString::fromUtf16(c.text)) << "' by '" << char(c.separator) << '\'';
}

// Builds the expected QStringList from UTF-16 literals so that rows with Polish letters or a
// non-breaking space compare by content; an empty initializer gives the empty list that blank-only
// inputs expect.
QStringList list(std::initializer_list<const char16_t *> items)
{
    QStringList result;
    for (const char16_t *item : items)
        result.append(QString::fromUtf16(item));
    return result;
}

} // namespace

class SplitCommaListTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommaListTest, SplitsAsTheClassicSetterDid)
{
    const SplitCase &c = GetParam();
    // The separator is passed explicitly even for comma rows, so the default argument of
    // splitCommaList is exercised only by the tests below.
    EXPECT_EQ(splitCommaList(QString::fromUtf16(c.text), QChar(c.separator)), c.expected);
}

// Some rows pin less obvious rules. In "\"ab\"cd,e" the closing quote ends an item, so cd starts a
// new one. In "a\"b" a quote that does not open an item is an ordinary character. A non-breaking
// space is not a blank and stays inside its item.
INSTANTIATE_TEST_SUITE_P(
    Items, SplitCommaListTest,
    ::testing::Values(
        SplitCase{u"", {}}, SplitCase{u"   ", {}}, SplitCase{u"\t\r\n", {}}, SplitCase{u"a", list({u"a"})},
        SplitCase{u",,", list({u"", u"", u""})}, SplitCase{u",", list({u"", u""})},
        SplitCase{u"a,", list({u"a", u""})}, SplitCase{u",a", list({u"", u"a"})},
        SplitCase{u"a b", list({u"a", u"b"})}, SplitCase{u"a , b", list({u"a", u"b"})},
        SplitCase{u"a,  b", list({u"a", u"b"})}, SplitCase{u"  a,b  ", list({u"a", u"b"})},
        SplitCase{u"\"x y\",z", list({u"x y", u"z"})}, SplitCase{u"\"ab\"cd,e", list({u"ab", u"cd", u"e"})},
        SplitCase{u"\"a,b\"", list({u"a,b"})},
        SplitCase{u"\"say \"\"hi\"\"\",x", list({u"say \"hi\"", u"x"})}, SplitCase{u"\"\"", list({u""})},
        SplitCase{u"\"\",\"\"", list({u"", u""})}, SplitCase{u"\"abc", list({u"abc"})},
        SplitCase{u"a,\"b c", list({u"a", u"b c"})}, SplitCase{u"\"", list({u""})},
        SplitCase{u"a\"b", list({u"a\"b"})},
        // A comma after blanks at the very end: the comma is the last character.
        SplitCase{u"a ,", list({u"a", u""})},
        // Blanks after the last comma: the comma is not the last character, so no empty item.
        SplitCase{u"a, ", list({u"a"})}, SplitCase{u"a,,b", list({u"a", u"", u"b"})},
        SplitCase{u"a, ,b", list({u"a", u"", u"b"})},
        SplitCase{u"DS, KP,\"Nowy Sącz\",,X", list({u"DS", u"KP", u"Nowy Sącz", u"", u"X"})},
        SplitCase{u"Łódź,Gdańsk", list({u"Łódź", u"Gdańsk"})},
        SplitCase{u"a\u00A0b,c", list({u"a\u00A0b", u"c"})},
        // The separator is a parameter; the comma is then an ordinary character.
        SplitCase{u"1;Jan;Kowalski", list({u"1", u"Jan", u"Kowalski"}), u';'},
        SplitCase{u"a,b;c", list({u"a,b", u"c"}), u';'}, SplitCase{u";;", list({u"", u"", u""}), u';'},
        SplitCase{u"\"Nowak; Jan\";x", list({u"Nowak; Jan", u"x"}), u';'},
        SplitCase{u"a b;c", list({u"a", u"b", u"c"}), u';'}, SplitCase{u"a;", list({u"a", u""}), u';'}));

TEST(CommaListTest, NulEndsTheText)
{
    QString text = QStringLiteral(u"a,b");
    text.append(QChar(0));
    text.append(QStringLiteral(u",c"));
    // Splitting stops at the NUL, so ",c" after it is never read and the result is as if the text
    // ended after b.
    EXPECT_EQ(splitCommaList(text), list({u"a", u"b"}));

    // A text holding only a NUL counts as empty and gives an empty list, like the blank-only rows
    // of the table.
    QString onlyNul(1, QChar(0));
    EXPECT_TRUE(splitCommaList(onlyNul).isEmpty());

    // The comma before the NUL is the last character of the text.
    QString commaThenNul = QStringLiteral(u"a,");
    commaThenNul.append(QChar(0));
    commaThenNul.append(QStringLiteral(u"b"));
    EXPECT_EQ(splitCommaList(commaThenNul), list({u"a", u""}));

    // An unterminated quote ends at the NUL too.
    QString quoteThenNul = QStringLiteral(u"\"a b");
    quoteThenNul.append(QChar(0));
    quoteThenNul.append(QStringLiteral(u"c\""));
    EXPECT_EQ(splitCommaList(quoteThenNul), list({u"a b"}));
}

TEST(CommaListTest, ControlCharactersAreBlanks)
{
    // The literal is broken after each \x escape so the hex escape cannot swallow the following
    // letter. Characters 0x01 to 0x1F act as blanks, so they produce no empty items.
    EXPECT_EQ(splitCommaList(u"\x01"
                             "a\x1F"
                             "b\x02,\x03"
                             "c"),
              list({u"a", u"b", u"c"}));
}

TEST(CommaListTest, DefaultsOfTheSettingsFile)
{
    // Runs the real default values through the splitter, so a change to a default or to the
    // splitting rules that alters an item count or order fails here. The empty first items must be
    // kept, not dropped.
    const QStringList info = splitCommaList(settingKey(Setting::InfoForStartel).defaultValue());
    EXPECT_EQ(info, list({u"", u"K", u"M", u"KM", u"J", u"KJ", u"S", u"KS", u"N", u"KN"}));
    EXPECT_EQ(splitCommaList(settingKey(Setting::InfoForRegista).defaultValue()),
              list({u"", u"K", u"M", u"MK", u"J", u"JK", u"S", u"SK", u"N", u"NK"}));
    EXPECT_EQ(splitCommaList(settingKey(Setting::Districts).defaultValue()).size(), 17);
    EXPECT_EQ(splitCommaList(settingKey(Setting::CountriesForStartel).defaultValue()).size(), 11);
    EXPECT_EQ(splitCommaList(settingKey(Setting::CountriesForRegista).defaultValue()).size(), 11);
    EXPECT_EQ(splitCommaList(settingKey(Setting::CountriesForRegista).defaultValue()).first(), QString());
    EXPECT_EQ(splitCommaList(settingKey(Setting::Coefficients).defaultValue()),
              list({u"0", u"0.5", u"1", u"1.5", u"2.5", u"4", u"7", u"12", u"18"}));
}

TEST(CommaListTest, LongInputIsLinear)
{
    QString text;
    // 100000 copies of "ab," give 100000 items, plus one empty item after the final comma, which
    // is the text's last character: hence 100001.
    for (int i = 0; i < 100000; ++i)
        text += QStringLiteral(u"ab,");
    EXPECT_EQ(splitCommaList(text).size(), 100001);
}
