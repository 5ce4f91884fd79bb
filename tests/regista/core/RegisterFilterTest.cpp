/*
 * Tests RegisterFilter, which keeps a text per field and accepts a PlayerRecord only when every
 * field with text matches it. The cases show a rule per field: IMIE must match at the start, while
 * NAZWISKO, ID and KLUB may match anywhere. A WK of "1" accepts 1.5, 12 and 18 but not 3. Case is
 * folded for the letters A to Z only, which is why a small ł finds Wał but not ŁOŚ. An empty text
 * accepts every record, and a filter with no text reports itself empty.
 */
#include "RegisterFilter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using wirs::Field;

namespace {

// Builds a record with the district fixed to MA and an empty club unless one is given, so each
// case differs only in the field it filters on.
wirs::PlayerRecord record(const QString &id, const QString &firstName, const QString &surname,
                          const QString &wk, const QString &club = {})
{
    wirs::PlayerRecord r;
    r[Field::ID] = id;
    r[Field::IMIE] = firstName;
    r[Field::NAZWISKO] = surname;
    r[Field::WK] = wk;
    r[Field::OKREG] = u"MA"_s;
    r[Field::KLUB] = club;
    return r;
}

struct FilterCase {
    const char *name;
    Field field;
    QString text;
    wirs::PlayerRecord record;
    bool accepted;
};

class RegisterFilterCase : public ::testing::TestWithParam<FilterCase> {};

TEST_P(RegisterFilterCase, MatchesByTheRuleOfItsField)
{
    const FilterCase &c = GetParam();
    regista::RegisterFilter filter;
    // One field per case; the other fields stay empty and so match any record.
    filter.setText(c.field, c.text);
    EXPECT_EQ(filter.accepts(c.record), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterFilterCase,
    ::testing::Values(
        FilterCase{"FirstNameAtTheStart", Field::IMIE, u"AN"_s,
                   record(u"00001"_s, u"Anna"_s, u"Nowak"_s, u"1"_s), true},
        FilterCase{"FirstNameNotInside", Field::IMIE, u"AN"_s,
                   record(u"00001"_s, u"Joanna"_s, u"Nowak"_s, u"1"_s), false},
        FilterCase{"SurnameInside", Field::NAZWISKO, u"SKI"_s,
                   record(u"00001"_s, u"Jan"_s, u"Kowalski"_s, u"1"_s), true},
        FilterCase{"SurnameInsideAnyCase", Field::NAZWISKO, u"ski"_s,
                   record(u"00001"_s, u"Jan"_s, u"SKIBA"_s, u"1"_s), true},
        FilterCase{"SurnameMissing", Field::NAZWISKO, u"SKI"_s,
                   record(u"00001"_s, u"Jan"_s, u"Nowak"_s, u"1"_s), false},
        FilterCase{"IdInside", Field::ID, u"17"_s, record(u"00173"_s, u"Jan"_s, u"Nowak"_s, u"1"_s), true},
        FilterCase{"IdMissing", Field::ID, u"18"_s, record(u"00173"_s, u"Jan"_s, u"Nowak"_s, u"1"_s), false},
        FilterCase{"CoefficientOneMatchesOnePointFive", Field::WK, u"1"_s,
                   record(u"00001"_s, u"A"_s, u"B"_s, u"1.5"_s), true},
        FilterCase{"CoefficientOneMatchesTwelve", Field::WK, u"1"_s,
                   record(u"00001"_s, u"A"_s, u"B"_s, u"12"_s), true},
        FilterCase{"CoefficientOneMatchesEighteen", Field::WK, u"1"_s,
                   record(u"00001"_s, u"A"_s, u"B"_s, u"18"_s), true},
        FilterCase{"CoefficientOneNotThree", Field::WK, u"1"_s, record(u"00001"_s, u"A"_s, u"B"_s, u"3"_s),
                   false},
        FilterCase{"SmallPolishLetterNotCapital", Field::NAZWISKO, u"ł"_s,
                   record(u"00001"_s, u"A"_s, u"ŁOŚ"_s, u"1"_s), false},
        FilterCase{"SmallPolishLetterMatchesSmall", Field::NAZWISKO, u"ł"_s,
                   record(u"00001"_s, u"A"_s, u"Wał"_s, u"1"_s), true},
        FilterCase{"ClubInside", Field::KLUB, u"kra"_s,
                   record(u"00001"_s, u"A"_s, u"B"_s, u"1"_s, u"AZS Kraków"_s), true},
        FilterCase{"EmptyTextMatchesAll", Field::KLUB, QString(), record(u"00001"_s, u"A"_s, u"B"_s, u"1"_s),
                   true}),
    [](const ::testing::TestParamInfo<FilterCase> &info) { return std::string(info.param.name); });

// Every box that holds text must match; one mismatch rejects.
TEST(RegisterFilter, EveryFilledBoxMustMatch)
{
    // Both boxes must match: Janusz Kowal passes, while a wrong surname or a wrong first name each
    // reject.
    regista::RegisterFilter filter;
    filter.setText(Field::IMIE, u"jan"_s);
    filter.setText(Field::NAZWISKO, u"kow"_s);
    EXPECT_TRUE(filter.accepts(record(u"00001"_s, u"Janusz"_s, u"Kowal"_s, u"1"_s)));
    EXPECT_FALSE(filter.accepts(record(u"00001"_s, u"Janusz"_s, u"Nowak"_s, u"1"_s)));
    EXPECT_FALSE(filter.accepts(record(u"00001"_s, u"Marian"_s, u"Kowal"_s, u"1"_s)));
    EXPECT_FALSE(filter.isEmpty());
    EXPECT_TRUE(regista::RegisterFilter().isEmpty());
}

TEST(RegisterFilter, OnlyTheLettersAToZChangeCase)
{
    // Only a to z are raised; the Polish letters, ß, digits, space and punctuation are left alone,
    // so lowering or raising text never makes ł equal Ł.
    EXPECT_EQ(regista::RegisterFilter::upperAsciiLetters(u"abz ąść ß 1;"_s), u"ABZ ąść ß 1;"_s);
}

} // namespace
