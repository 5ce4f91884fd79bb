#include "PostgresRegisterDatabase.h"
#include "ReadOnlyFolder.h"
#include "RegisterTable.h"
#include "RegisterTestSupport.h"
#include "TestEnvironment.h"
#include "TestPostgres.h"
#include "core/GeneratedRegister.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

using namespace Qt::StringLiterals;
using wirs::test::Home;
using wirs::test::homeName;
using wirs::test::RawDatabase;
using wirs::test::registerHome;
using wirs::test::TestEnvironment;
using wirs::test::ThrowawayDatabase;

namespace {

// A server that cannot be reached (nothing listens on port 1), named with a password that no
// message may repeat.
const QString Unreachable = u"postgresql://jan:tajne-haslo@127.0.0.1:1/zoza"_s;

struct ToolRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

enum class Rights { Own, OrdinaryUser };

ToolRun runTool(const QStringList &arguments, Rights rights = Rights::Own)
{
    QProcess process;
    if (rights == Rights::OrdinaryUser) {
        // Root writes wherever it likes: the tool runs with an ordinary user's rights, as a
        // director's station does.
        process.setChildProcessModifier([] {
            if (::geteuid() == 0) {
                (void)::setgid(65534);
                (void)::setuid(65534);
            }
        });
    }
    process.start(QStringLiteral(WIRS_BINARY_DIR "/bin/regista-import"), arguments);
    EXPECT_TRUE(process.waitForFinished(120000)) << process.errorString().toStdString();
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

std::string said(const ToolRun &run)
{
    return (run.output + u"\n--- stderr ---\n"_s + run.errors).toStdString();
}

QString withTable(const QString &uri, const QString &table)
{
    return uri + (uri.contains(u'?') ? u'&' : u'?') + u"register="_s + table;
}

wirs::PlayerRecord stranger()
{
    wirs::PlayerRecord p;
    p[wirs::Field::ID] = u"99999"_s;
    p[wirs::Field::IMIE] = u"Obcy"_s;
    p[wirs::Field::NAZWISKO] = u"Gracz"_s;
    p[wirs::Field::WK] = u"2"_s;
    return p;
}

// ---- The move to either home ---------------------------------------------------------------

// A folder register of a few hundred players, and a target in the home under test that does not
// exist yet: a missing folder, or a server database without the register's table.
class RegisterMoveToolTest : public ::testing::TestWithParam<Home> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(registerHome(GetParam(), env.filePath(u"CEL"_s), database, target));
        if (IsSkipped())
            return;
        players = wirs::test::generatedPlayers(300);
        ASSERT_NO_FATAL_FAILURE(wirs::test::writeRegister(source, players));
    }

    QString targetName() const
    {
        if (GetParam() == Home::Folder)
            return QDir::toNativeSeparators(target);
        const std::optional<wirs::ServerLocation> location = wirs::parseServerLocation(target);
        return location ? location->displayName : QString();
    }

    TestEnvironment env;
    QString source = env.filePath(u"ZOZA"_s);
    QString target;
    std::optional<ThrowawayDatabase> database;
    std::vector<wirs::PlayerRecord> players;
};

TEST_P(RegisterMoveToolTest, EveryPlayerArrivesAsHeWas)
{
    const ToolRun run = runTool({u"--register"_s, target, u"--from-register"_s, source});
    ASSERT_EQ(run.exitCode, 0) << said(run);
    EXPECT_TRUE(run.output.contains(u"Przeniesiono 300 z 300 zawodników\n"_s)) << said(run);
    EXPECT_TRUE(run.output.contains(
        u"Przeniesiono 300 zawodników z %1 do %2.\n"_s.arg(QDir::toNativeSeparators(source), targetName())))
        << said(run);
    EXPECT_EQ(wirs::test::registerLines(target), wirs::test::recordLines(players));
    EXPECT_EQ(wirs::test::registerLines(source), wirs::test::recordLines(players))
        << "the source is only read";
    if (database) {
        EXPECT_EQ(database->scalar(u"SELECT count(*) FROM bazai"_s), u"300"_s);
    }
}

// The copy must not mix two registers: a target that holds anybody gets nobody.
TEST_P(RegisterMoveToolTest, ATargetHoldingAPlayerIsLeftAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(wirs::test::writeRegister(target, {stranger()}));
    const ToolRun run = runTool({u"--register"_s, target, u"--from-register"_s, source});
    EXPECT_EQ(run.exitCode, 2) << said(run);
    EXPECT_TRUE(run.errors.contains(targetName())) << said(run);
    EXPECT_TRUE(run.errors.contains(u"zawiera już zawodników"_s)) << said(run);
    EXPECT_FALSE(run.output.contains(u"Przeniesiono"_s)) << said(run);
    EXPECT_EQ(wirs::test::registerLines(target), wirs::test::recordLines({stranger()}));
}

