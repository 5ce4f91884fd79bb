#include "ReadOnlyFolder.h"
#include "RegisterTable.h"
#include "TestEnvironment.h"
#include "TestPostgres.h"
#include "TinyHttpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using wirs::test::TestEnvironment;
using wirs::test::TinyHttpServer;

namespace {

const QByteArray Header = "PID;IMIE;NAZWISKO;WK;OKREG;INFO;KLUB;ZNIZKA;SKLADKA\r\n";

QString toolPath()
{
    return QStringLiteral(WIRS_BINARY_DIR "/bin/regista-import");
}

struct ToolRun {
    int exitCode = -1;
    QString output;
};

ToolRun runTool(const QStringList &arguments)
{
    QProcess process;
    process.start(toolPath(), arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << process.errorString().toStdString();
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

// Reads the register behind the engine's back, as any SQLite tool would.
class SqliteReader {
public:
    explicit SqliteReader(const QString &path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~SqliteReader() { sqlite3_close_v2(m_db); }
    SqliteReader(const SqliteReader &) = delete;
    SqliteReader &operator=(const SqliteReader &) = delete;

    QStringList column(const char *sql) const
    {
        QStringList values;
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            return {u"error: "_s + QString::fromUtf8(sqlite3_errmsg(m_db))};
        while (sqlite3_step(statement) == SQLITE_ROW)
            values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        return values;
    }

private:
    sqlite3 *m_db = nullptr;
};

class RegistaImportToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerDir = env.makeDir(u"ZOZA"_s);
        wirs::RegisterTable::create(registerDir);
        report = env.filePath(u"raport.txt"_s);
    }

    QString writeSource(const QByteArray &body)
    {
        const QString path = env.filePath(u"baza.csv"_s);
        env.writeFile(path, body);
        return path;
    }

    QStringList arguments(const QString &source) const
    {
        return {u"--register"_s, registerDir, u"--report"_s, report, source};
    }

    TestEnvironment env;
    QString registerDir;
    QString report;
};

TEST_F(RegistaImportToolTest, ExitCodeTellsWhatHappened)
{
    const QString good = writeSource(Header + "12;Jan;Nowak;0;MA;;;;\r\n13;Ewa;Kot;1;DS;;;;\r\n");
    ToolRun run = runTool(arguments(good));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains(u"Ilość nowych rekordów: 2"_s)) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(report));

    run = runTool(arguments(good)); // nothing changes
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains(u"Ilość zmienionych rekordów: 0"_s));

    run = runTool(arguments(writeSource(Header + "14;Jan;Zly;3;MA;;;;\r\n15;Ala;Dobra;0;MA;;;;\r\n")));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains(u"Ilość nowych rekordów: 1"_s));

    EXPECT_EQ(runTool(arguments(writeSource("ID;IMIE\r\n12;Jan\r\n"))).exitCode, 2);
    EXPECT_EQ(runTool(arguments(env.filePath(u"missing.csv"_s))).exitCode, 2);
}

// A new user builds the register with one command: a missing or empty folder gets a new register
// first, as Regista's first start gives one; a folder holding something else is left alone.
TEST_F(RegistaImportToolTest, AMissingOrEmptyFolderGetsANewRegister)
{
    const QString good = writeSource(Header + "12;Jan;Nowak;0;MA;;;;\r\n");
    const QString other = env.makeDir(u"other"_s);
    env.writeFile(QDir(other).filePath(u"notatki.txt"_s), "nie baza");
    const struct {
        const char *what;
        QString folder;
        int exitCode;
        bool created;
    } cases[] = {
        {"missing folder", env.filePath(u"nowa/ZOZA"_s), 0, true},
        {"empty folder", env.makeDir(u"empty"_s), 0, true},
        {"folder holding something else", other, 2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun run = runTool({u"--register"_s, c.folder, u"--report"_s, report, good});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output.toStdString();
        EXPECT_EQ(!wirs::RegisterTable::databaseFile(c.folder).isEmpty(), c.created);
        if (c.created) {
            EXPECT_EQ(SqliteReader(wirs::RegisterTable::databaseFile(c.folder))
                          .column("SELECT NAZWISKO FROM BAZAI"),
                      QStringList{u"Nowak"_s});
        }
    }
    EXPECT_EQ(QDir(other).entryList(QDir::Files), QStringList{u"notatki.txt"_s});
}

// A register on a folder that cannot be written is refused before anything is read, in Polish.
TEST_F(RegistaImportToolTest, AReadOnlyRegisterImportsNothingAndSaysWhy)
{
    const QString source = writeSource(Header + "12;Jan;Nowak;0;MA;;;;\r\n");
    wirs::test::ReadOnlyFolder readOnly(env.path(), registerDir);
    QProcess process;
    // Root writes wherever it likes: the tool runs with an ordinary user's rights, as a director's
    // station does.
    process.setChildProcessModifier([] {
        if (::geteuid() == 0) {
            (void)::setgid(65534);
            (void)::setuid(65534);
        }
    });
    process.start(toolPath(), arguments(source));
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 2);
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(errors.startsWith(u"Baza zawodników jest tylko do odczytu"_s)) << errors.toStdString();
    EXPECT_TRUE(SqliteReader(wirs::RegisterTable::databaseFile(registerDir))
                    .column("SELECT ID FROM BAZAI")
                    .isEmpty());
}

