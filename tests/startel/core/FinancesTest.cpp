/*
 * Checks the fee accounting in several steps. memberCategory turns the paid, reduced and INFO
 * flags of a register record into a FeeCategory, and feeRowOf folds the five categories into four
 * fee rows. tallyFees looks up each start-list player in the federation register, then the local
 * one, and builds sorted name lists per category and counts per fee row. readFeeField parses one
 * typed amount, and reckonFees multiplies fees by counts, clearing everything when a field or a
 * sum fails. The tally fixture creates two fresh registers on disk and builds pairs or teams start
 * lists over them.
 */
#include "Finances.h"

#include "RegisterTable.h"
#include "RegisterTestSupport.h"
#include "StartListEditor.h"
#include "StartListTestSupport.h"
#include "TestEnvironment.h"
#include "TestPrinting.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;
using namespace startel;
using wirs::Field;
using wirs::PlayerRecord;
using wirs::RegisterTable;
using wirs::test::addRecord;

namespace {

// The largest value a fee field or a reckoned sum may reach; the cases one past it must be
// refused.
constexpr int IntMax = std::numeric_limits<int>::max();

// Sets only the three flag fields, so each case changes nothing but the flags under test.
PlayerRecord flags(const QString &paid, const QString &reduced, const QString &info)
{
    PlayerRecord record;
    record[Field::SKLADKA] = paid;
    record[Field::ZNIZKA] = reduced;
    record[Field::INFO] = info;
    return record;
}

TEST(FinancesCategoryTest, FlagsDecideTheCategory)
{
    // The cases pin the rule. A paid flag of exactly T, in either case, makes a member. A reduced
    // flag of T on top gives Reduced, and M anywhere in INFO, in either case, then gives
    // SchoolYouth. Any other paid flag, blank or TT included, gives FeeUnpaid whatever the other
    // flags say.
    const struct {
        QString paid, reduced, info;
        FeeCategory expected;
    } cases[] = {
        {u"T"_s, u""_s, u""_s, FeeCategory::Members},
        {u"T"_s, u"N"_s, u"M"_s, FeeCategory::Members}, // youth without a reduced fee pays in full
        {u"t"_s, u""_s, u""_s, FeeCategory::Members},
        {u"T"_s, u"T"_s, u""_s, FeeCategory::Reduced},
        {u"T"_s, u"T"_s, u"K"_s, FeeCategory::Reduced},
        {u"T"_s, u"t"_s, u"K"_s, FeeCategory::Reduced},
        {u"T"_s, u"T"_s, u"M"_s, FeeCategory::SchoolYouth},
        {u"T"_s, u"T"_s, u"KM"_s, FeeCategory::SchoolYouth},
        {u"T"_s, u"T"_s, u"MK"_s, FeeCategory::SchoolYouth},
        {u"t"_s, u"t"_s, u"m"_s, FeeCategory::SchoolYouth},
        {u"T"_s, u"T"_s, u"km"_s, FeeCategory::SchoolYouth},
        {u"N"_s, u"T"_s, u"M"_s, FeeCategory::FeeUnpaid},
        {u""_s, u"T"_s, u""_s, FeeCategory::FeeUnpaid},
        {u""_s, u""_s, u""_s, FeeCategory::FeeUnpaid},
        {u"TT"_s, u""_s, u""_s, FeeCategory::FeeUnpaid}, // the whole flag is compared
    };
    for (const auto &c : cases) {
        // Names the three flags of the case, so a failing line in the table can be told from the
        // others.
        SCOPED_TRACE(
            (u"SKLADKA "_s + c.paid + u" ZNIZKA "_s + c.reduced + u" INFO "_s + c.info).toStdString());
        EXPECT_EQ(memberCategory(flags(c.paid, c.reduced, c.info)), c.expected);
    }
}

// Five categories share four rows: FeeUnpaid and NotMembers both land on Full, so the Full count
// is the sum of those two lists.
TEST(FinancesCategoryTest, UnpaidAndNonMembersPayTheFullFee)
{
    EXPECT_EQ(feeRowOf(FeeCategory::Members), FeeRow::Member);
    EXPECT_EQ(feeRowOf(FeeCategory::Reduced), FeeRow::Reduced);
    EXPECT_EQ(feeRowOf(FeeCategory::SchoolYouth), FeeRow::SchoolYouth);
    EXPECT_EQ(feeRowOf(FeeCategory::FeeUnpaid), FeeRow::Full);
    EXPECT_EQ(feeRowOf(FeeCategory::NotMembers), FeeRow::Full);
}

// Fills only the first name, surname and identifier cells; other cells stay default, and a found
// player's names come from the register.
PlayerRow player(const QString &first, const QString &surname, const QString &id)
{
    PlayerRow row;
    row[Imie] = first;
    row[Nazwisko] = surname;
    row[ID] = id;
    return row;
}

// Two small registers and start lists over them.
class FinancesTallyTest : public ::testing::Test {
protected:
    // Each test gets both registers newly created on disk and opened. The nine federation records
    // cover every category: 00011 to 00014 are members, 00020 is reduced, 00021 to 00023 are
    // school youth (the INFO variants KM, m and MK), and 00030 has an N paid flag, so it is
    // unpaid.
    FinancesTallyTest()
    {
        const QString federationDir = env.makeDir(u"zoza"_s);
        const QString localDir = env.makeDir(u"lokalna"_s);
        RegisterTable::create(federationDir);
        RegisterTable::create(localDir);
        federation.open(federationDir);
        local.open(localDir);
        // ID, IMIE, NAZWISKO, WK, OKREG, INFO, KLUB, ZNIZKA, SKLADKA
        addRecord(federation,
                  {u"00011"_s, u"Jan"_s, u"Kowalski"_s, u"1"_s, u"MA"_s, u""_s, u""_s, u""_s, u"T"_s});
        addRecord(federation,
                  {u"00012"_s, u"Józef"_s, u"Kowalski"_s, u"1"_s, u"MA"_s, u""_s, u""_s, u"N"_s, u"t"_s});
        addRecord(federation,
                  {u"00013"_s, u"Anna"_s, u"adamska"_s, u"1"_s, u"MA"_s, u""_s, u""_s, u""_s, u"T"_s});
        addRecord(federation,
                  {u"00014"_s, u"Bogdan"_s, u"Bąk"_s, u"1"_s, u"MA"_s, u""_s, u""_s, u""_s, u"T"_s});
        addRecord(federation,
                  {u"00020"_s, u"Ewa"_s, u"Nowak"_s, u"1"_s, u"SL"_s, u"K"_s, u""_s, u"T"_s, u"T"_s});
        addRecord(federation,
                  {u"00021"_s, u"Piotr"_s, u"Zając"_s, u"1"_s, u"SL"_s, u"KM"_s, u""_s, u"T"_s, u"T"_s});
        addRecord(federation,
                  {u"00022"_s, u"Ola"_s, u"Łukasik"_s, u"1"_s, u"SL"_s, u"m"_s, u""_s, u"t"_s, u"t"_s});
        addRecord(federation,
                  {u"00023"_s, u"Igor"_s, u"Lis"_s, u"1"_s, u"SL"_s, u"MK"_s, u""_s, u"T"_s, u"T"_s});
        addRecord(federation,
                  {u"00030"_s, u"Marek"_s, u"Wolny"_s, u"1"_s, u"DS"_s, u"M"_s, u""_s, u"T"_s, u"N"_s});
        // The only local record: a player absent from the federation register, who counts as a
        // non-member.
        addRecord(local, {u"90001"_s, u"Zenon"_s, u"Zieliński"_s, u"0"_s, u"DS"_s});
    }

