/*
 * Checks the Polish collation and how a register table orders and searches its records. Each index
 * (NA, IM, WK or none) must order records by its field, with ties broken by identifier. Every
 * locate, exact or prefix, with or without regard to case, must land on the first matching record
 * of the current view. The fixture creates and opens a fresh table per test and hands out rising
 * five-digit identifiers, so insertion order matches identifier order.
 */
#include "NameCase.h"
#include "PolishCollation.h"
#include "RegisterTable.h"
#include "RegisterTestSupport.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

using namespace wirs;
using namespace wirs::test;
using namespace Qt::StringLiterals;

namespace {

// Letters with Polish diacritics take their own place right after their base letter, and a shorter
// text sorts before a longer one that starts with it. Blanks and digits come before letters, and a
// Greek letter comes after all of them.
TEST(PolishCollation, FollowsThePolishAlphabetWithoutRegardToCase)
{
    // Each text sorts strictly before the next.
    const QStringList ascending{u" "_s, u"0"_s, u"9"_s, u"a"_s,  u"Ą"_s, u"ąb"_s, u"b"_s, u"C"_s, u"ć"_s,
                                u"e"_s, u"Ę"_s, u"l"_s, u"Lz"_s, u"ł"_s, u"Ła"_s, u"m"_s, u"N"_s, u"ń"_s,
                                u"o"_s, u"ó"_s, u"s"_s, u"ś"_s,  u"z"_s, u"ź"_s,  u"ż"_s, u"α"_s};
    for (qsizetype i = 0; i + 1 < ascending.size(); ++i) {
        EXPECT_LT(collation::compare(ascending[i], ascending[i + 1]), 0)
            << ascending[i].toStdString() << " / " << ascending[i + 1].toStdString();
        EXPECT_GT(collation::compare(ascending[i + 1], ascending[i]), 0);
    }
    // Same place: case, and accented letters that are not Polish letters on their base letter.
    for (const auto &[a, b] : {std::pair{u"KOWAL"_s, u"kowal"_s},
                               {u"Łoś"_s, u"ŁOŚ"_s},
                               {u"Müller"_s, u"MULLER"_s},
                               {u"Čapek"_s, u"capek"_s},
                               {u"Éva"_s, u"eva"_s}})
        EXPECT_EQ(collation::compare(a, b), 0) << a.toStdString();
    // startsWith ignores case too, but Ł and L stay different letters, so lu is no prefix of
    // Łukasz.
    EXPECT_TRUE(collation::startsWith(u"Łukasz"_s, u"ŁU"_s));
    EXPECT_FALSE(collation::startsWith(u"Łukasz"_s, u"lu"_s));
}

class RegisterOrderTest : public ::testing::Test {
protected:
    // Each test gets its own directory; create writes an empty table there, and open must come
    // after it.
    void SetUp() override
    {
        dir = env.makeDir(u"reg"_s);
        RegisterTable::create(dir);
        table.open(dir);
    }

    // Identifiers are the next counter value padded to five digits, so their text order matches
    // insertion order up to 99999 records.
    void add(const QString &nazwisko, const QString &wk = u"1"_s, const QString &imie = u"Jan"_s)
    {
        addRecord(table, {QString::number(++lastId).rightJustified(5, u'0'), imie, nazwisko, wk});
    }

