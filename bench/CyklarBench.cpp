// The long-term classification on a large series: opening a series of 40 tournaments of 2,000
// players each (reading every result file, naming every new player from the registers, totals
// and the ranking) and re-sorting it by a double click on "Zawodnik".
//
// Five-digit identifiers hold at most 89,999 federation members and 9,999 local players, so the
// registers together hold 99,980 players: 89,990 members and 9,990 local players.

#include "PlayerGenerator.h"
#include "RegisterLookup.h"
#include "RegisterTable.h"
#include "Series.h"
#include "SeriesFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace wirs::generator;

namespace {

constexpr int Members = 89990;
constexpr int LocalPlayers = 9990;
constexpr int Tournaments = 40;
constexpr int PlayersPerTournament = 2000;
constexpr int Repetitions = 5;

struct SeriesData {
    QTemporaryDir root;
    QString federation;
    QString local;
    QString definition;
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Built once per process, outside any timed loop.
const SeriesData &seriesData()
{
    static SeriesData data;
    static bool built = false;
    if (built)
        return data;
    built = true;
    data.federation = data.root.filePath(u"ZOZA"_s);
    data.local = data.root.filePath(u"LOK"_s);
    PlayerGenerator generator(0xC7C1A400u);
    const QList<wirs::PlayerRecord> members = generator.federationPlayers(Members, 1, LastFederationId);
    const QList<wirs::PlayerRecord> locals = generator.localPlayers(LocalPlayers);
    buildRegister(data.federation, members);
    buildRegister(data.local, locals);

    // The players who come to the series' tournaments: mostly members, some local players and
    // a few whom neither register knows.
    QStringList pool;
    Random &random = generator.random();
    for (int i = 0; i < 2500; ++i)
        pool << members[random.below(Members)][wirs::Field::ID];
    for (int i = 0; i < 400; ++i)
        pool << locals[random.below(LocalPlayers)][wirs::Field::ID];
    for (int i = 0; i < 100; ++i)
        pool << u"A%1"_s.arg(i, 4, 10, QChar(u'0'));
    pool.removeDuplicates();

    QList<SeriesTournament> tournaments;
    for (int t = 0; t < Tournaments; ++t) {
        random.shuffle(pool);
        QList<ResultLine> results;
        for (int p = 0; p < PlayersPerTournament; ++p)
            results.append({pool[p], random.between(-20, 120)});
        const QString path = data.root.filePath(u"T%1.pdx"_s.arg(t + 1, 2, 10, QChar(u'0')));
        writeFile(path, resultFile(u"Turniej %1"_s.arg(t + 1), results));
        tournaments.append({u"Turniej %1"_s.arg(t + 1), path, t < 3 ? t + 1 : 0});
    }
    data.definition = data.root.filePath(u"seria.ddf"_s);
    writeFile(data.definition, seriesDefinitionFile(tournaments, SeriesRules{}));
    return data;
}

struct OpenRegisters {
    OpenRegisters()
    {
        federation.open(seriesData().federation);
        local.open(seriesData().local);
    }
    wirs::RegisterTable federation;
    wirs::RegisterTable local;
    cyklar::RegisterLookup lookup{&federation, &local};
};

void BM_OpenSeries(benchmark::State &state)
{
    OpenRegisters registers;
    for (auto _ : state) {
        cyklar::Series series([&](const QString &id) { return registers.lookup(id); });
        const cyklar::Series::OpenResult result = series.open(seriesData().definition);
        if (!result.opened || series.entries().size() != Tournaments)
            state.SkipWithError("the series did not open whole");
        benchmark::DoNotOptimize(series.classification().rowCount());
    }
    state.SetLabel("40 tournaments x 2,000 players, registers of 99,980");
}

void BM_SortByZawodnik(benchmark::State &state)
{
    OpenRegisters registers;
    cyklar::Series series([&](const QString &id) { return registers.lookup(id); });
    series.open(seriesData().definition);
    for (auto _ : state) {
        // Each double click turns the direction over, so every sort reorders the whole table.
        series.sortClassification(cyklar::Classification::Zawodnik);
        benchmark::DoNotOptimize(series.classification().row(0).lp);
    }
    state.SetLabel(u"%1 players"_s.arg(series.classification().rowCount()).toStdString());
}

BENCHMARK(BM_OpenSeries)->Unit(benchmark::kMillisecond)->Repetitions(Repetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_SortByZawodnik)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
