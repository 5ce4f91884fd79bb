/*
 * Checks the player dialog's input rules and the writes into a local register. checkPlayerInput
 * trims and capitalises the texts and names the first missing field. localIdentifier formats a
 * number as five digits. initialLocalCounter scans the stored identifiers. appendPlayer and
 * correctCurrentPlayer write through a RegisterTable; on refusal they leave the table in Browse,
 * nothing on disk and a message. The last suite runs against a folder home and a server home. It
 * starts two copies of this test program, each running the disabled station test, to add players
 * at the same moment.
 */
#include "LocalPlayers.h"

#include "RegisterTable.h"
#include "SelfProcess.h"
#include "TestEnvironment.h"
#include "TestPostgres.h"

#include <QSet>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>

using namespace wirs;
using namespace wirs::test;
using namespace Qt::StringLiterals;
using startel::PlayerField;
using startel::PlayerInput;

namespace {

// The defaults fill every field the checks require, so a case changes only the fields it tests.
PlayerInput player(const QString &firstName, const QString &surname, const QString &coefficient = u"1.5"_s,
                   const QString &district = u"MA"_s, const QString &info = u"K"_s,
                   const QString &club = u"Sokół"_s)
{
    return {firstName, surname, coefficient, district, info, club};
}

// --- checks of the player dialog ---------------------------------------------------------------

struct CheckCase {
    const char *name;
    PlayerInput input;
    PlayerField failed;
    PlayerInput checked; // the input as the checks leave it
};

class CheckPlayerInputTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckPlayerInputTest, NormalisesTheTextsAndNamesTheFirstMissingField)
{
    // Copies the input because checkPlayerInput edits its argument in place, and the edited copy
    // is compared below.
    PlayerInput input = GetParam().input;
    EXPECT_EQ(startel::checkPlayerInput(input), GetParam().failed);
    const PlayerInput &expected = GetParam().checked;
    EXPECT_EQ(input.firstName, expected.firstName);
    EXPECT_EQ(input.surname, expected.surname);
    EXPECT_EQ(input.coefficient, expected.coefficient);
    EXPECT_EQ(input.district, expected.district);
    EXPECT_EQ(input.info, expected.info);
    EXPECT_EQ(input.club, expected.club);
}

// The cases show the rules. Blanks, tabs and newlines around each text are cut, and names get an
// initial capital with the rest in lower case, also after a hyphen. The fields are checked in the
// order first name, surname, coefficient, district, and the first missing one is reported. Info
// may stay empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckPlayerInputTest,
    ::testing::Values(CheckCase{"Capitalised",
                                player(u" jan "_s, u"kowalska-nowak"_s, u"1"_s, u"MA"_s, u""_s, u"  AZS  "_s),
                                PlayerField::None,
                                player(u"Jan"_s, u"Kowalska-Nowak"_s, u"1"_s, u"MA"_s, u""_s, u"AZS"_s)},
                      CheckCase{"CapitalsAndTabs", player(u"\tŁUKASZ \n"_s, u"ŻÓŁW"_s), PlayerField::None,
                                player(u"Łukasz"_s, u"Żółw"_s)},
                      CheckCase{"AllMissing", player(u"   "_s, u""_s, u""_s, u""_s, u""_s, u" "_s),
                                PlayerField::FirstName, player(u""_s, u""_s, u""_s, u""_s, u""_s, u""_s)},
                      CheckCase{"NoSurname", player(u"anna"_s, u" \t"_s, u""_s), PlayerField::Surname,
                                player(u"Anna"_s, u""_s, u""_s)},
                      CheckCase{"NoCoefficient", player(u"anna"_s, u"nowak"_s, u""_s, u""_s),
                                PlayerField::Coefficient, player(u"Anna"_s, u"Nowak"_s, u""_s, u""_s)},
                      CheckCase{"NoDistrict", player(u"anna"_s, u"nowak"_s, u"0"_s, u""_s),
                                PlayerField::District, player(u"Anna"_s, u"Nowak"_s, u"0"_s, u""_s)}),
    [](const auto &info) { return std::string(info.param.name); });

// --- identifiers ---------------------------------------------------------------------------------

