/*
 * Tests how Classification orders its rows and reads points, and how the rules dialog's choice is
 * checked and converted to and from SeriesRules. classify builds a one-tournament classification
 * in which each row's id gives a name and info, and ids reads the order back while checking that
 * Lp numbers the rows from 1. Some tests sort the same column several times, because a repeated
 * sort on a text column reverses its direction while Suma stays descending.
 */
#include "Classification.h"
#include "RulesChoice.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using cyklar::Classification;

namespace {

struct Row {
    QString id, name, info, points;
};

// Every row scores in tournament 0. byId keeps the last Row given for an id, since QHash insert
// replaces the earlier one.
Classification classify(std::initializer_list<Row> rows)
{
    Classification c;
    QHash<QString, Row> byId;
    for (const Row &r : rows)
        byId.insert(r.id, r);
    const cyklar::PlayerLookup lookup = [&](const QString &id) -> std::optional<wirs::PlayerRecord> {
        wirs::PlayerRecord record;
        record[wirs::Field::NAZWISKO] = byId[id].name;
        record[wirs::Field::INFO] = byId[id].info;
        return record;
    };
    for (const Row &r : rows)
        c.setPoints(r.id, 0, r.points, lookup);
    c.recalculateTotals();
    return c;
}

QStringList ids(const Classification &c)
{
    QStringList list;
    for (int r = 0; r < c.rowCount(); ++r) {
        list << c.row(r).id;
        EXPECT_EQ(c.row(r).lp, r + 1) << "Lp runs from the top";
    }
    return list;
}

TEST(Ranking, TotalsAlwaysGoFromTheHighestDown)
{
    Classification c = classify({{u"a"_s, {}, {}, u"5"_s},
                                 {u"b"_s, {}, {}, u"-2"_s},
                                 {u"c"_s, {}, {}, u"17"_s},
                                 {u"d"_s, {}, {}, u"9"_s}});
    // Three sorts in a row show that Suma never flips: -2 stays last each time.
    for (int click = 0; click < 3; ++click) {
        c.sort(Classification::Suma);
        EXPECT_EQ(ids(c), (QStringList{u"c"_s, u"d"_s, u"a"_s, u"b"_s})) << "sort " << click;
    }
}

// The quicksort is not stable and the order of equal keys is part of every printed ranking:
// these orders were worked out by hand from its steps.
TEST(Ranking, EqualTotalsEndWhereTheQuicksortLeavesThem)
{
    Classification three =
        classify({{u"a"_s, {}, {}, u"5"_s}, {u"b"_s, {}, {}, u"5"_s}, {u"c"_s, {}, {}, u"5"_s}});
    three.sort(Classification::Suma);
    // Three equal totals come out reversed: c, b, a.
    EXPECT_EQ(ids(three), (QStringList{u"c"_s, u"b"_s, u"a"_s}));

    Classification four = classify({{u"x"_s, {}, {}, u"10"_s},
                                    {u"a"_s, {}, {}, u"5"_s},
                                    {u"b"_s, {}, {}, u"5"_s},
                                    {u"y"_s, {}, {}, u"10"_s}});
    four.sort(Classification::Suma);
    // Both pairs of ties come out in reverse input order: y before x and b before a.
    EXPECT_EQ(ids(four), (QStringList{u"y"_s, u"x"_s, u"b"_s, u"a"_s}));
}

TEST(Ranking, TextColumnsAlternateFromAToZWithoutRegardToCase)
{
    Classification c = classify({{u"1"_s, u"łuczak"_s, {}, u"1"_s},
                                 {u"2"_s, u"Lis"_s, {}, u"2"_s},
                                 {u"3"_s, u"MAJ"_s, {}, u"3"_s},
                                 {u"4"_s, u"ada"_s, {}, u"4"_s},
                                 {u"5"_s, u"Ąbel"_s, {}, u"5"_s}});
    // The order is ada, Ąbel, Lis, łuczak, MAJ, with case ignored. Ą sorts after plain a, because
    // ada comes before Ąbel.
    const QStringList aToZ{u"4"_s, u"5"_s, u"2"_s, u"1"_s, u"3"_s};
    QStringList zToA = aToZ;
    std::reverse(zToA.begin(), zToA.end());
    c.sort(Classification::Zawodnik);
    EXPECT_EQ(ids(c), aToZ);
    c.sort(Classification::Zawodnik);
    EXPECT_EQ(ids(c), zToA);
    c.sort(Classification::Zawodnik);
    EXPECT_EQ(ids(c), aToZ);
    // After three sorts the direction is 1, A to Z. Inf was never sorted and still reports -1.
    EXPECT_EQ(c.sortDirection(Classification::Zawodnik), 1);
    EXPECT_EQ(c.sortDirection(Classification::Inf), -1) << "each column keeps its own direction";
}

TEST(Ranking, IdentifiersSortAsText)
{
    Classification c = classify({{u"20"_s, {}, {}, u"1"_s},
                                 {u"100"_s, {}, {}, u"2"_s},
                                 {u"00017"_s, {}, {}, u"3"_s},
                                 {u"90001"_s, {}, {}, u"4"_s}});
    c.sort(Classification::ID);
    // IDs compare character by character: 00017 < 100 < 20 < 90001, whereas a numeric order would
    // put 20 before 100.
    EXPECT_EQ(ids(c), (QStringList{u"00017"_s, u"100"_s, u"20"_s, u"90001"_s}));
}

TEST(Ranking, ALongRunOfEqualKeysSortsWithoutDeepRecursion)
{
    Classification c;
    // Every even row has total 7 and every odd row a distinct total, which gives the long run of
    // equal keys.
    for (int i = 0; i < 200000; ++i)
        c.setPoints(QString::number(i), 0, QString::number(i % 2 == 0 ? 7 : i), {});
    c.recalculateTotals();
    c.sort(Classification::Suma);
    ASSERT_EQ(c.rowCount(), 200000);
    for (int r = 1; r < c.rowCount(); ++r)
        ASSERT_GE(c.row(r - 1).total, c.row(r).total);
    c.sort(Classification::ID);
    for (int r = 1; r < c.rowCount(); ++r)
        ASSERT_LE(c.row(r - 1).id.compare(c.row(r).id), 0);
}

TEST(Ranking, PointsThatAreNotWholeNumbersAddNothing)
{
    // Only whole numbers count, with an optional sign. 99999999999 is a whole number but lies
    // beyond the int range, so it counts 0, as text does.
    const std::pair<QString, int> cases[] = {{u"12"_s, 12},        {u"-3"_s, -3}, {u"+4"_s, 4},
                                             {u"1.5"_s, 0},        {u"abc"_s, 0}, {u""_s, 0},
                                             {u"99999999999"_s, 0}};
    for (const auto &[text, value] : cases)
        EXPECT_EQ(Classification::pointsValue(text), value) << text.toStdString();
}

// ---- The rules dialog's choices ----------------------------------------------------------------

using cyklar::RulesChoice;
using Count = RulesChoice::Count;

// individual is set to true so that each case fails only for its count, best or type fields.
RulesChoice choice(Count count, QString best = {}, std::array<QString, 4> types = {})
{
    RulesChoice c;
    c.individual = true;
    c.count = count;
    c.best = std::move(best);
    c.typeCounts = std::move(types);
    return c;
}

TEST(RulesChoice, OkAcceptsOnlyACompleteChoice)
{
    struct Case {
        RulesChoice choice;
        bool accepted;
        int focus;
    };
    // Clearing individual leaves no kind chosen, and OK rejects that with no field to focus.
    RulesChoice noKind = choice(Count::All);
    noKind.individual.reset();
    // focusField is the field OK sends the cursor to, -1 when nothing needs fixing. Best must be a
    // positive whole number after trimming and focuses 0. Empty type counts read as 0. Counts
    // adding to 0 or less focus 1, and the unreadable second count focuses 2.
    const Case cases[] = {
        {choice(Count::All), true, -1},
        {noKind, false, -1},
        {choice(Count::None), false, -1},
        {choice(Count::Best, u"3"_s), true, -1},
        {choice(Count::Best, u" 1 "_s), true, -1},
        {choice(Count::Best, u""_s), false, 0},
        {choice(Count::Best, u"0"_s), false, 0},
        {choice(Count::Best, u"-2"_s), false, 0},
        {choice(Count::Best, u"x"_s), false, 0},
        {choice(Count::ByType, {}, {u"2"_s, u"0"_s, u"0"_s, u"-1"_s}), true, -1},
        {choice(Count::ByType, {}, {u""_s, u"1"_s, u""_s, u""_s}), true, -1},
        {choice(Count::ByType, {}, {u"0"_s, u"0"_s, u"0"_s, u"0"_s}), false, 1},
        {choice(Count::ByType, {}, {u"1"_s, u"-1"_s, u"0"_s, u"0"_s}), false, 1},
        {choice(Count::ByType, {}, {u"0"_s, u"a"_s, u"0"_s, u"0"_s}), false, 2},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const cyklar::RulesVerdict v = cyklar::checkRulesChoice(cases[i].choice);
        EXPECT_EQ(v.accepted, cases[i].accepted) << "case " << i;
        EXPECT_EQ(v.focusField, cases[i].focus) << "case " << i;
    }
}

TEST(RulesChoice, RulesRoundTripThroughTheDialogFields)
{
    const cyklar::SeriesRules cases[] = {
        {true, true, 0, 0, 0, 0, 0},    {false, false, 4, 0, 0, 0, 0},      {true, false, 0, 2, 0, 0, -1},
        {false, false, -1, 0, 3, 1, 0}, {true, false, 2, 0, 0, 0, 0, true},
    };
    for (const cyklar::SeriesRules &rules : cases) {
        cyklar::SeriesRules expected = rules;
        expected.normalize();
        // The type-count sum of the round trip must match that of the normalized rules.
        EXPECT_EQ(cyklar::rulesFromChoice(cyklar::choiceFromRules(rules)).typeCountSum(),
                  expected.typeCountSum());
        const cyklar::SeriesRules back = cyklar::rulesFromChoice(cyklar::choiceFromRules(rules));
        EXPECT_EQ(back.all, expected.all);
        EXPECT_EQ(back.individual, expected.individual);
        // A negative best comes back as 0.
        EXPECT_EQ(back.best, std::max(expected.best, 0));
        EXPECT_EQ(back.maxy, expected.maxy);
        EXPECT_EQ(back.team, expected.team);
        // applied is compared with the input itself, not with the normalized rules.
        EXPECT_EQ(back.applied, rules.applied);
    }
    // The four type counts are maxy, impy, indy and team, in that order. Any of them set makes the
    // dialog show ByType with the counts as text.
    const RulesChoice shown = cyklar::choiceFromRules({true, false, 0, 2, 0, 1, 0});
    EXPECT_EQ(shown.count, Count::ByType);
    EXPECT_EQ(shown.typeCounts, (std::array<QString, 4>{u"2"_s, u"0"_s, u"1"_s, u"0"_s}));
    EXPECT_TRUE(cyklar::choiceFromRules({false, false, 3, 0, 0, 0, 0}).best == u"3"_s);
}

// A tieBreak of 0 holds no position. Positions 1 and 3 are held and 2 is not, so available skips 2
// and lists 3, held twice, only once.
TEST(RulesChoice, TieBreakListsSkipPositionsNobodyHolds)
{
    const QList<cyklar::TournamentEntry> entries{
        {u"A"_s, {}, 3}, {u"B"_s, {}, 0}, {u"C"_s, {}, 1}, {u"A"_s, {}, 0}, {u"E"_s, {}, 3}};
    const cyklar::TieBreakLists lists = cyklar::tieBreakLists(entries);
    EXPECT_EQ(lists.available, (QList<int>{1, 3}));
    EXPECT_EQ(lists.order, (QList<int>{2, 0}));
}

} // namespace
