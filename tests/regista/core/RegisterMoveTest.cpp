#include "RegisterMove.h"
#include "GeneratedRegister.h"
#include "RegisterTestSupport.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using regista::RegisterMove;
using wirs::test::RawDatabase;
using wirs::test::TestEnvironment;

namespace {

// A server that cannot be reached (nothing listens on port 1), named with a password that no
// message may repeat.
const QString Unreachable = u"postgresql://jan:tajne-haslo@127.0.0.1:1/zoza"_s;

class RegisterMoveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        players = wirs::test::generatedPlayers(20);
        ASSERT_NO_FATAL_FAILURE(wirs::test::writeRegister(source, players));
        ASSERT_NO_FATAL_FAILURE(wirs::test::writeRegister(target, {}));
    }

    static int storedCount(const QString &folder)
    {
        return RawDatabase(wirs::test::registerFile(folder))
            .query(u"SELECT COUNT(*) FROM BAZAI"_s)
            .value(0)
            .value(0)
            .toInt();
    }

    TestEnvironment env;
    QString source = env.filePath(u"ZRODLO"_s);
    QString target = env.filePath(u"CEL"_s);
    std::vector<wirs::PlayerRecord> players;
};

// Each progress report comes once its batch is committed: the target then holds exactly that many.
TEST_F(RegisterMoveTest, CopiesInBatchesAndReportsEachCommit)
{
    RegisterMove move(source, target);
    move.setBatchSize(7);
    std::vector<std::pair<int, int>> heard;
    std::vector<int> stored;
    const RegisterMove::Result result = move.run([&](int copied, int total) {
        heard.emplace_back(copied, total);
        stored.push_back(storedCount(target));
    });
    EXPECT_EQ(result.outcome, RegisterMove::Outcome::Moved) << result.message.toStdString();
    EXPECT_EQ(result.copied, 20);
    EXPECT_EQ(result.total, 20);
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{7, 20}, {14, 20}, {20, 20}}));
    EXPECT_EQ(stored, (std::vector<int>{7, 14, 20}));
    EXPECT_EQ(wirs::test::registerLines(target), wirs::test::recordLines(players));
    EXPECT_EQ(wirs::test::registerLines(source), wirs::test::recordLines(players));
}

// What the target cannot take, or takes otherwise than the source holds it, is never reported as
// moved: a refused record stops the move after the batches before it, and the check reads the
// target afresh and names the player that differs.
TEST_F(RegisterMoveTest, AFaultStopsOrFailsTheMoveAndSaysWhere)
{
    const struct {
        const char *what;
        QString sql;
        RegisterMove::Outcome outcome;
        int copied;
        QStringList said;
    } cases[] = {
        {"an empty first name in the third batch",
         u"UPDATE BAZAI SET IMIE = '' WHERE ID = '10016'"_s,
         RegisterMove::Outcome::Stopped,
         14,
         {u"10016"_s, u"IMIE"_s}},
        {"a surname longer than its field",
         u"UPDATE BAZAI SET NAZWISKO = 'Konstantynopolitańczykowianeczka' WHERE ID = '10005'"_s,
         RegisterMove::Outcome::CheckFailed,
         20,
         {u"10005"_s, u"NAZWISKO"_s, u"Konstantynopolitańczykowianeczka"_s}},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString from = env.filePath(u"ZRODLO%1"_s.arg(++n));
        const QString to = env.filePath(u"CEL%1"_s.arg(n));
        ASSERT_NO_FATAL_FAILURE(wirs::test::writeRegister(from, players));
        ASSERT_NO_FATAL_FAILURE(wirs::test::writeRegister(to, {}));
        {
            // Behind the engine's back, as another SQLite tool could.
            RawDatabase raw(wirs::test::registerFile(from));
            ASSERT_TRUE(raw.exec(c.sql)) << raw.error().toStdString();
        }

        RegisterMove move(from, to);
        move.setBatchSize(7);
        const RegisterMove::Result result = move.run();
        EXPECT_EQ(result.outcome, c.outcome) << result.message.toStdString();
        EXPECT_EQ(result.copied, c.copied);
        EXPECT_EQ(result.total, 20);
        EXPECT_EQ(storedCount(to), c.copied) << "what was committed stays, and nothing else";
        for (const QString &text : c.said)
            EXPECT_TRUE(result.message.contains(text)) << result.message.toStdString();
    }
}

