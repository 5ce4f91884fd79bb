#include "RecordRules.h"
#include "RegisterTable.h"
#include "RegisterTestSupport.h"
#include "SelfProcess.h"
#include "SharedSettings.h"
#include "TestEnvironment.h"
#include "TestPostgres.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>

using namespace regista;
using namespace wirs;
using namespace wirs::test;
using namespace Qt::StringLiterals;

namespace {

// Two stations with Regista's rules on one register, in a folder or on a server.
class SharedIdentifiers : public ::testing::TestWithParam<Home> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(registerHome(GetParam(), env.makeDir(u"reg"_s), database, location));
        if (IsSkipped())
            return;
        RegisterTable::create(location);
        for (Station &s : stations) {
            s.table.open(location);
            s.rules.emplace(readRegistaLists(SharedSettings(), registaModeFromArguments({})));
            s.rules->seedCounter(s.table);
            s.rules->attach(s.table, nullptr, [&s] { ++s.duplicates; });
        }
    }

    struct Station {
        RegisterTable table;
        std::optional<RecordRules> rules;
        int duplicates = 0;
    };

    // Starts a new player as "&Utwórz nowy" does: the identifier is the counter's.
    static void startNewPlayer(Station &s, const QString &surname)
    {
        s.table.append();
        s.table.setFieldText(int(Field::IMIE), u"Jan"_s);
        s.table.setFieldText(int(Field::NAZWISKO), surname);
        s.table.setFieldText(int(Field::WK), u"0"_s);
        s.table.setFieldText(int(Field::OKREG), u"MA"_s);
    }

    TestEnvironment env;
    std::optional<ThrowawayDatabase> database;
    QString location;
    Station stations[2];
};

// Both stations hand out the same next identifier; the one that stores second gets the next
// free one without a word, and neither player is lost.
TEST_P(SharedIdentifiers, TwoStationsAddingAtOnceBothSucceedUnderDifferentIdentifiers)
{
    Station &a = stations[0];
    Station &b = stations[1];
    startNewPlayer(a, u"Pierwszy"_s);
    startNewPlayer(b, u"Drugi"_s);
    EXPECT_EQ(a.table.fieldText(int(Field::ID)), b.table.fieldText(int(Field::ID)));
    ASSERT_TRUE(a.table.post());
    ASSERT_TRUE(b.table.post());
    EXPECT_EQ(a.duplicates + b.duplicates, 0);
    EXPECT_EQ(a.table.fieldText(int(Field::ID)), u"90001"_s);
    EXPECT_EQ(b.table.fieldText(int(Field::ID)), u"90002"_s);

    // The next new player of the second station follows its own.
    startNewPlayer(b, u"Trzeci"_s);
    ASSERT_TRUE(b.table.post());
    EXPECT_EQ(b.table.fieldText(int(Field::ID)), u"90003"_s);

    RegisterTable check;
    check.open(location);
    EXPECT_EQ(check.recordCount(), 3);
    EXPECT_EQ(check.findById(u"90002"_s).value_or(PlayerRecord{})[Field::NAZWISKO], u"Drugi"_s);
}

// An identifier the director typed is his: a taken one is refused as ever.
TEST_P(SharedIdentifiers, ATypedIdentifierThatIsTakenIsStillRefused)
{
    Station &a = stations[0];
    Station &b = stations[1];
    startNewPlayer(a, u"Pierwszy"_s);
    a.table.setFieldText(int(Field::ID), u"12345"_s);
    ASSERT_TRUE(a.table.post());
    startNewPlayer(b, u"Drugi"_s);
    b.table.setFieldText(int(Field::ID), u"12345"_s);
    EXPECT_FALSE(b.table.post());
    EXPECT_EQ(b.duplicates, 1);
    EXPECT_EQ(b.table.state(), RegisterTable::State::Insert);
}

// The station a test below starts as a process of its own: this executable, filtered to this
// test, with the register and the task in its environment. A normal run of the suite skips it.
constexpr char StationLocationVariable[] = "WIRS_TEST_STATION_LOCATION";
constexpr char StationTaskVariable[] = "WIRS_TEST_STATION_TASK";

