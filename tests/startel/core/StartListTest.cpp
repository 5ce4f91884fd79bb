/*
 * Pins how entry numbers are ordered and shortened: sortEntryNumbers compares by length before
 * characters, so the order is numeric only for unsigned numbers without leading zeros, and
 * entryNumber keeps the first seven characters.
 */
#include "StartList.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(EntryNumbers, ShorterNumbersComeFirst)
{
    startel::EntryNumbers numbers = {u"12"_s,  u"5"_s, u"2147483"_s, u"1"_s, u"-3"_s,
                                     u"100"_s, u"5"_s, u"07"_s,      u"9"_s};
    startel::sortEntryNumbers(numbers);
    // By length first ("-3" after "9"), then character by character.
    EXPECT_EQ(numbers, QStringList({u"1"_s, u"5"_s, u"5"_s, u"9"_s, u"-3"_s, u"07"_s, u"12"_s, u"100"_s,
                                    u"2147483"_s}));
}

TEST(EntryNumbers, AreCutToSevenCharacters)
{
    EXPECT_EQ(startel::entryNumber(u"2147483647"_s), u"2147483"_s);
    // The sign counts as one of the seven.
    EXPECT_EQ(startel::entryNumber(u"-2147483648"_s), u"-214748"_s);
    EXPECT_EQ(startel::entryNumber(u"42"_s), u"42"_s);
}

} // namespace
