// Opening a tournament in the start-list editor: reading the tournament and start-list files,
// putting the list on show and bringing every row in line with the two registers. The registers
// are as large as they get (every federation identifier taken, a thousand local players) and
// every player of the list is in one of them, so each row is looked up and copied; the local
// players' rows match their records, so no conflict stops the run.

#include "Clock.h"
#include "PlayerGenerator.h"
#include "ProcessFormats.h"
#include "Reconciliation.h"
#include "RegisterTable.h"
#include "StartListEditor.h"
#include "TournamentFiles.h"
#include "TournamentReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace wirs::generator;
using wirs::PlayerRecord;

namespace {

constexpr int FederationPlayers = LastFederationId; // 00001..89999
constexpr int LocalPlayers = 1000;
constexpr int Repetitions = 9;

struct Registers {
    QTemporaryDir root;
    QList<PlayerRecord> federation;
    QList<PlayerRecord> local;
    QString federationDir;
    QString localDir;
};

// Built once per process, outside any timed loop.
const Registers &registers()
{
    static Registers r;
    static const bool built = [] {
        PlayerGenerator generator(0x5EC0C11Eu);
        r.federation = generator.federationPlayers(FederationPlayers, 1, LastFederationId);
        r.local = generator.localPlayers(LocalPlayers);
        r.federationDir = r.root.filePath(u"ZOZA"_s);
        r.localDir = r.root.filePath(u"LOKALNA"_s);
        buildRegister(r.federationDir, r.federation);
        buildRegister(r.localDir, r.local);
        return true;
    }();
    Q_UNUSED(built);
    return r;
}

// The n-th player of the list: mostly federation members spread over the whole register, one
// in ten a local player.
const PlayerRecord &listedPlayer(const Registers &r, int n)
{
    if (n % 10 == 9)
        return r.local[(n / 10 * 37) % r.local.size()];
    return r.federation[(static_cast<qsizetype>(n) * 149) % r.federation.size()];
}

TournamentHeader header()
{
    return {u"P2024"_s, u"Mistrzostwa Okręgu"_s,
            QString(),  QDate(2024, 3, 1),
            u"Łódź"_s,  u"LD"_s,
            u"R"_s,     u"Jan"_s,
            u"Żak"_s,   u"01234"_s,
            QString()};
}

bool save(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A pairs tournament of `pairs` entries, every player filled; returns the ".INF" path.
QString writePairs(const QTemporaryDir &dir, int pairs)
{
    const Registers &r = registers();
    QList<int> numbers;
    QList<StartListRow> rows;
    for (int b = 0; b < pairs; ++b) {
        numbers.append(b + 1);
        rows.append(startListRow(QString::number(b + 1), listedPlayer(r, 2 * b)));
        rows.append(startListRow(QString(), listedPlayer(r, 2 * b + 1)));
    }
    const QString path = dir.filePath(u"PARY.INF"_s);
    if (!save(path, individualOrPairsTournamentFile(numbers)) ||
        !save(dir.filePath(u"PARY.LU2"_s), startListFile(header(), rows)))
        return {};
    return path;
}

// A teams tournament of `teams` teams with `players` players each; returns the ".TIN" path.
QString writeTeams(const QTemporaryDir &dir, int teams, int players)
{
    const Registers &r = registers();
    QList<int> numbers;
    QList<Team> list;
    for (int t = 0; t < teams; ++t) {
        Team team;
        team.number = t + 1;
        team.name = u"Team "_s + QString::number(t + 1);
        for (int j = 0; j < players; ++j)
            team.players.append(startListRow(QString(), listedPlayer(r, t * players + j)));
        numbers.append(t + 1);
        list.append(team);
    }
    const QString path = dir.filePath(u"TEAMY.TIN"_s);
    if (!save(path, teamsTournamentFile(numbers, players)) ||
        !save(dir.filePath(u"TEAMY.LU3"_s), teamStartListFile(header(), list, players)) ||
        !save(dir.filePath(u"TEAMY.LTE"_s), teamNamesFile(list, players)))
        return {};
    return path;
}

void loadAndReconcile(benchmark::State &state, startel::TournamentKind kind, const QString &path)
{
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the tournament files");
        return;
    }
    const Registers &r = registers();
    wirs::RegisterTable federation;
    wirs::RegisterTable local;
    federation.open(r.federationDir);
    local.open(r.localDir);
    federation.selectIndex(u"NA"_s);
    local.selectIndex(u"NA"_s);
    const int localCounter = FirstLocalId - 1 + LocalPlayers;

    int conflicts = 0;
    int messages = 0;
    startel::ReconciliationCallbacks callbacks;
    callbacks.resolveConflict = [&](const startel::PlayerRow &, const PlayerRecord &) {
        ++conflicts;
        return startel::ConflictChoice::RegisterIsRight;
    };
    callbacks.report = [&](const QString &) { ++messages; };

    startel::StartListEditor editor;
    int players = 0;
    for (auto _ : state) {
        startel::TournamentReader reader({}, wirs::today());
        if (!reader.read(kind, path)) {
            state.SkipWithError(reader.errorString().toStdString().c_str());
            break;
        }
        editor.load(reader.takeStartList());
        int counter = localCounter;
        startel::reconcile(editor, federation, local, counter, callbacks);
        players = kind == startel::TournamentKind::Teams ? editor.teamCount() * editor.rowsPerEntry()
                                                         : editor.rowCount();
        benchmark::DoNotOptimize(counter);
    }
    // Every player is known and described as the registers describe him: the run must have
    // asked nothing, said nothing and added nobody.
    if (conflicts || messages || local.recordCount() != LocalPlayers)
        state.SkipWithError("the reconciliation did more than refresh the rows");
    state.counters["players"] = players;
}

void BM_LoadAndReconcilePairs300(benchmark::State &state)
{
    wirs::ScopedProcessFormats formats(wirs::Program::Startel);
    QTemporaryDir dir;
    loadAndReconcile(state, startel::TournamentKind::Pairs, writePairs(dir, 300));
}

void BM_LoadAndReconcileTeams50x6(benchmark::State &state)
{
    wirs::ScopedProcessFormats formats(wirs::Program::Startel);
    QTemporaryDir dir;
    loadAndReconcile(state, startel::TournamentKind::Teams, writeTeams(dir, 50, 6));
}

} // namespace

BENCHMARK(BM_LoadAndReconcilePairs300)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadAndReconcileTeams50x6)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