    // A pairs tournament holding the rows.
    StartList pairs(QList<PlayerRow> rows) const
    {
        // Puts the rows into a pairs start list whose tournament file sits in the test
        // environment.
        return test::pairsOf(env.filePath(u"P.INF"_s), std::move(rows));
    }

    // A teams tournament of two-player teams numbered from 1.
    StartList teams(const QList<PlayerRow> &players) const
    {
        // Builds players.size()/2 teams, so an odd last player stays in teamPlayers without a team
        // entry of its own.
        StartList list;
        list.tournamentPath = env.filePath(u"D.TIN"_s);
        list.kind = TournamentKind::Teams;
        // Two rows per entry match the two players per team used to number the teams.
        list.rowsPerEntry = 2;
        for (qsizetype t = 0; t < players.size() / 2; ++t) {
            list.entries << QString::number(t + 1);
            list.teamNames << u"Team "_s + QString::number(t + 1);
        }
        list.teamPlayers = players;
        return list;
    }

    wirs::test::TestEnvironment env;
    RegisterTable federation;
    RegisterTable local;
};

// Traces 14 rows. Three have no identifier and count nobody. The prefix 0001 matches no whole
// identifier, so it becomes a non-member under the list's names. The padded " 00012 " still finds
// 00012, and its names come from the register.
TEST_F(FinancesTallyTest, EveryPlayerLandsInOneSortedListWithEqualLinesKept)
{
    // Cursors of other users of the registers stay where they are.
    federation.moveTo(3);
    local.last();
    const StartList list = pairs({
        player(u"Jan"_s, u"Kowalski"_s, u"00011"_s),
        player(u"J"_s, u"K"_s, u" 00012 "_s), // blanks around the identifier; names from the register
        player(u""_s, u""_s, u"00013"_s),
        player(u""_s, u""_s, u"00014"_s),
        player(u""_s, u""_s, u"00020"_s),
        player(u""_s, u""_s, u"00021"_s),
        player(u""_s, u""_s, u"00022"_s),
        player(u""_s, u""_s, u"00023"_s),
        player(u""_s, u""_s, u"00030"_s),
        player(u"Z"_s, u"Z"_s, u"90001"_s),
        player(u" Hubert "_s, u" Obcy "_s, u"95555"_s), // in neither register
        player(u"Ktoś"_s, u"Bez numeru"_s, u"  "_s),    // no identifier: no player
        player(u"Ida"_s, u"Prefiks"_s, u"0001"_s),      // whole identifiers only
        player(u""_s, u""_s, u""_s),
    });

    // Each line is the surname, a space and the first letter of the first name. The names come
    // from the register when the player is found there, and from the trimmed cells otherwise.
    const FeeTally tally = tallyFees(list, federation, local);

    // Without regard to case and in the order of the Polish alphabet: Ą before B, Ł after L.
    EXPECT_EQ(tally.list(FeeCategory::Members),
              (QStringList{u"adamska A"_s, u"Bąk B"_s, u"Kowalski J"_s, u"Kowalski J"_s}));
    // The reduced flag on 00012 is N, so that record stays in Members. This is why Kowalski J
    // appears twice above, and equal lines are kept.
    EXPECT_EQ(tally.list(FeeCategory::Reduced), QStringList{u"Nowak E"_s});
    EXPECT_EQ(tally.list(FeeCategory::SchoolYouth), (QStringList{u"Lis I"_s, u"Łukasik O"_s, u"Zając P"_s}));
    EXPECT_EQ(tally.list(FeeCategory::FeeUnpaid), QStringList{u"Wolny M"_s});
    EXPECT_EQ(tally.list(FeeCategory::NotMembers),
              (QStringList{u"Obcy H"_s, u"Prefiks I"_s, u"Zieliński Z"_s}));
    // Full is 4: one FeeUnpaid line plus three NotMembers lines. Each other count equals the
    // length of its category list.
    EXPECT_EQ(tally.count(FeeRow::Full), 4);
    EXPECT_EQ(tally.count(FeeRow::Member), 4);
    EXPECT_EQ(tally.count(FeeRow::Reduced), 1);
    EXPECT_EQ(tally.count(FeeRow::SchoolYouth), 3);

    EXPECT_EQ(federation.position(), 3);
    EXPECT_EQ(local.position(), local.recordCount() - 1);
}

// A row with names but no identifier, and a default row, both contribute nothing to any list or
// count.
TEST_F(FinancesTallyTest, AListWithoutIdentifiersCountsNobody)
{
    const FeeTally tally =
        tallyFees(pairs({player(u"Jan"_s, u"Kowalski"_s, u""_s), PlayerRow{}}), federation, local);
    for (const QStringList &lines : tally.lists)
        EXPECT_TRUE(lines.isEmpty());
    // The counts are indexed by FeeRow in the order Full, Member, Reduced, SchoolYouth, as the
    // team test's {2, 1, 1, 1} shows.
    EXPECT_EQ(tally.counts, (std::array<int, FeeRowCount>{0, 0, 0, 0}));
}

TEST_F(FinancesTallyTest, TeamsCountThePlayersOfEveryTeam)
{
    // Six players make three teams; the last slot is a default row and counts nobody.
    const StartList list = teams({player(u""_s, u""_s, u"00011"_s), player(u""_s, u""_s, u"00020"_s),
                                  player(u""_s, u""_s, u"00030"_s), player(u""_s, u""_s, u"90001"_s),
                                  player(u""_s, u""_s, u"00021"_s), PlayerRow{}});
    // Rows of individual and pair tournaments are no players of a teams tournament.
    StartList withStrayRows = list;
    // If rows were read for a teams list, 00012 would add a second Members line, and the check
    // below would fail.
    withStrayRows.rows = {player(u""_s, u""_s, u"00012"_s)};

    const FeeTally tally = tallyFees(withStrayRows, federation, local);

    EXPECT_EQ(tally.list(FeeCategory::Members), QStringList{u"Kowalski J"_s});
    EXPECT_EQ(tally.list(FeeCategory::Reduced), QStringList{u"Nowak E"_s});
    EXPECT_EQ(tally.list(FeeCategory::SchoolYouth), QStringList{u"Zając P"_s});
    EXPECT_EQ(tally.list(FeeCategory::FeeUnpaid), QStringList{u"Wolny M"_s});
    EXPECT_EQ(tally.list(FeeCategory::NotMembers), QStringList{u"Zieliński Z"_s});
    // Full is 2: the unpaid 00030 plus the local-only 90001. Members, Reduced and SchoolYouth hold
    // one player each.
    EXPECT_EQ(tally.counts, (std::array<int, FeeRowCount>{2, 1, 1, 1}));
}

TEST_F(FinancesTallyTest, TeamEditNotYetStoredIsCountedAndMarksTheList)
{
    // Two teams; each has its second place empty.
    StartListEditor editor;
    editor.load(teams(
        {player(u""_s, u""_s, u"00011"_s), PlayerRow{}, player(u""_s, u""_s, u"00030"_s), PlayerRow{}}));
    ASSERT_EQ(editor.shownTeam(), 0);
    // The director puts a player into the second place of the team on show; the grid holds him,
    // the team-player lists do not yet.
    editor.setCurrentRow(2);
    ASSERT_EQ(editor.copyFromRegister(*federation.findById(u"00020"_s)), StartListEditor::CopyResult::Copied);
    // Clears the modified mark, so the check after the tally shows that tallyFees itself stored
    // the grid edit into the lists.
    editor.setModified(false);

    const FeeTally tally = tallyFees(editor, federation, local);

    EXPECT_EQ(tally.list(FeeCategory::Members), QStringList{u"Kowalski J"_s});
    EXPECT_EQ(tally.list(FeeCategory::Reduced), QStringList{u"Nowak E"_s});
    EXPECT_EQ(tally.list(FeeCategory::FeeUnpaid), QStringList{u"Wolny M"_s});
    // Three players are counted: the two already in the team-player lists plus 00020, which only
    // the grid held.
    EXPECT_EQ(tally.counts, (std::array<int, FeeRowCount>{1, 1, 1, 0}));
    EXPECT_TRUE(editor.isModified());
    // Index 1 is the second player of the first team, the place the grid edit filled.
    EXPECT_EQ(editor.storedStartList().teamPlayers[1][ID], u"00020"_s);
}

// Without the local register the list still names a non-member; without the federation
// register nobody can be told a member, and no sum is made up.
TEST_F(FinancesTallyTest, ClosedRegistersNeverMakeUpAWrongTally)
{
    // With the local register closed, 90001 is not found and falls to non-members under the list's
    // names. 00099 is in neither register. Sorting puts Kowalski before Lis.
    local.close();
    const FeeTally tally = tallyFees(
        pairs({player(u"Ewa"_s, u"Lis"_s, u"90001"_s), player(u"Jan"_s, u"Kowalski"_s, u"00099"_s)}),
        federation, local);
    EXPECT_EQ(tally.list(FeeCategory::NotMembers), (QStringList{u"Kowalski J"_s, u"Lis E"_s}));

    federation.close();
    // Uses try/catch rather than EXPECT_THROW so the kind of the error can be checked as well.
    try {
        (void)tallyFees(pairs({player(u"Jan"_s, u"Kowalski"_s, u"00011"_s)}), federation, local);
        ADD_FAILURE() << "a tally without the federation register";
    } catch (const wirs::DatabaseError &e) {
        EXPECT_EQ(e.kind(), wirs::DatabaseErrorKind::Closed);
    }
}

// Blanks around the text are trimmed, and a blank field reads 0. A plus sign and leading zeros are
// accepted, and so is -0. Anything negative, above IntMax, fractional, or with a letter or inner
// blank gives nullopt.
TEST(FinancesFieldTest, FieldsReadAsWholeNonNegativeNumbers)
{
    const struct {
        QString text;
        std::optional<int> expected;
    } cases[] = {
        {u""_s, 0},
        {u"   "_s, 0},
        {u"\t70 "_s, 70},
        {u"+5"_s, 5},
        {u"007"_s, 7},
        {u"-0"_s, 0},
        {u"2147483647"_s, IntMax},
        {u"-1"_s, std::nullopt},
        {u"2147483648"_s, std::nullopt},
        {u"99999999999"_s, std::nullopt},
        {u"1.5"_s, std::nullopt},
        {u"1,5"_s, std::nullopt},
        {u"1 5"_s, std::nullopt},
        {u"abc"_s, std::nullopt},
        {u"10zł"_s, std::nullopt},
        {u"+"_s, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(readFeeField(c.text), c.expected);
    }
}

// The fields are a row of four fees and a row of four counts. In "two rows": 10×7 is 70 and 5×3 is
// 15, so money is 85 and players 7+3+0+0 is 10. In "every row", players 1+2+3+4 is 10 and money
// 10+16+18+16 is 60.
TEST(FinancesReckoningTest, FeesTimesCountsAndTotals)
{
    using Amounts = std::array<std::optional<int>, FeeRowCount>;
    // All amounts empty: the result that any bad field or overflow gives, with players and money
    // both 0.
    const Amounts cleared{};
    const struct {
        const char *name;
        FeeFields fields;
        Amounts amounts;
        int players, money;
    } cases[] = {
        {"two rows",
         {{u"10"_s, u"5"_s, u""_s, u""_s}, {u"7"_s, u"3"_s, u"0"_s, u"0"_s}},
         {70, 15, 0, 0},
         10,
         85},
        {"every row",
         {{u"10"_s, u"8"_s, u"6"_s, u"4"_s}, {u"1"_s, u"2"_s, u"3"_s, u"4"_s}},
         {10, 16, 18, 16},
         10,
         60},
        {"no fees typed",
         {{u""_s, u""_s, u""_s, u""_s}, {u"4"_s, u"3"_s, u"2"_s, u"1"_s}},
         {0, 0, 0, 0},
         10,
         0},
        {"letter in the last count",
         {{u"10"_s, u"5"_s, u"4"_s, u"2"_s}, {u"7"_s, u"3"_s, u"1"_s, u"x"_s}},
         cleared,
         0,
         0},
        {"negative last fee",
         {{u"10"_s, u"5"_s, u"4"_s, u"-2"_s}, {u"7"_s, u"3"_s, u"1"_s, u"1"_s}},
         cleared,
         0,
         0},
        {"fraction in the first fee",
         {{u"2.5"_s, u""_s, u""_s, u""_s}, {u"2"_s, u""_s, u""_s, u""_s}},
         cleared,
         0,
         0},
        {"largest amount",
         {{u"2147483647"_s, u""_s, u""_s, u""_s}, {u"1"_s, u""_s, u""_s, u""_s}},
         {IntMax, 0, 0, 0},
         1,
         IntMax},
        {"amount past 32 bits",
         {{u"100000"_s, u""_s, u""_s, u""_s}, {u"30000"_s, u""_s, u""_s, u""_s}},
         cleared,
         0,
         0},
        {"money total past 32 bits",
         {{u"2000000000"_s, u"2000000000"_s, u""_s, u""_s}, {u"1"_s, u"1"_s, u""_s, u""_s}},
         cleared,
         0,
         0},
        {"players total past 32 bits",
         {{u""_s, u""_s, u""_s, u""_s}, {u"2147483647"_s, u"1"_s, u""_s, u""_s}},
         cleared,
         0,
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Overflow cases: 100000×30000 is 3,000,000,000; 2e9+2e9 is 4e9; and the player counts
        // 2147483647+1 each pass IntMax, so each clears the whole result.
        const FeeReckoning result = reckonFees(c.fields);
        EXPECT_EQ(result.amounts, c.amounts);
        EXPECT_EQ(result.players, c.players);
        EXPECT_EQ(result.money, c.money);
        // In every case the amounts are either all set or all empty, so the first amount is enough
        // to tell validity.
        EXPECT_EQ(result.isValid(), c.amounts[0].has_value());
    }
}

} // namespace