// A register that cannot be written is refused as an import refuses it: before anything is read.
TEST_P(RegisterMoveToolTest, AReadOnlyTargetIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(wirs::test::writeRegister(target, {}));
    ToolRun run;
    if (GetParam() == Home::Folder) {
        const wirs::test::ReadOnlyFolder readOnly(env.path(), target);
        run = runTool({u"--register"_s, target, u"--from-register"_s, source}, Rights::OrdinaryUser);
    } else {
        const QString role = u"czytelnik_"_s + database->name();
        ASSERT_TRUE(database->exec(u"CREATE ROLE %1 LOGIN; GRANT SELECT ON bazai TO %1"_s.arg(role)));
        QString reader = target;
        reader.replace(QRegularExpression(u"^postgres(ql)?://[^@/]*@"_s), u"postgresql://%1@"_s.arg(role));
        run = runTool({u"--register"_s, reader, u"--from-register"_s, source});
        EXPECT_TRUE(database->exec(u"DROP OWNED BY %1; DROP ROLE %1"_s.arg(role)));
    }
    EXPECT_EQ(run.exitCode, 2) << said(run);
    EXPECT_TRUE(run.errors.startsWith(u"Baza zawodników jest tylko do odczytu"_s)) << said(run);
    EXPECT_TRUE(wirs::test::registerLines(target).isEmpty());
}

// Moving a register off a CD or out of another user's folder: the source is only read.
TEST_P(RegisterMoveToolTest, AReadOnlySourceIsEnough)
{
    if (GetParam() == Home::Folder) {
        // An empty folder that the ordinary user may fill.
        ASSERT_TRUE(QDir().mkpath(target));
        ASSERT_TRUE(QFile::setPermissions(target, QFile::Permissions(0x7777)));
    }
    ToolRun run;
    {
        const wirs::test::ReadOnlyFolder readOnly(env.path(), source);
        run = runTool({u"--register"_s, target, u"--from-register"_s, source}, Rights::OrdinaryUser);
    }
    EXPECT_EQ(run.exitCode, 0) << said(run);
    EXPECT_EQ(wirs::test::registerLines(target), wirs::test::recordLines(players));
}

INSTANTIATE_TEST_SUITE_P(Homes, RegisterMoveToolTest, ::testing::Values(Home::Folder, Home::Server),
                         homeName);

// ---- Between servers, named by the settings file ---------------------------------------------

// Without --register the target is the register the settings file names, as for an import; a
// server register moves to another table as a folder's does.
TEST(RegisterMoveBetweenServers, TheTargetIsTheSettingsFilesRegisterAndTablesMoveToTables)
{
    WIRS_SKIP_WITHOUT_TEST_POSTGRES();
    const ThrowawayDatabase database;
    ASSERT_TRUE(database.created()) << database.error().toStdString();
    const TestEnvironment env;
    const QString local = withTable(database.uri(), u"lokalna"_s);
    env.writeSettings(u"[Kartoteki]\r\nBazaZOZA="_s + database.uri() + u"\r\nBazaLokalna="_s + local +
                      u"\r\n"_s);
    const QString folder = env.filePath(u"LOKALNA"_s);
    const std::vector<wirs::PlayerRecord> players = wirs::test::generatedPlayers(120, 50001);
    ASSERT_NO_FATAL_FAILURE(wirs::test::writeRegister(folder, players));

    ToolRun run = runTool({u"--local"_s, u"--from-register"_s, folder});
    ASSERT_EQ(run.exitCode, 0) << said(run);
    EXPECT_EQ(wirs::test::registerLines(local), wirs::test::recordLines(players));
    EXPECT_EQ(database.scalar(u"SELECT to_regclass('bazai') IS NULL"_s), u"t"_s)
        << "the federation register was not the target";

    run = runTool({u"--from-register"_s, local});
    ASSERT_EQ(run.exitCode, 0) << said(run);
    EXPECT_TRUE(run.output.contains(u"tabela lokalna do "_s)) << said(run);
    EXPECT_EQ(wirs::test::registerLines(database.uri()), wirs::test::recordLines(players));
    EXPECT_EQ(wirs::test::registerLines(local), wirs::test::recordLines(players));
}

// ---- What is refused before anything is copied -------------------------------------------------