TEST_F(RegistaImportToolTest, DownloadsFromAnAddress)
{
    TinyHttpServer server;
    server.serve("/zavav/download/baza.csv", Header + "12;Jan;Nowak;0;MA;;;;\r\n");
    server.serve("/error", "<html>500</html>", "500 Internal Server Error", "Content-Type: text/html\r\n");

    // The tool waits for its download while this test's server has to answer: both need an
    // event loop, so the tool runs while the test keeps turning its own.
    auto runAsync = [&](const QString &source) {
        QProcess process;
        process.start(toolPath(), arguments(source));
        const QDeadlineTimer deadline(60000);
        while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            process.waitForFinished(10);
        }
        return process.exitCode();
    };
    EXPECT_EQ(runAsync(server.url("/zavav/download/baza.csv")), 0);
    EXPECT_EQ(
        SqliteReader(wirs::RegisterTable::databaseFile(registerDir)).column("SELECT NAZWISKO FROM BAZAI"),
        QStringList{u"Nowak"_s});
    EXPECT_EQ(runAsync(server.url("/error")), 2);
}

// A server that trickles its answer is given up on after the time the director allows.
TEST_F(RegistaImportToolTest, ASlowDownloadIsGivenUpOn)
{
    TinyHttpServer server;
    server.serveSlowly("/slow", Header + QByteArray(200, 'x'), std::chrono::milliseconds(50));
    QProcess process;
    process.start(toolPath(), QStringList{u"--timeout"_s, u"1"_s} + arguments(server.url("/slow")));
    const QDeadlineTimer deadline(60000);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        process.waitForFinished(10);
    }
    EXPECT_EQ(process.exitCode(), 2);
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(errors.contains(server.url("/slow"))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(u"zostało przerwane"_s)) << errors.toStdString();
    EXPECT_TRUE(SqliteReader(wirs::RegisterTable::databaseFile(registerDir))
                    .column("SELECT ID FROM BAZAI")
                    .isEmpty());
}

// A killed import keeps everything it committed, and the database stays whole.
// The tool reads its source as it imports, so it is fed through its standard input and the end
// never comes: it cannot finish before the kill, however fast or slow the machine. It commits
// after 20,000 records at the latest and reads only a few thousand lines ahead of what it stores,
// so it still has lines to take in after its first commit. What the register holds afterwards
// (`storedIds`, in identifier order) must be exactly the batches committed: a first stretch of
// the file, never a part of the batch the kill cut short.
void killPartwayAndCheck(const QStringList &toolArguments, const std::function<QStringList()> &storedIds,
                         const QString &report)
{
    constexpr int Lines = 50000;
    QByteArray body = Header;
    QStringList ids;
    for (int i = 1; i <= Lines; ++i) {
        const QByteArray id = QByteArray::number(i).rightJustified(5, '0');
        ids << QString::fromLatin1(id);
        body += id + ";Jan;Nowak" + QByteArray::number(i) + ";0;MA;;Klub;;\r\n";
    }

    QProcess process;
    process.start(toolPath(), toolArguments);
    ASSERT_TRUE(process.waitForStarted()) << process.errorString().toStdString();
    process.write(body);

    // Each time the tool takes in more of its input, see whether a commit has reached the register.
    qsizetype committed = 0;
    QEventLoop loop;
    const auto look = [&] {
        committed = storedIds().size();
        if (committed > 0)
            loop.quit();
    };
    QObject::connect(&process, &QProcess::bytesWritten, &loop, look);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    look();
    if (committed == 0)
        loop.exec();
    const bool running = process.state() == QProcess::Running;
    process.kill();
    process.waitForFinished();
    ASSERT_TRUE(running)
        << "the tool ended before the kill, exit code " << process.exitCode() << ": "
        << QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).toStdString();
    ASSERT_GT(committed, 0) << "no commit reached the register before the kill";
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);

    const QStringList stored = storedIds();
    EXPECT_GE(stored.size(), committed);
    EXPECT_LT(stored.size(), Lines);
    // Lines are posted in file order, so what survives is a first stretch of the file.
    EXPECT_EQ(stored, ids.mid(0, stored.size()));
    // The report takes each commit's lines before the register does: it names at least every
    // record stored.
    QFile reportFile(report);
    ASSERT_TRUE(reportFile.open(QIODevice::ReadOnly));
    qsizetype reported = 0;
    for (const QByteArray &line : reportFile.readAll().split('\n'))
        reported += line.startsWith("DOD");
    EXPECT_GE(reported, stored.size());
}

TEST_F(RegistaImportToolTest, KilledImportKeepsWhatItCommitted)
{
    const QString database = wirs::RegisterTable::databaseFile(registerDir);
    killPartwayAndCheck(
        arguments(u"/dev/stdin"_s),
        [&] { return SqliteReader(database).column("SELECT ID FROM BAZAI ORDER BY ID"); }, report);
    EXPECT_EQ(SqliteReader(database).column("PRAGMA integrity_check"), QStringList{u"ok"_s});
}

TEST_F(RegistaImportToolTest, KilledImportIntoAServerRegisterKeepsWhatItCommitted)
{
    WIRS_SKIP_WITHOUT_TEST_POSTGRES();
    const wirs::test::ThrowawayDatabase server;
    ASSERT_TRUE(server.created()) << server.error().toStdString();
    wirs::RegisterTable::create(server.uri());
    killPartwayAndCheck(
        {u"--register"_s, server.uri(), u"--report"_s, report, u"/dev/stdin"_s},
        [&] {
            const QString joined =
                server.scalar(u"SELECT string_agg(id, ',' ORDER BY id) FROM bazai"_s).value_or(QString());
            return joined.isEmpty() ? QStringList() : joined.split(u',');
        },
        report);
}

} // namespace