TEST(StationProcess, DISABLED_RunsItsTask)
{
    const QString location = qEnvironmentVariable(StationLocationVariable);
    const QStringList task = qEnvironmentVariable(StationTaskVariable).split(u':');
    if (location.isEmpty() || task.size() != 3)
        GTEST_SKIP() << "runs only as a station started by the tests";
    RegisterTable table;
    table.open(location);
    if (task[0] == u"add") {
        // "add:COUNT:SURNAME": new players as "&Utwórz nowy" adds them, the counter giving
        // the identifiers, with the event loop turning between posts as a window's does.
        RecordRules rules(readRegistaLists(SharedSettings(), registaModeFromArguments({})));
        rules.seedCounter(table);
        int duplicates = 0;
        rules.attach(
            table, [](Field field) { ADD_FAILURE() << "rule failed on field " << int(field); },
            [&] { ++duplicates; });
        const int count = task[1].toInt();
        for (int i = 0; i < count; ++i) {
            table.append();
            table.setFieldText(int(Field::IMIE), u"Jan"_s);
            table.setFieldText(int(Field::NAZWISKO), u"%1 %2"_s.arg(task[2]).arg(i));
            table.setFieldText(int(Field::WK), u"0"_s);
            table.setFieldText(int(Field::OKREG), u"MA"_s);
            ASSERT_TRUE(table.post()) << "player " << i;
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(duplicates, 0);
    } else if (task[0] == u"edit") {
        // "edit:ID:CLUB": one player's club changed and stored.
        ASSERT_TRUE(table.locate(u"ID"_s, task[1]));
        table.edit();
        table.setFieldText(int(Field::KLUB), task[2]);
        ASSERT_TRUE(table.post());
    }
    std::printf("done\n");
}

class Stations : public SharedIdentifiers {
protected:
    void start(QProcess &station, const QString &task)
    {
        startSelf(station, u"StationProcess.*"_s,
                  {{QString::fromLatin1(StationLocationVariable), location},
                   {QString::fromLatin1(StationTaskVariable), task}});
    }
};

// Two programs adding a thousand new players each at the same time: every player is stored,
// each under an identifier of his own, and neither program meets a refusal.
TEST_P(Stations, TwoProgramsAddingAThousandPlayersEachLoseNoneAndShareNoIdentifier)
{
    constexpr int Each = 1000;
    QProcess first;
    QProcess second;
    start(first, u"add:%1:Pierwszy"_s.arg(Each));
    start(second, u"add:%1:Drugi"_s.arg(Each));
    expectChildDone(first);
    expectChildDone(second);

    RegisterTable check;
    check.open(location);
    ASSERT_EQ(check.recordCount(), 2 * Each);
    QSet<QString> ids;
    QSet<QString> surnames;
    for (int i = 0; i < check.recordCount(); ++i) {
        const PlayerRecord player = check.recordAt(i);
        ids.insert(player[Field::ID]);
        surnames.insert(player[Field::NAZWISKO]);
        EXPECT_GE(player[Field::ID].toInt(), 90001) << "a local identifier from the counter";
    }
    EXPECT_EQ(ids.size(), 2 * Each);
    for (int i = 0; i < Each; ++i) {
        EXPECT_TRUE(surnames.contains(u"Pierwszy %1"_s.arg(i))) << i;
        EXPECT_TRUE(surnames.contains(u"Drugi %1"_s.arg(i))) << i;
    }
}

class ServerStations : public Stations {};

// Another program's change reaches this one's open view by itself; and a player that both
// change is stored by the first, while the second is refused and shown the first one's change.
TEST_P(ServerStations, AnotherProgramsChangeIsHeardAndTheSecondOfTwoEditsIsRefused)
{
    RegisterTable &table = stations[0].table;
    startNewPlayer(stations[0], u"Nowak"_s);
    ASSERT_TRUE(table.post());
    const QString id = table.fieldText(int(Field::ID));

    QProcess other;
    start(other, u"edit:%1:AZS"_s.arg(id));
    expectChildDone(other);
    QElapsedTimer waited;
    waited.start();
    while (table.fieldText(int(Field::KLUB)) != u"AZS" && waited.elapsed() < 5000)
        viewResetWithin(table, 5000 - int(waited.elapsed()));
    EXPECT_EQ(table.fieldText(int(Field::KLUB)), u"AZS"_s) << "the other program's change was not heard";
    EXPECT_EQ(table.fieldText(int(Field::ID)), id);

    table.edit();
    table.setFieldText(int(Field::NAZWISKO), u"Kowalski"_s);
    QProcess second;
    start(second, u"edit:%1:Polonia"_s.arg(id));
    expectChildDone(second);
    try {
        table.post();
        ADD_FAILURE() << "the second edit overwrote the first";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.kind(), DatabaseErrorKind::ChangedElsewhere);
    }
    EXPECT_EQ(table.fieldText(int(Field::KLUB)), u"Polonia"_s);
    EXPECT_EQ(table.fieldText(int(Field::NAZWISKO)), u"Nowak"_s);

    RegisterTable check;
    check.open(location);
    const PlayerRecord stored = check.findById(id).value_or(PlayerRecord{});
    EXPECT_EQ(stored[Field::KLUB], u"Polonia"_s);
    EXPECT_EQ(stored[Field::NAZWISKO], u"Nowak"_s);
}

INSTANTIATE_TEST_SUITE_P(Homes, Stations, ::testing::Values(Home::Folder, Home::Server), homeName);
INSTANTIATE_TEST_SUITE_P(Homes, ServerStations, ::testing::Values(Home::Server),
                         [](const auto &) { return "Server"; });

INSTANTIATE_TEST_SUITE_P(Homes, SharedIdentifiers, ::testing::Values(Home::Folder, Home::Server), homeName);

} // namespace