TEST(RegisterMoveRefusals, NothingIsSetUpOrCopiedAndServersAreNamedWithoutPasswords)
{
    const TestEnvironment env;
    const QString source = env.filePath(u"ZOZA"_s);
    const std::vector<wirs::PlayerRecord> players = wirs::test::generatedPlayers(5);
    ASSERT_NO_FATAL_FAILURE(wirs::test::writeRegister(source, players));
    const QString target = env.filePath(u"CEL"_s);
    const QString csv = env.filePath(u"baza.csv"_s);
    env.writeFile(csv, "PID;IMIE;NAZWISKO;WK;OKREG;INFO;KLUB;ZNIZKA;SKLADKA\r\n12;Jan;Nowak;0;MA;;;;\r\n");
    const QString older = env.filePath(u"STARA"_s);
    ASSERT_NO_FATAL_FAILURE(wirs::test::writeRegister(older, {}));
    ASSERT_TRUE(QFile::remove(QDir(older).filePath(u"WERSJA.TXT"_s)));

    const struct {
        const char *what;
        QStringList arguments;
        QStringList said;
    } cases[] = {
        {"a source file beside the register to move",
         {u"--register"_s, target, u"--from-register"_s, source, csv},
         {u"SOURCE"_s}},
        {"a report for a move",
         {u"--register"_s, target, u"--report"_s, csv, u"--from-register"_s, source},
         {u"--report"_s}},
        {"one folder",
         {u"--register"_s, source, u"--from-register"_s, source + u"/."_s},
         {u"ta sama baza"_s}},
        {"one server table",
         {u"--register"_s, Unreachable, u"--from-register"_s, Unreachable},
         {u"ta sama baza"_s}},
        {"a folder without a register",
         {u"--register"_s, target, u"--from-register"_s, env.makeDir(u"PUSTY"_s)},
         {u"nie ma bazy"_s}},
        {"a register Regista must convert first",
         {u"--register"_s, target, u"--from-register"_s, older},
         {u"dawny układ"_s, u"Regista"_s}},
        {"a target server that cannot be reached",
         {u"--register"_s, Unreachable, u"--from-register"_s, source},
         {u"Brak połączenia"_s, u"127.0.0.1:1"_s}},
        {"a server address whose password libpq cannot read",
         {u"--register"_s, u"postgresql://jan:tajne%zz@127.0.0.1:1/zoza"_s, u"--from-register"_s, source},
         {u"Adres serwera"_s}},
        {"a source server that cannot be reached",
         {u"--register"_s, target, u"--from-register"_s, Unreachable},
         {u"Brak połączenia"_s, u"127.0.0.1:1"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun run = runTool(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << said(run);
        for (const QString &text : c.said)
            EXPECT_TRUE(run.errors.contains(text)) << said(run);
        EXPECT_FALSE((run.output + run.errors).contains(u"tajne"_s)) << said(run);
        EXPECT_FALSE(QFileInfo::exists(target)) << "a target was set up for a move that could not be made";
        EXPECT_EQ(wirs::test::registerLines(source), wirs::test::recordLines(players));
    }
}

// ---- What goes wrong partway -----------------------------------------------------------------

// A player the target refuses stops the move; a player it holds otherwise than the source does
// fails the check. Either way the tool says which player, and what was committed stays and is
// said to stay. Five thousand players go in one commit, so the refused one falls in the first
// batch or after it.
TEST(RegisterMoveFaults, APlayerRefusedOrChangedOnTheWayIsNamedAndTheCommittedStay)
{
    constexpr int Players = 5001;
    const struct {
        const char *what;
        QString sql;
        int exitCode;
        int stored; // in the target afterwards
        QStringList said;
    } cases[] = {
        {"an empty first name in the first batch",
         u"UPDATE BAZAI SET IMIE = '' WHERE ID = '10001'"_s,
         2,
         0,
         {u"10001"_s, u"IMIE"_s, u"Nic nie przeniesiono"_s}},
        {"an empty first name after the first batch",
         u"UPDATE BAZAI SET IMIE = '' WHERE ID = '15001'"_s,
         3,
         5000,
         {u"15001"_s, u"IMIE"_s, u"(5000 z 5001)"_s, u"zostają"_s}},
        {"a surname longer than its field",
         u"UPDATE BAZAI SET NAZWISKO = 'Konstantynopolitańczykowianeczka' WHERE ID = '10007'"_s,
         3,
         Players,
         {u"10007"_s, u"NAZWISKO"_s, u"różnice"_s, u"zostają"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TestEnvironment env;
        const QString source = env.filePath(u"ZOZA"_s);
        const QString target = env.filePath(u"CEL"_s);
        ASSERT_NO_FATAL_FAILURE(wirs::test::writeRegister(source, wirs::test::generatedPlayers(Players)));
        {
            // Behind the engine's back, as another SQLite tool could.
            RawDatabase raw(wirs::test::registerFile(source));
            ASSERT_TRUE(raw.exec(c.sql)) << raw.error().toStdString();
        }
        const ToolRun run = runTool({u"--register"_s, target, u"--from-register"_s, source});
        EXPECT_EQ(run.exitCode, c.exitCode) << said(run);
        for (const QString &text : c.said)
            EXPECT_TRUE(run.errors.contains(text)) << said(run);
        EXPECT_EQ(wirs::test::registerLines(target).size(), c.stored);
        EXPECT_EQ(run.output.contains(u"Przeniesiono 5000 z 5001 zawodników\n"_s), c.stored >= 5000)
            << said(run);
        EXPECT_FALSE(run.output.contains(u"Przeniesiono 5001 zawodników"_s)) << said(run);
    }
}

} // namespace