    TestEnvironment env;
    QString dir;
    RegisterTable table;
    int lastId = 0;
};

// Müller sorts between Mak and Mus because ü counts as u, and O'Neil comes before Olek. NOWAK and
// Nowak collate as equal and were added last, so they sit at positions 10 and 11, where their
// identifiers must rise.
TEST_F(RegisterOrderTest, SurnameIndexUsesThePolishAlphabetAndTiesByIdentifier)
{
    for (const QString &name :
         {u"Żak"_s, u"Łoś"_s, u"lasek"_s, u"Mak"_s, u"Ąbek"_s, u"Adamski"_s, u"Lis"_s, u"Ćwik"_s, u"Cyran"_s,
          u"Zięba"_s, u"Źdźbło"_s, u"O'Neil"_s, u"Olek"_s, u"Müller"_s, u"Mus"_s, u"NOWAK"_s, u"Nowak"_s})
        add(name);
    table.selectIndex(u"na"_s);
    EXPECT_EQ(table.indexName(), u"NA"_s);
    EXPECT_EQ(column(table, int(Field::NAZWISKO)),
              (QStringList{u"Adamski"_s, u"Ąbek"_s, u"Cyran"_s, u"Ćwik"_s, u"lasek"_s, u"Lis"_s, u"Łoś"_s,
                           u"Mak"_s, u"Müller"_s, u"Mus"_s, u"NOWAK"_s, u"Nowak"_s, u"O'Neil"_s, u"Olek"_s,
                           u"Zięba"_s, u"Źdźbło"_s, u"Żak"_s}));
    // Equal surnames keep identifier order.
    EXPECT_LT(table.textAt(10, int(Field::ID)), table.textAt(11, int(Field::ID)));

    // Records posted afterwards land where a fresh sort would put them.
    add(u"łabędź"_s);
    add(u"aa"_s);
    const QStringList afterPosts = column(table, int(Field::NAZWISKO));
    // Switching to natural order and back to NA forces a fresh sort, which is compared with the
    // order kept while posting.
    table.selectIndex(QString());
    table.selectIndex(u"NA"_s);
    EXPECT_EQ(column(table, int(Field::NAZWISKO)), afterPosts);
    // łabędź shares Ł with Łoś and its a sorts before o, so it must sit directly before it.
    EXPECT_EQ(afterPosts.indexOf(u"łabędź"_s), afterPosts.indexOf(u"Łoś"_s) - 1);
}

TEST_F(RegisterOrderTest, EachIndexOrdersByItsField)
{
    add(u"Nowak"_s, u"12"_s, u"Ewa"_s);
    add(u"Adamski"_s, u"2"_s, u"Łucja"_s);
    add(u"Lis"_s, u"0.5"_s, u"adam"_s);
    add(u"Bąk"_s, u"2"_s, u"Lech"_s);
    // WK sorts as numbers, not text, since 12 follows 2. The two records with 2 tie and keep
    // identifier order, 00002 then 00004.
    table.selectIndex(u"WK"_s);
    EXPECT_EQ(column(table, int(Field::WK)), (QStringList{u"0.5"_s, u"2"_s, u"2"_s, u"12"_s}));
    EXPECT_EQ(column(table, int(Field::ID)), (QStringList{u"00003"_s, u"00002"_s, u"00004"_s, u"00001"_s}));
    // The IM index ignores case (adam comes first) and puts Łucja after Lech.
    table.selectIndex(u"IM"_s);
    EXPECT_EQ(column(table, int(Field::IMIE)), (QStringList{u"adam"_s, u"Ewa"_s, u"Lech"_s, u"Łucja"_s}));
    table.selectIndex(QString());
    EXPECT_EQ(column(table, int(Field::ID)), (QStringList{u"00001"_s, u"00002"_s, u"00003"_s, u"00004"_s}));
}

TEST_F(RegisterOrderTest, ChangingTheIndexKeepsTheCurrentRecord)
{
    add(u"Nowak"_s);
    add(u"Adamski"_s);
    add(u"Lis"_s);
    ASSERT_TRUE(table.locate(u"ID"_s, u"00003"_s));
    // Lis (00003) stays current through the index change and is found at its new position 1, after
    // Adamski.
    table.selectIndex(u"NA"_s);
    EXPECT_EQ(table.position(), 1);
    EXPECT_EQ(table.fieldText(int(Field::NAZWISKO)), u"Lis"_s);
}

TEST_F(RegisterOrderTest, PrefixLocateTypedInSmallLettersLandsOnTheFirstSurnameOfTheIndex)
{
    for (const QString &name :
         {u"Kozak"_s, u"Kowalski"_s, u"KOWALCZYK"_s, u"kowal"_s, u"Kot"_s, u"Łowicki"_s, u"Lorenc"_s})
        add(name);
    table.selectIndex(u"NA"_s);
    const LocateOptions typeAhead = LocateOption::CaseInsensitive | LocateOption::PartialKey;
    // Among kowal, KOWALCZYK and Kowalski the shortest comes first in NA, so the prefix search
    // must stop at kowal. Later, lo must skip Łowicki because ł is a letter of its own.
    ASSERT_TRUE(table.locate(u"NAZWISKO"_s, u"kow"_s, typeAhead));
    EXPECT_EQ(table.fieldText(int(Field::NAZWISKO)), u"kowal"_s);
    ASSERT_TRUE(table.locate(u"NAZWISKO"_s, u"łow"_s, typeAhead));
    EXPECT_EQ(table.fieldText(int(Field::NAZWISKO)), u"Łowicki"_s);
    ASSERT_TRUE(table.locate(u"NAZWISKO"_s, u"lo"_s, typeAhead));
    EXPECT_EQ(table.fieldText(int(Field::NAZWISKO)), u"Lorenc"_s);

    // Nothing found: the current record stays.
    EXPECT_FALSE(table.locate(u"NAZWISKO"_s, u"kowx"_s, typeAhead));
    EXPECT_EQ(table.fieldText(int(Field::NAZWISKO)), u"Lorenc"_s);
}

TEST_F(RegisterOrderTest, IdentifierLocates)
{
    for (int i = 0; i < 5; ++i)
        add(u"Nazwisko%1"_s.arg(4 - i));
    // Two identifiers outside the fixture's counter that share the prefix 12, for partial
    // identifier searches in natural order.
    addRecord(table, {u"12345"_s, u"Jan"_s, u"Bąk"_s, u"1"_s});
    addRecord(table, {u"12400"_s, u"Jan"_s, u"Ała"_s, u"1"_s});
    table.selectIndex(u"NA"_s);

    ASSERT_TRUE(table.locate(u"ID"_s, u"00002"_s));
    EXPECT_EQ(table.fieldText(int(Field::NAZWISKO)), u"Nazwisko3"_s);
    // Without PartialKey, a key that is only the start of an identifier finds nothing.
    EXPECT_FALSE(table.locate(u"ID"_s, u"0000"_s)) << "exact means the whole identifier";

    table.selectIndex(QString());
    ASSERT_TRUE(table.locate(u"ID"_s, u"12"_s, LocateOption::PartialKey));
    EXPECT_EQ(table.fieldText(int(Field::ID)), u"12345"_s);
    ASSERT_TRUE(table.locate(u"ID"_s, u"124"_s, LocateOption::PartialKey));
    EXPECT_EQ(table.fieldText(int(Field::ID)), u"12400"_s);
    // No identifier starts with 13, so the search fails and 12400, found just before, stays
    // current.
    EXPECT_FALSE(table.locate(u"ID"_s, u"13"_s, LocateOption::PartialKey));
    EXPECT_EQ(table.fieldText(int(Field::ID)), u"12400"_s);
}

// Every way of locating agrees with a plain walk over the view, in every order, both where the
// order lets the search cut short and where it must look at each record.
TEST_F(RegisterOrderTest, LocateFindsWhatAWalkOverTheViewFinds)
{
    const QStringList starts{u"ko"_s, u"Ko"_s, u"KO"_s, u"ło"_s, u"Ło"_s, u"lo"_s, u"Lo"_s, u"ża"_s, u"Za"_s,
                             u"za"_s, u"ąb"_s, u"Ab"_s, u"ab"_s, u"mü"_s, u"Mu"_s, u"m"_s,  u"1"_s};
    const QStringList ends{u"wal"_s, u"Wal"_s, u"sz"_s, u"ń"_s, QString()};
    for (const QString &start : starts) {
        // wk is the counter modulo 7, which scatters the surnames across the WK index, so that
        // order gives no help to a surname search.
        for (const QString &end : ends)
            add(start + end, QString::number(lastId % 7));
    }
    const QStringList values{u"ko"_s,   u"KOW"_s,  u"kowal"_s, u"Ło"_s, u"ło"_s, u"lo"_s,  u"Ż"_s,    u"z"_s,
                             u"za"_s,   u"ąB"_s,   u"ab"_s,    u"Mü"_s, u"MU"_s, u"mus"_s, u"m"_s,    u"x"_s,
                             QString(), u"Kosz"_s, u"kosz"_s,  u"ń"_s,  u"1"_s,  u"1ń"_s,  u"Abwal"_s};
    const QList<LocateOptions> optionSets{{},
                                          LocateOption::CaseInsensitive,
                                          LocateOption::PartialKey,
                                          LocateOption::CaseInsensitive | LocateOption::PartialKey};

    // The reference is the first position in the current view whose surname equals, or starts
    // with, the value, upper-casing both texts when case is ignored; it is -1 when nothing
    // matches.
    auto expectedPosition = [&](const QString &value, LocateOptions options) {
        const bool caseless = options.testFlag(LocateOption::CaseInsensitive);
        const bool partial = options.testFlag(LocateOption::PartialKey);
        const QString wanted = caseless ? upperText(value) : value;
        for (int p = 0; p < table.recordCount(); ++p) {
            QString text = table.textAt(p, int(Field::NAZWISKO));
            if (caseless)
                text = upperText(text);
            if (partial ? text.startsWith(wanted) : text == wanted)
                return p;
        }
        return -1;
    };

    // Under NA a search can stop once it is past the value, while the natural and WK orders force
    // a look at each record.
    for (const QString &index : {u"NA"_s, QString(), u"WK"_s}) {
        table.selectIndex(index);
        for (const QString &value : values) {
            for (const LocateOptions options : optionSets) {
                // Starting every search at record 3 makes a failure visible, since a failed locate
                // must leave the position at 3. A success must land on the first match, not just
                // any match.
                table.moveTo(3);
                const int expected = expectedPosition(value, options);
                EXPECT_EQ(table.locate(u"NAZWISKO"_s, value, options), expected >= 0);
                EXPECT_EQ(table.position(), expected >= 0 ? expected : 3)
                    << "index " << index.toStdString() << ", value " << value.toStdString() << ", options "
                    << options.toInt();
            }
        }
    }
}

} // namespace