TEST(LocalIdentifierTest, FiveZeroPaddedDigitsAndNothingPast99999)
{
    EXPECT_EQ(startel::localIdentifier(1), u"00001"_s);
    EXPECT_EQ(startel::localIdentifier(90001), u"90001"_s);
    EXPECT_EQ(startel::localIdentifier(99999), u"99999"_s);
    // An empty QString marks a number that does not fit in five digits, at either end of the
    // range.
    EXPECT_EQ(startel::localIdentifier(100000), QString());
    EXPECT_EQ(startel::localIdentifier(-1), QString());
}

// --- writing to a register ----------------------------------------------------------------------

class LocalPlayersTest : public ::testing::Test {
protected:
    // A new register in its own directory for each test, open in table.
    void SetUp() override
    {
        dir = env.makeDir(u"lokalna"_s);
        RegisterTable::create(dir);
        table.open(dir);
    }

    // The register as another program would find it on disk.
    QStringList storedIds() const
    {
        // A second table on the same directory shows what reached disk, and not what table holds
        // in memory.
        RegisterTable fresh;
        fresh.open(dir);
        QStringList ids;
        for (int p = 0; p < fresh.recordCount(); ++p)
            ids << fresh.textAt(p, int(Field::ID));
        return ids;
    }

    PlayerRecord storedRecord(const QString &id) const
    {
        RegisterTable fresh;
        fresh.open(dir);
        // A missing identifier gives a default record, so the field checks fail visibly rather
        // than dereference nothing.
        return fresh.findById(id).value_or(PlayerRecord());
    }

    void add(const QString &id, const PlayerInput &input)
    {
        QString error;
        // The fourth argument is the flag that, as the coefficient test shows, stores NZ for an
        // empty district.
        ASSERT_TRUE(startel::appendPlayer(table, id, input, true, &error)) << error.toStdString();
    }

    TestEnvironment env;
    QString dir;
    RegisterTable table;
};

// The counter is the largest value of the leading digits among the stored identifiers, but never
// below 90000. 00012 reads 12, so the floor holds, and 90017 beats 90003 whatever index is
// selected.
TEST_F(LocalPlayersTest, CounterIsTheLargestLocalIdentifierButAtLeast90000)
{
    EXPECT_EQ(startel::initialLocalCounter(table), 90000);
    add(u"00012"_s, player(u"Jan"_s, u"Nowak"_s));
    EXPECT_EQ(startel::initialLocalCounter(table), 90000);
    add(u"90017"_s, player(u"Jan"_s, u"Nowak"_s));
    add(u"90003"_s, player(u"Jan"_s, u"Nowak"_s));
    table.selectIndex(u"NA"_s); // whatever the order of the view
    EXPECT_EQ(startel::initialLocalCounter(table), 90017);
    // An identifier is read by its leading digits.
    add(u"9500X"_s, player(u"Jan"_s, u"Nowak"_s));
    add(u"9"_s, player(u"Jan"_s, u"Nowak"_s));
    add(u"A9999"_s, player(u"Jan"_s, u"Nowak"_s));
    EXPECT_EQ(startel::initialLocalCounter(table), 90017);
    add(u"91234"_s, player(u"Jan"_s, u"Nowak"_s));
    EXPECT_EQ(startel::initialLocalCounter(table), 91234);
    table.close();
    // A closed table gives the floor value.
    EXPECT_EQ(startel::initialLocalCounter(table), 90000);
}

TEST_F(LocalPlayersTest, AppendStoresEveryFieldOfTheInput)
{
    add(u"90001"_s, player(u"Jan"_s, u"Kowalska-Nowak"_s, u"1.5"_s, u"MA"_s, u"KM"_s, u"Sokół Kraków"_s));
    const PlayerRecord stored = storedRecord(u"90001"_s);
    EXPECT_EQ(stored[Field::IMIE], u"Jan"_s);
    EXPECT_EQ(stored[Field::NAZWISKO], u"Kowalska-Nowak"_s);
    EXPECT_EQ(stored[Field::WK], u"1.5"_s);
    EXPECT_EQ(stored[Field::OKREG], u"MA"_s);
    EXPECT_EQ(stored[Field::INFO], u"KM"_s);
    EXPECT_EQ(stored[Field::KLUB], u"Sokół Kraków"_s);
    EXPECT_EQ(stored[Field::ZNIZKA], QString());
    EXPECT_EQ(table.state(), RegisterTable::State::Browse);
}

