#include "RecordRules.h"
#include "RegisterTable.h"
#include "SharedSettings.h"
#include "TestEnvironment.h"
#include "TestPostgres.h"

#include <gtest/gtest.h>
#include <optional>

using namespace regista;
using namespace wirs;
using namespace wirs::test;
using namespace Qt::StringLiterals;

namespace {

enum class Home { Folder, Server };

// Two stations with Regista's rules on one register, in a folder or on a server.
class SharedIdentifiers : public ::testing::TestWithParam<Home> {
protected:
    void SetUp() override
    {
        if (GetParam() == Home::Server) {
            WIRS_SKIP_WITHOUT_TEST_POSTGRES();
            database.emplace();
            ASSERT_TRUE(database->created()) << database->error().toStdString();
            location = database->uri();
        } else {
            location = env.makeDir(u"reg"_s);
        }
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

INSTANTIATE_TEST_SUITE_P(Homes, SharedIdentifiers, ::testing::Values(Home::Folder, Home::Server),
                         [](const auto &info) { return info.param == Home::Folder ? "Folder" : "Server"; });

} // namespace
