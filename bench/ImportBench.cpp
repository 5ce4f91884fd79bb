// The register import against the sqlite3 shell's ".import" of the same file into a table with
// the same columns and indexes, timed in one run: a fresh import of 90,000 lines into an empty
// register (record rules and report included), and a re-import of the unchanged file.
// Targets: fresh import within 1.5 times the shell, re-import within 1.0 times.

#include "ImportRun.h"
#include "InterchangeFile.h"
#include "PlayerGenerator.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace wirs;
using wirs::bench::importFile;
using wirs::bench::OpenRegister;
using wirs::bench::reportCounts;

namespace {

constexpr int Lines = 90000;

QTemporaryDir &root()
{
    static QTemporaryDir dir;
    return dir;
}

// The generated interchange file, written once per process.
const QString &sourceFile()
{
    static const QString path = [] {
        const QString file = root().filePath(u"baza.csv"_s);
        generator::PlayerGenerator players(0x1A9027u);
        QString error;
        if (!generator::writeInterchangeFile(file, players.federationPlayers(Lines, 1, 99999), &error))
            qFatal("cannot write the interchange file");
        return file;
    }();
    return path;
}

QString settingsFile()
{
    return root().filePath(u"WINWIRS.INI"_s);
}

QString reportFile()
{
    return root().filePath(u"raport.txt"_s);
}

QString freshDirectory()
{
    static int count = 0;
    const QString dir = root().filePath(u"reg%1"_s.arg(++count));
    QDir().mkpath(dir);
    return dir;
}

void BM_FreshImport(benchmark::State &state)
{
    sourceFile();
    regista::ImportCounts counts;
    for (auto _ : state) {
        state.PauseTiming();
        const QString dir = freshDirectory();
        RegisterTable::create(dir);
        auto reg = std::make_unique<OpenRegister>(dir, settingsFile());
        state.ResumeTiming();
        counts = importFile(*reg, sourceFile(), reportFile());
    }
    reportCounts(state, counts);
}
BENCHMARK(BM_FreshImport)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReImport(benchmark::State &state)
{
    const QString dir = freshDirectory();
    RegisterTable::create(dir);
    OpenRegister reg(dir, settingsFile());
    importFile(reg, sourceFile(), reportFile());
    regista::ImportCounts counts;
    for (auto _ : state)
        counts = importFile(reg, sourceFile(), reportFile());
    reportCounts(state, counts);
}
BENCHMARK(BM_ReImport)->Unit(benchmark::kMillisecond)->Iterations(3);

// The shell with the same columns and indexes; the header line is skipped as the import skips it.
void BM_SqliteShellImport(benchmark::State &state)
{
    sourceFile();
    for (auto _ : state) {
        state.PauseTiming();
        const QString dir = freshDirectory();
        const QString script = QDir(dir).filePath(u"import.sql"_s);
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the script");
        file.write(
            "CREATE TABLE BAZAI(ID TEXT NOT NULL PRIMARY KEY, IMIE TEXT NOT NULL, NAZWISKO TEXT NOT NULL,"
            " WK REAL NOT NULL, OKREG TEXT, INFO TEXT, KLUB TEXT, ZNIZKA TEXT, SKLADKA TEXT);\n"
            "CREATE INDEX IM ON BAZAI(IMIE COLLATE NOCASE);\n"
            "CREATE INDEX NA ON BAZAI(NAZWISKO COLLATE NOCASE);\n"
            "CREATE INDEX WK ON BAZAI(WK);\n"
            "CREATE INDEX OG ON BAZAI(OKREG COLLATE NOCASE);\n"
            "CREATE INDEX INF ON BAZAI(INFO COLLATE NOCASE);\n"
            "CREATE INDEX ZNI ON BAZAI(ZNIZKA COLLATE NOCASE);\n"
            "CREATE INDEX SKL ON BAZAI(SKLADKA COLLATE NOCASE);\n"
            ".mode csv\n.separator ;\n");
        file.write(".import --skip 1 " + sourceFile().toUtf8() + " BAZAI\n");
        file.close();
        state.ResumeTiming();
        QProcess shell;
        shell.setStandardInputFile(script);
        shell.start(u"sqlite3"_s, {QDir(dir).filePath(u"BAZAI.DB"_s)});
        if (!shell.waitForFinished(120000) || shell.exitCode() != 0)
            state.SkipWithError("sqlite3 failed");
    }
}
BENCHMARK(BM_SqliteShellImport)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
