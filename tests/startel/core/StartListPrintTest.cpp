/*
 * Checks startListPrintGrid, which turns a StartList into printable rows, and
 * startListJustifications, which gives the alignment of each column. The fixture creates a
 * register table in a fresh folder and adds two player records. The last two values of each record
 * come back as the reduced and paid cells of any row that carries that ID. IDs that are not in the
 * register get empty cells. Every grid starts with Title; pairs and individual lists then give one
 * line per row, while teams give a team line followed only by the slots that have a first name.
 */
#include "StartListPrint.h"

#include "RegisterTable.h"
#include "RegisterTestSupport.h"
#include "TestEnvironment.h"
#include "TestPrinting.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace startel;
using wirs::Justification;
using wirs::RegisterTable;

namespace {

// Heading row of every grid: the eight PlayerRow fields, then the three cells the print adds.
const QStringList Title = {u"NR"_s,   u"Imię"_s, u"Nazwisko"_s, u"WK"_s,      u"Okr"_s, u"Info"_s,
                           u"Klub"_s, u"ID"_s,   u"Zniżka"_s,   u"Składka"_s, u"B"_s};

// Fixes WK, district and club so the tests vary only number, names and ID; the info field stays
// empty.
PlayerRow player(const QString &nr, const QString &first, const QString &surname, const QString &id)
{
    return {nr, first, surname, u"2.5"_s, u"DS"_s, QString(), u"AZS"_s, id};
}

// Expected grid line: the row's eight fields, then reduced, paid and code cells in Title order.
QStringList cells(const PlayerRow &row, const QString &reduced, const QString &paid, const QString &codes)
{
    return QStringList(row.begin(), row.end()) << reduced << paid << codes;
}

class StartListPrintTest : public ::testing::Test {
protected:
    // Each test gets a new register with one record for each known ID below. Their last two values
    // are what the grids show as reduced and paid: T and T for 01234, empty and N for 05678.
    void SetUp() override
    {
        const QString dir = env.makeDir(u"zoza"_s);
        RegisterTable::create(dir);
        federation.open(dir);
        wirs::test::addRecord(
            federation, {u"01234"_s, u"Łucja"_s, u"Żółkiewska"_s, u"4"_s, u"DS"_s, {}, {}, u"T"_s, u"T"_s});
        wirs::test::addRecord(federation,
                              {u"05678"_s, u"Jan"_s, u"Kowal"_s, u"1"_s, u"MA"_s, {}, {}, {}, u"N"_s});
    }

    wirs::test::TestEnvironment env;
    RegisterTable federation;
};

TEST_F(StartListPrintTest, PairsGetFeeMarksAndKeepEachPairTogether)
{
    StartList list;
    list.tournamentPath = u"T.LU2"_s;
    list.kind = TournamentKind::Pairs;
    // Two rows per entry, so the four rows form the pairs a+b and c+d.
    list.rowsPerEntry = 2;
    list.entries = {u"1"_s, u"2"_s};
    const PlayerRow a = player(u"1"_s, u"Łucja"_s, u"Żółkiewska"_s, u"01234"_s);
    const PlayerRow b = player({}, u"Jan"_s, u"Kowal"_s, u"05678"_s);
    // A local player and an empty row get no marks.
    const PlayerRow c = player(u"2"_s, u"Ewa"_s, u"Nowa"_s, u"90001"_s);
    const PlayerRow d = PlayerRow{};
    list.rows = {a, b, c, d};
    federation.last(); // the lookup must not move the register's current record
    const QString current = federation.fieldText(int(wirs::Field::ID));

    const wirs::PrintGrid grid = startListPrintGrid(list, federation);

    // The code cell J appears on the first row of each pair (a and c), whether or not the player
    // is in the register, and never on a second row.
    const wirs::PrintGrid expected = {Title, cells(a, u"T"_s, u"T"_s, u"J"_s), cells(b, {}, u"N"_s, {}),
                                      cells(c, {}, {}, u"J"_s), cells(d, {}, {}, {})};
    EXPECT_EQ(grid, expected);
    EXPECT_EQ(federation.fieldText(int(wirs::Field::ID)), current);
}

TEST_F(StartListPrintTest, IndividualRowsHaveNoKeepTogether)
{
    StartList list;
    list.tournamentPath = u"T.LU1"_s;
    list.kind = TournamentKind::Individual;
    list.entries = {u"1"_s, u"2"_s};
    const PlayerRow a = player(u"1"_s, u"Jan"_s, u"Kowal"_s, u"05678"_s);
    const PlayerRow b = player(u"2"_s, u"Łucja"_s, u"Żółkiewska"_s, u"01234"_s);
    list.rows = {a, b};
    // Fee cells are looked up as in pairs, but no row of an individual list gets a code cell.
    const wirs::PrintGrid expected = {Title, cells(a, {}, u"N"_s, {}), cells(b, u"T"_s, u"T"_s, {})};
    EXPECT_EQ(startListPrintGrid(list, federation), expected);
}

TEST_F(StartListPrintTest, TeamsPrintATeamLineAndThePlayersWithAFirstName)
{
    StartList list;
    list.tournamentPath = u"T.LU3"_s;
    list.kind = TournamentKind::Teams;
    list.rowsPerEntry = 3;
    list.entries = {u"5"_s, u"8"_s};
    list.teamNames = {u"Orły"_s, u"Puste"_s};
    const PlayerRow a = player({}, u"Łucja"_s, u"Żółkiewska"_s, u"01234"_s);
    // A first name made only of blanks counts as none, so this player is never printed.
    const PlayerRow blank = player({}, u"  "_s, u"Bezimienny"_s, u"05678"_s);
    const PlayerRow c = player({}, u"Ewa"_s, u"Nowa"_s, u"90001"_s);
    // Six slots for two teams of three: team 5 holds a, blank and c, team 8 only unnamed or empty
    // slots.
    list.teamPlayers = {a, blank, c, PlayerRow{}, blank, PlayerRow{}};

    const wirs::PrintGrid grid = startListPrintGrid(list, federation);

    // A team line fills only number, name and last cell. The last cell ends in 2 for team 5, which
    // prints two players, and in 0 for team 8, which prints none.
    QStringList team5(11);
    team5[0] = u"5"_s;
    team5[1] = u"Orły"_s;
    team5[10] = u"EBTJ2"_s;
    QStringList team8(11);
    team8[0] = u"8"_s;
    team8[1] = u"Puste"_s;
    team8[10] = u"EBTJ0"_s;
    const wirs::PrintGrid expected = {Title, team5, cells(a, u"T"_s, u"T"_s, {}), cells(c, {}, {}, {}),
                                      team8};
    EXPECT_EQ(grid, expected);
}

TEST(StartListJustificationsTest, ClubColumnOnlyWhenAsked)
{
    using J = Justification;
    // Ten alignments against eleven Title columns; only the Klub entry depends on the flag and
    // becomes NoPrint when clubs are left out.
    const wirs::Justifications withClub = {J::Right, J::Left, J::Left,   J::Right,  J::Left,
                                           J::Left,  J::Left, J::Center, J::Center, J::Center};
    EXPECT_EQ(startListJustifications(true), withClub);
    wirs::Justifications withoutClub = withClub;
    withoutClub[Klub] = J::NoPrint;
    EXPECT_EQ(startListJustifications(false), withoutClub);
}

} // namespace