// The cases show the rules. GER is kept as typed. An empty district becomes NZ only with the flag
// set, and ma is stored as MA. A coefficient that is not a number with a dot is stored as 0: abc,
// 1,5 and an empty one.
TEST_F(LocalPlayersTest, CoefficientAndDistrictWhenTheyAreNotUsable)
{
    const struct {
        QString coefficient;
        QString district;
        bool nzWhenEmpty;
        QString storedWk;
        QString storedDistrict;
    } cases[] = {
        {u"12"_s, u"GER"_s, true, u"12"_s, u"GER"_s}, {u"0.5"_s, u""_s, true, u"0.5"_s, u"NZ"_s},
        {u"abc"_s, u""_s, false, u"0"_s, u""_s},      {u""_s, u"ma"_s, true, u"0"_s, u"MA"_s},
        {u"1,5"_s, u"WP"_s, false, u"0"_s, u"WP"_s},
    };
    int number = 90001;
    for (const auto &c : cases) {
        // Each case takes the next identifier, 90001 to 90005, so no write collides with an
        // earlier one.
        const QString id = startel::localIdentifier(number++);
        QString error;
        PlayerInput input = player(u"Jan"_s, u"Nowak"_s, c.coefficient, c.district);
        ASSERT_TRUE(startel::appendPlayer(table, id, input, c.nzWhenEmpty, &error)) << error.toStdString();
        const PlayerRecord stored = storedRecord(id);
        EXPECT_EQ(stored[Field::WK], c.storedWk) << c.coefficient.toStdString();
        EXPECT_EQ(stored[Field::OKREG], c.storedDistrict) << c.district.toStdString();
    }
}

// A write the register refuses leaves neither a row on disk nor a record in editing, and says why.
TEST_F(LocalPlayersTest, RefusedAppendLeavesNoTrace)
{
    // The refusals are a duplicate identifier, each missing required field, and a six-character
    // identifier. The message for each is checked word for word.
    add(u"90001"_s, player(u"Jan"_s, u"Nowak"_s));
    const struct {
        QString id;
        PlayerInput input;
        QString message;
    } cases[] = {
        {u"90001"_s, player(u"Anna"_s, u"Kowalska"_s), u"Taki identyfikator już jest w bazie: 90001"_s},
        {u"90002"_s, player(u""_s, u"Kowalska"_s), u"Brak wymaganego pola: IMIE"_s},
        {u"90002"_s, player(u"Anna"_s, u""_s), u"Brak wymaganego pola: NAZWISKO"_s},
        {u""_s, player(u"Anna"_s, u"Kowalska"_s), u"Brak wymaganego pola: ID"_s},
        {u"100000"_s, player(u"Anna"_s, u"Kowalska"_s),
         u"Identyfikator 100000 nie mieści się w pięciu znakach"_s},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(startel::appendPlayer(table, c.id, c.input, true, &error)) << c.message.toStdString();
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(table.state(), RegisterTable::State::Browse);
        EXPECT_EQ(table.recordCount(), 1);
        // fieldText reads the current record, so this shows the cursor is still on the seeded row.
        EXPECT_EQ(table.fieldText(int(Field::NAZWISKO)), u"Nowak"_s);
    }
    EXPECT_EQ(storedIds(), QStringList{u"90001"_s});
    // The table is still usable: the next write goes through.
    add(u"90002"_s, player(u"Anna"_s, u"Kowalska"_s));
    EXPECT_EQ(storedIds(), (QStringList{u"90001"_s, u"90002"_s}));
}

