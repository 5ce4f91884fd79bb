// A register on a PostgreSQL server, timed in one run beside what it is measured against:
// - a fresh import of 90,000 lines (record rules and report included) against psql's \copy of
//   the same players into a table with the same columns, indexes and trigger; target 1.5 times;
// - a re-import of the unchanged file against the same \copy; target 1.0 times;
// - opening the 90,000 players on the server against opening them from an SQLite folder;
//   target 2 times;
// - a player posted at one station until another station's open view shows it; target 1 s.
// The server is the one WIRS_TEST_POSTGRES names (`./run bench` starts a throwaway one); without
// it every case is skipped.

#include "ImportRun.h"
#include "InterchangeFile.h"
#include "PlayerGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace Qt::StringLiterals;
using namespace wirs;
using wirs::bench::OpenRegister;
using wirs::bench::reportCounts;

namespace {

constexpr int Lines = 90000;

QTemporaryDir &root()
{
    static QTemporaryDir dir;
    return dir;
}

QString serverUri()
{
    return qEnvironmentVariable("WIRS_TEST_POSTGRES");
}

bool skippedWithoutServer(benchmark::State &state)
{
    if (!serverUri().isEmpty())
        return false;
    state.SkipWithError("no PostgreSQL server: set WIRS_TEST_POSTGRES (./run bench starts one)");
    return true;
}

QStringList &serverTables()
{
    static QStringList tables;
    return tables;
}

// A table of its own on the server for each use, so that no case meets another's rows.
QString freshServerRegister()
{
    static int count = 0;
    const QString table = u"bench%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(++count);
    serverTables() << table;
    const QString uri = serverUri();
    return uri + (uri.contains(u'?') ? u'&' : u'?') + u"register="_s + table;
}

QString freshDirectory()
{
    static int count = 0;
    const QString dir = root().filePath(u"reg%1"_s.arg(++count));
    QDir().mkpath(dir);
    return dir;
}

const QList<PlayerRecord> &players()
{
    static const QList<PlayerRecord> list = [] {
        generator::PlayerGenerator generator(0x1A9027u);
        return generator.federationPlayers(Lines, 1, 99999);
    }();
    return list;
}

QString settingsFile()
{
    return root().filePath(u"WINWIRS.INI"_s);
}

// The interchange file the import reads.
const QString &sourceFile()
{
    static const QString path = [] {
        const QString file = root().filePath(u"baza.csv"_s);
        QString error;
        if (!generator::writeInterchangeFile(file, players(), &error))
            qFatal("cannot write the interchange file");
        return file;
    }();
    return path;
}

// The same players in COPY's text format, for psql.
const QString &copyFile()
{
    static const QString path = [] {
        const QString file = root().filePath(u"baza.tsv"_s);
        QByteArray bytes;
        for (const PlayerRecord &player : players()) {
            for (int i = 0; i < FieldCount; ++i) {
                if (i > 0)
                    bytes += '\t';
                QString text = player[i];
                if (i == int(Field::WK))
                    text.replace(u',', u'.');
                bytes += text.toUtf8().replace('\\', "\\\\").replace('\t', "\\t");
            }
            bytes += '\n';
        }
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write the copy file");
        return file;
    }();
    return path;
}

regista::ImportCounts importFile(OpenRegister &reg)
{
    return wirs::bench::importFile(reg, sourceFile(), root().filePath(u"raport.txt"_s));
}

void BM_ServerFreshImport(benchmark::State &state)
{
    if (skippedWithoutServer(state))
        return;
    sourceFile();
    regista::ImportCounts counts;
    for (auto _ : state) {
        state.PauseTiming();
        const QString location = freshServerRegister();
        RegisterTable::create(location);
        auto reg = std::make_unique<OpenRegister>(location, settingsFile());
        state.ResumeTiming();
        counts = importFile(*reg);
    }
    reportCounts(state, counts);
}
BENCHMARK(BM_ServerFreshImport)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ServerReImport(benchmark::State &state)
{
    if (skippedWithoutServer(state))
        return;
    const QString location = freshServerRegister();
    RegisterTable::create(location);
    OpenRegister reg(location, settingsFile());
    importFile(reg);
    regista::ImportCounts counts;
    for (auto _ : state)
        counts = importFile(reg);
    reportCounts(state, counts);
}
BENCHMARK(BM_ServerReImport)->Unit(benchmark::kMillisecond)->Iterations(5);

// psql into a register table made as the import's is, so that both fill the same indexes.
void BM_PsqlCopy(benchmark::State &state)
{
    if (skippedWithoutServer(state))
        return;
    copyFile();
    for (auto _ : state) {
        state.PauseTiming();
        const QString location = freshServerRegister();
        RegisterTable::create(location);
        const QString table = serverTables().last();
        const QString copy =
            u"\\copy %1 (id, imie, nazwisko, wk, okreg, info, klub, znizka, skladka) from '%2'"_s.arg(
                table, copyFile());
        state.ResumeTiming();
        QProcess psql;
        psql.start(u"psql"_s, {u"-q"_s, u"-v"_s, u"ON_ERROR_STOP=1"_s, serverUri(), u"-c"_s, copy});
        if (!psql.waitForFinished(120000) || psql.exitStatus() != QProcess::NormalExit ||
            psql.exitCode() != 0)
            state.SkipWithError("psql failed");
    }
}
BENCHMARK(BM_PsqlCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

// The 90,000 players on the server and in a folder, filled once per process.
const QString &filledServerRegister()
{
    static const QString location = [] {
        const QString uri = freshServerRegister();
        RegisterTable::create(uri);
        OpenRegister reg(uri, settingsFile());
        importFile(reg);
        return uri;
    }();
    return location;
}

const QString &filledFolder()
{
    static const QString dir = [] {
        const QString folder = freshDirectory();
        RegisterTable::create(folder);
        OpenRegister reg(folder, settingsFile());
        importFile(reg);
        return folder;
    }();
    return dir;
}

void openRegister(benchmark::State &state, const QString &location)
{
    int records = 0;
    for (auto _ : state) {
        RegisterTable table;
        table.open(location);
        records = table.recordCount();
    }
    state.counters["records"] = records;
}

void BM_OpenServerRegister(benchmark::State &state)
{
    if (skippedWithoutServer(state))
        return;
    openRegister(state, filledServerRegister());
}
BENCHMARK(BM_OpenServerRegister)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenFolderRegister(benchmark::State &state)
{
    openRegister(state, filledFolder());
}
BENCHMARK(BM_OpenFolderRegister)->Unit(benchmark::kMillisecond)->Iterations(5);

// Station A posts a new player; the time is until station B's view has it. Both stand on the
// register of 90,000 players, so that B reads it whole again, as a station does.
void BM_PostSeenAtAnotherStation(benchmark::State &state)
{
    if (skippedWithoutServer(state))
        return;
    const QString location = filledServerRegister();
    RegisterTable a;
    RegisterTable b;
    a.open(location);
    b.open(location);
    // Identifiers from the top down that the generated register left free.
    static int next = 99999;
    for (auto _ : state) {
        QString id;
        do
            id = u"%1"_s.arg(next--, 5, 10, QChar(u'0'));
        while (a.findById(id));
        const int before = b.recordCount();
        QElapsedTimer timer;
        timer.start();
        a.append();
        a.setFieldText(int(Field::ID), id);
        a.setFieldText(int(Field::IMIE), u"Anna"_s);
        a.setFieldText(int(Field::NAZWISKO), u"Nowak"_s);
        a.setFieldText(int(Field::WK), u"0"_s);
        if (!a.post()) {
            state.SkipWithError("the post failed");
            break;
        }
        QEventLoop loop;
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        QObject::connect(&b, &RegisterTable::viewReset, &loop, [&] {
            if (b.recordCount() > before)
                loop.quit();
        });
        loop.exec();
        if (b.recordCount() <= before) {
            state.SkipWithError("the other station saw nothing within 5 s");
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::nanoseconds(timer.nsecsElapsed())).count());
    }
}
BENCHMARK(BM_PostSeenAtAnotherStation)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A server the user named keeps none of the tables, nor their change triggers' functions.
    if (!serverTables().isEmpty()) {
        QString sql = u"SET client_min_messages = warning;"_s;
        for (const QString &table : std::as_const(serverTables()))
            sql += u"DROP TABLE IF EXISTS %1; DROP FUNCTION IF EXISTS %1_zmiana();"_s.arg(table);
        QProcess psql;
        psql.start(u"psql"_s, {u"-q"_s, serverUri(), u"-c"_s, sql});
        psql.waitForFinished(60000);
    }
    return 0;
}
