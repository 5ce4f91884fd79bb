/*
 * Checks ValueReader, which splits a byte buffer into values: next returns each value in turn and
 * an empty optional at the end or when a quote is left open, while nextInt reads the next value as
 * a whole number. A parameterised table lists, per input, every value expected before the end.
 */
#include "ValueReader.h"

#include <QByteArrayList>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

using startel::ValueReader;

// Every value of the input, then whether the input ended cleanly (no value left) or in the
// middle of one.
struct ValuesCase {
    const char *name;
    QByteArray input;
    QByteArrayList values;
};

// Lets gtest print each case by its name instead of dumping its bytes.
void PrintTo(const ValuesCase &c, std::ostream *os)
{
    *os << c.name;
}

class ValueReaderValues : public ::testing::TestWithParam<ValuesCase> {};

TEST_P(ValueReaderValues, ReadsEachValueThenReportsTheEnd)
{
    const ValuesCase &c = GetParam();
    ValueReader reader(c.input);
    for (const QByteArray &expected : c.values) {
        const std::optional<QByteArray> value = reader.next();
        ASSERT_TRUE(value.has_value()) << expected.toStdString();
        EXPECT_EQ(*value, expected);
    }
    // After the listed values the reader must report the end; an extra value fails here.
    EXPECT_FALSE(reader.next().has_value());
}

// A star ends a value and skips to the line end; inside quotes, runs of blanks, line ends and
// comments become one space; a quote closes only before a blank or the end, so other quotes stay
// in the value.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueReaderValues,
    ::testing::Values(
        ValuesCase{"blanks", QByteArray("a\tb\r\nc\x1A d  \n"), {"a", "b", "c", "d"}},
        ValuesCase{"commentToLineEnd", "1\t* NUMER STARTOWY 1 2\r\n2\t* x\r\n", {"1", "2"}},
        ValuesCase{"starEndsValueAndStartsComment", "abc*def ghi\r\nxyz", {"abc", "xyz"}},
        ValuesCase{"commentWithoutLineEnd", "a * b c", {"a"}},
        ValuesCase{"quotedWordsJoinedByOneSpace", "\"Anna   Maria\"\t* IMIE", {"Anna Maria"}},
        ValuesCase{"quotedAcrossLines", "\"Jan\r\n\r\nKowalski\" next", {"Jan Kowalski", "next"}},
        ValuesCase{"quotedSkipsCommentsInside", "\"a * comment\r\nb\" c", {"a b", "c"}},
        ValuesCase{"loneQuoteIsEmpty", "\" x", {"", "x"}}, ValuesCase{"emptyQuotes", "\"\" x", {"", "x"}},
        ValuesCase{"innerQuoteKept", "O\"Brien \"Klub \"Atut\"\"", {"O\"Brien", "Klub \"Atut\""}},
        ValuesCase{"questionMarkIsAValue", "? ?", {"?", "?"}},
        ValuesCase{"nulIsPartOfAValue", QByteArray("a\0b c", 5), {QByteArray("a\0b", 3), "c"}},
        ValuesCase{"empty", "", {}}, ValuesCase{"onlyBlanksAndComments", " \r\n* x\r\n\t", {}}));

TEST(ValueReader, UnclosedQuoteIsAMissingValue)
{
    // No quote here closes a value (none follows, or the only one is followed by a letter), so
    // next gives no value at all.
    for (const QByteArray &input :
         {QByteArray("\"abc"), QByteArray("\"abc def\r\n* x"), QByteArray("\"a \"b")}) {
        ValueReader reader(input);
        EXPECT_FALSE(reader.next().has_value()) << input.toStdString();
    }
}

TEST(ValueReader, Integers)
{
    // Vertical tab and form feed are no value blanks: a value holding one is no whole number.
    const QByteArray input("++ 42 -7 +3 07 abc 1.5 99999999999 ? \"12\" \x0C"
                           "7 8\x0B 9\x0C");
    ValueReader reader(input);
    // Trace: ++ gives the int maximum; 42 and -7 as written; +3 and 07 give 3 and 7; abc, 1.5, the
    // overflowing 99999999999 and ? give 0; the quoted 12 gives 12; the three values holding a
    // form feed or vertical tab give 0; then the end gives nullopt.
    const std::optional<int> expected[] = {
        std::numeric_limits<int>::max(), 42, -7, 3, 7, 0, 0, 0, 0, 12, 0, 0, 0, std::nullopt};
    for (const std::optional<int> &e : expected)
        EXPECT_EQ(reader.nextInt(), e);
}

} // namespace