TEST_F(LocalPlayersTest, AppendRejectedByThePostGuardIsCancelled)
{
    // The guard vetoes every post, so the append must be cancelled instead of left in editing.
    table.setPostGuard([] { return false; });
    QString error;
    EXPECT_FALSE(startel::appendPlayer(table, u"90001"_s, player(u"Jan"_s, u"Nowak"_s), true, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(table.state(), RegisterTable::State::Browse);
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_TRUE(storedIds().isEmpty());
}

TEST_F(LocalPlayersTest, AppendWhileAnotherProgramHoldsTheRegisterFailsCleanly)
{
    RegisterTable other;
    other.open(dir);
    // Another table on the same directory takes the write lock, and the short busy timeout makes
    // the blocked append give up quickly.
    other.beginBulk(); // holds the write lock
    table.setBusyTimeout(50);
    QString error;
    EXPECT_FALSE(startel::appendPlayer(table, u"90001"_s, player(u"Jan"_s, u"Nowak"_s), true, &error));
    EXPECT_TRUE(error.startsWith(u"Baza zawodników jest zajęta przez inny program"_s)) << error.toStdString();
    EXPECT_EQ(table.state(), RegisterTable::State::Browse);
    EXPECT_EQ(table.recordCount(), 0);
    // The lock is released before the disk is read, so the empty result below reflects the refused
    // append.
    other.endBulk(false);
    EXPECT_TRUE(storedIds().isEmpty());
}

TEST_F(LocalPlayersTest, AppendToAClosedRegisterIsRefused)
{
    table.close();
    QString error;
    EXPECT_FALSE(startel::appendPlayer(table, u"90001"_s, player(u"Jan"_s, u"Nowak"_s), true, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(storedIds().isEmpty());
}

// The NA index and locate put the cursor on 90001 by search, so the correction follows the cursor
// and not a position.
TEST_F(LocalPlayersTest, CorrectionChangesEverythingButTheIdentifier)
{
    add(u"90001"_s, player(u"Jan"_s, u"Nowak"_s));
    add(u"90002"_s, player(u"Ewa"_s, u"Abacka"_s));
    table.selectIndex(u"NA"_s);
    ASSERT_TRUE(table.locate(u"ID"_s, u"90001"_s));
    QString error;
    ASSERT_TRUE(startel::correctCurrentPlayer(
        table, player(u"Janusz"_s, u"Nowicki"_s, u"5"_s, u"GBR"_s, u""_s, u"Londyn"_s), true, &error))
        << error.toStdString();
    const PlayerRecord stored = storedRecord(u"90001"_s);
    EXPECT_EQ(stored[Field::IMIE], u"Janusz"_s);
    EXPECT_EQ(stored[Field::NAZWISKO], u"Nowicki"_s);
    EXPECT_EQ(stored[Field::WK], u"5"_s);
    EXPECT_EQ(stored[Field::OKREG], u"GBR"_s);
    EXPECT_EQ(stored[Field::INFO], QString());
    EXPECT_EQ(stored[Field::KLUB], u"Londyn"_s);
    EXPECT_EQ(storedIds(), (QStringList{u"90001"_s, u"90002"_s}));
    // The cursor stays on the corrected record, and the identifier is not one of the fields
    // rewritten.
    EXPECT_EQ(table.fieldText(int(Field::ID)), u"90001"_s);
}

// An empty surname is refused, and both the record in memory and the one on disk equal the
// snapshot taken before.
TEST_F(LocalPlayersTest, RefusedCorrectionLeavesTheRowAsItWas)
{
    add(u"90001"_s, player(u"Jan"_s, u"Nowak"_s));
    const PlayerRecord before = storedRecord(u"90001"_s);
    QString error;
    EXPECT_FALSE(startel::correctCurrentPlayer(table, player(u"Jan"_s, u""_s), true, &error));
    EXPECT_EQ(error, u"Brak wymaganego pola: NAZWISKO"_s);
    EXPECT_EQ(table.state(), RegisterTable::State::Browse);
    EXPECT_EQ(table.currentRecord(), before);
    EXPECT_EQ(storedRecord(u"90001"_s), before);
}

// An empty register has no current record, so there is nothing to correct, and nothing is written.
TEST_F(LocalPlayersTest, CorrectionOfAnEmptyRegisterWritesNothing)
{
    QString error;
    EXPECT_FALSE(startel::correctCurrentPlayer(table, player(u"Jan"_s, u"Nowak"_s), true, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(table.state(), RegisterTable::State::Browse);
    EXPECT_TRUE(storedIds().isEmpty());
}

} // namespace

// --- new local players from several programs at once -------------------------------------------

namespace {

// Environment variables pass the register location and "count:surname" to the station processes.
constexpr char StationLocationVariable[] = "WIRS_TEST_STARTEL_STATION_LOCATION";
constexpr char StationPlayersVariable[] = "WIRS_TEST_STARTEL_STATION_PLAYERS";

// A second Startel, started by the tests below: adds new local players, named by the surname
// and a number, as the player dialog does, the event loop turning between them.
TEST(StartelStation, DISABLED_AddsNewLocalPlayers)
{
    // The DISABLED_ prefix keeps this test out of ordinary runs, and this check also skips it if
    // it is run by hand without the variables.
    const QString location = qEnvironmentVariable(StationLocationVariable);
    const QStringList players = qEnvironmentVariable(StationPlayersVariable).split(u':');
    if (location.isEmpty() || players.size() != 2)
        GTEST_SKIP() << "runs only as a station started by the tests";
    RegisterTable local;
    local.open(location);
    // The counter is read once and passed by reference, so each append continues from the value
    // the previous one left.
    int counter = startel::initialLocalCounter(local);
    for (int i = 0; i < players[0].toInt(); ++i) {
        QString error;
        ASSERT_TRUE(startel::appendNewLocalPlayer(
            local, counter, player(u"Jan"_s, u"%1 %2"_s.arg(players[1]).arg(i)), nullptr, &error))
            << "player " << i << ": " << error.toStdString();
        QCoreApplication::processEvents();
    }
    std::printf("done\n");
}

class NewLocalPlayers : public ::testing::TestWithParam<Home> {
protected:
    // registerHome prepares a folder or server location and may skip the test; the early return
    // then avoids touching a location that was never set.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(registerHome(GetParam(), env.makeDir(u"lokalna"_s), database, location));
        if (IsSkipped())
            return;
        RegisterTable::create(location);
        table.open(location);
    }

    TestEnvironment env;
    // Kept as a member, so a server-side database lives as long as the test that uses it.
    std::optional<ThrowawayDatabase> database;
    QString location;
    RegisterTable table;
};

// Another program took the identifiers this one's counter would give: the player goes in under
// the next free one, without a word.
TEST_P(NewLocalPlayers, TakeTheNextFreeIdentifierWhenAnotherProgramTookTheCountersOwn)
{
    // Both counters start at 90000. The other table appends 90001 and 90002, so this table's next
    // number, 90001, is taken, and the append moves on to 90003, which the counter also keeps.
    int counter = startel::initialLocalCounter(table);
    RegisterTable other;
    other.open(location);
    int otherCounter = startel::initialLocalCounter(other);
    QString error;
    for (const QString &surname : {u"Pierwszy"_s, u"Drugi"_s})
        ASSERT_TRUE(
            startel::appendNewLocalPlayer(other, otherCounter, player(u"Jan"_s, surname), nullptr, &error));

    QString id;
    ASSERT_TRUE(startel::appendNewLocalPlayer(table, counter, player(u"Ewa"_s, u"Trzecia"_s), &id, &error))
        << error.toStdString();
    EXPECT_EQ(id, u"90003"_s);
    EXPECT_EQ(counter, 90003);
    EXPECT_EQ(table.findById(u"90002"_s).value_or(PlayerRecord{})[Field::NAZWISKO], u"Drugi"_s)
        << "what the other program added is read in";
}

// Two programs adding a thousand players each at the same moment: none is lost or refused, and
// no two share an identifier.
TEST_P(NewLocalPlayers, TwoProgramsAddingAThousandEachAtOnceLoseNone)
{
    // Each station adds 1000 players, so exactly 2000 records must be found afterwards.
    constexpr int Each = 1000;
    QProcess first;
    QProcess second;
    // Each child runs only the station test, with the shared location and its own "1000:surname"
    // pair.
    for (auto [station, surname] : {std::pair{&first, u"Pierwszy"_s}, std::pair{&second, u"Drugi"_s}})
        startSelf(*station, u"StartelStation.*"_s,
                  {{QString::fromLatin1(StationLocationVariable), location},
                   {QString::fromLatin1(StationPlayersVariable), u"%1:%2"_s.arg(Each).arg(surname)}});
    expectChildDone(first);
    expectChildDone(second);

    // Re-reads the register, so the records the children wrote are counted.
    table.refresh();
    ASSERT_EQ(table.recordCount(), 2 * Each);
    QSet<QString> surnames;
    for (int p = 0; p < table.recordCount(); ++p)
        surnames.insert(table.textAt(p, int(Field::NAZWISKO)));
    for (int i = 0; i < Each; ++i) {
        EXPECT_TRUE(surnames.contains(u"Pierwszy %1"_s.arg(i))) << i;
        EXPECT_TRUE(surnames.contains(u"Drugi %1"_s.arg(i))) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Homes, NewLocalPlayers, ::testing::Values(Home::Folder, Home::Server), homeName);

} // namespace