TEST_F(RegisterMoveTest, ATargetHoldingPlayersIsLeftAsItWas)
{
    wirs::PlayerRecord stranger;
    stranger[wirs::Field::ID] = u"99999"_s;
    stranger[wirs::Field::IMIE] = u"Obcy"_s;
    stranger[wirs::Field::NAZWISKO] = u"Gracz"_s;
    stranger[wirs::Field::WK] = u"2"_s;
    const QString occupied = env.filePath(u"ZAJETY"_s);
    ASSERT_NO_FATAL_FAILURE(wirs::test::writeRegister(occupied, {stranger}));

    int reports = 0;
    const RegisterMove::Result result = RegisterMove(source, occupied).run([&](int, int) { ++reports; });
    EXPECT_EQ(result.outcome, RegisterMove::Outcome::Refused);
    EXPECT_EQ(result.copied, 0);
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(result.message.contains(occupied)) << result.message.toStdString();
    EXPECT_EQ(wirs::test::registerLines(occupied), wirs::test::recordLines({stranger}));
}

// What is wrong with the two locations is said before a record is read or a target set up; a
// server is named without its password.
TEST_F(RegisterMoveTest, ProblemsWithTheLocationsAreToldFirst)
{
    const QString empty = env.makeDir(u"PUSTY"_s);
    const QString older = env.filePath(u"STARA"_s);
    ASSERT_NO_FATAL_FAILURE(wirs::test::writeRegister(older, {}));
    ASSERT_TRUE(QFile::remove(QDir(older).filePath(u"WERSJA.TXT"_s)));
    const QString link = env.filePath(u"LINK"_s);
    ASSERT_TRUE(QFile::link(source, link));

    const struct {
        const char *what;
        QString source;
        QString target;
        QString said; // empty: no problem
    } cases[] = {
        {"two folders", source, target, {}},
        {"one folder", source, source, u"ta sama baza"_s},
        {"one folder spelled otherwise", source, source + u"/."_s, u"ta sama baza"_s},
        {"one folder through a link", source, link, u"ta sama baza"_s},
        {"one server table", Unreachable, Unreachable, u"ta sama baza"_s},
        {"one server table, named with its default", Unreachable, Unreachable + u"?register=bazai"_s,
         u"ta sama baza"_s},
        {"a folder without a register", empty, target, u"nie ma bazy"_s},
        {"a missing folder", env.filePath(u"BRAK"_s), target, u"nie ma bazy"_s},
        {"a register of an older layout", older, target, u"dawny układ"_s},
        {"a server that cannot be reached", Unreachable, target, u"127.0.0.1:1"_s},
        {"a table name the engine refuses", source,
         u"postgresql://jan:tajne-haslo@serwer/zoza?register=a;b"_s, u"Baza docelowa"_s},
        // libpq quotes what it cannot read of an address, here the password.
        {"a password libpq cannot read", source, u"postgresql://jan:tajne%zz@serwer/zoza"_s,
         u"Baza docelowa"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString problem = RegisterMove(c.source, c.target).problem();
        if (c.said.isEmpty())
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        else
            EXPECT_TRUE(problem.contains(c.said)) << problem.toStdString();
        EXPECT_FALSE(problem.contains(u"tajne"_s)) << problem.toStdString();
    }
    EXPECT_EQ(wirs::registerLocationName(Unreachable),
              u"serwer PostgreSQL jan@127.0.0.1:1, baza zoza, tabela bazai"_s);
}

} // namespace
