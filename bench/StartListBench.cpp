/*
 * Times writing a start list and reading it back, for a tournament of 1,000 pairs and one of 100
 * teams with eight players each. The helpers build the StartList in memory and also write the
 * tournament file it refers to into a temporary directory, because the reader opens that file by
 * its path. Each benchmark declares its directory itself, so the directory outlives the timed
 * loop. Writing builds a fresh writer on every iteration, while reading writes the start list once
 * before timing and then only reads.
 */
#include "Clock.h"
#include "ProcessFormats.h"
#include "StartListWriter.h"
#include "TournamentReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using startel::PlayerRow;
using startel::StartList;
using startel::TournamentKind;

namespace {

// Picks from short fixed lists by index, so rows differ and include Polish letters, spaces and
// quotes. An odd i gets "K" and identifier 90000 + i (i = 7 gives "90007"). An even i gets an
// empty sixth field and i padded to five digits (i = 4 gives "00004").
PlayerRow player(int i, const QString &number = {})
{
    static const QStringList first = {u"Łukasz"_s, u"Anna Maria"_s, u"Zofia"_s, u"Jan"_s, u"Żaneta"_s};
    static const QStringList last = {u"Żółkiewski"_s, u"Nowak"_s, u"Gęślarz-Wiśniewska"_s, u"Kot"_s,
                                     u"Ćwik"_s};
    static const QStringList clubs = {u"AZS Łódź"_s, QString(), u"Klub \"Atut\""_s, u"Ślęża"_s};
    return PlayerRow{number,
                     first[i % first.size()],
                     last[i % last.size()],
                     i % 3 ? u"1.5"_s : u"12"_s,
                     u"MA"_s,
                     i % 2 ? u"K"_s : QString(),
                     clubs[i % clubs.size()],
                     QString::number(i % 2 ? 90000 + i : i).rightJustified(5, u'0')};
}

// Every tournament gets the same header, so the benchmarks differ only in their rows.
wirs::TournamentHeader header()
{
    wirs::TournamentHeader h;
    h.id = u"T 2024"_s;
    h.name = u"Mistrzostwa Okręgu"_s;
    h.date = QDate(2024, 3, 1);
    h.place = u"Łódź"_s;
    h.district = u"LD"_s;
    h.eventType = u'R';
    h.directorFirstName = u"Jan"_s;
    h.directorSurname = u"Żak"_s;
    h.directorId = u"01234"_s;
    return h;
}

// A pairs tournament of `pairs` entries with every player filled, its ".INF" beside it.
StartList pairsTournament(const QTemporaryDir &dir, int pairs)
{
    StartList l;
    l.kind = TournamentKind::Pairs;
    l.tournamentPath = dir.filePath(u"P.INF"_s);
    l.rowsPerEntry = 2;
    l.header = header();
    // The eighth field carries the pair count. Each pair number then follows on its own CRLF line,
    // matching the entries added below.
    QByteArray inf = "1 2 3 4 5 6 7 " + QByteArray::number(pairs) + " 9 10 11 12 13 14 15\r\n";
    for (int b = 1; b <= pairs; ++b) {
        l.entries << QString::number(b);
        // Each pair has two rows, as rowsPerEntry says. Only the first row carries the pair
        // number, and indices 2b and 2b + 1 keep every row distinct.
        l.rows << player(2 * b, QString::number(b)) << player(2 * b + 1);
        inf += QByteArray::number(b) + "\r\n";
    }
    QFile file(l.tournamentPath);
    if (file.open(QIODevice::WriteOnly))
        file.write(inf);
    return l;
}

StartList teamsTournament(const QTemporaryDir &dir, int teams, int players)
{
    StartList l;
    l.kind = TournamentKind::Teams;
    l.tournamentPath = dir.filePath(u"D.TIN"_s);
    l.rowsPerEntry = players;
    l.header = header();
    // Holds 16-bit little-endian values: the team count at offset 0, players per team at offset
    // 12, and team numbers from offset 20, two bytes apart. So 100 teams take 2 * (10 + 100) = 220
    // bytes.
    QByteArray tin(2 * (10 + teams), '\0');
    qToLittleEndian(quint16(teams), tin.data());
    qToLittleEndian(quint16(players), tin.data() + 12);
    for (int t = 0; t < teams; ++t) {
        l.entries << QString::number(t + 1);
        l.teamNames << u"Team Ślęża "_s + QString::number(t + 1);
        qToLittleEndian(quint16(t + 1), tin.data() + 20 + 2 * t);
        // Players go into teamPlayers as one flat list, so team t owns indices t * players up to t
        // * players + players - 1.
        for (int j = 0; j < players; ++j)
            l.teamPlayers << player(t * players + j);
    }
    QFile file(l.tournamentPath);
    if (file.open(QIODevice::WriteOnly))
        file.write(tin);
    return l;
}

void write(benchmark::State &state, const StartList &l)
{
    for (auto _ : state) {
        startel::StartListWriter writer;
        if (!writer.write(l))
            state.SkipWithError(writer.errorString().toStdString().c_str());
    }
}

void read(benchmark::State &state, const StartList &l)
{
    startel::StartListWriter writer;
    if (!writer.write(l))
        state.SkipWithError(writer.errorString().toStdString().c_str());
    for (auto _ : state) {
        // A new reader on each iteration keeps anything read earlier from being reused. Passing
        // the row count to DoNotOptimize stops the read from being dropped.
        startel::TournamentReader reader({}, wirs::today());
        if (!reader.read(l.kind, l.tournamentPath))
            state.SkipWithError(reader.errorString().toStdString().c_str());
        benchmark::DoNotOptimize(reader.startList().rows.size());
    }
}

void BM_WritePairs1000(benchmark::State &state)
{
    wirs::ScopedProcessFormats formats(wirs::Program::Startel);
    QTemporaryDir dir;
    write(state, pairsTournament(dir, 1000));
}

void BM_ReadPairs1000(benchmark::State &state)
{
    wirs::ScopedProcessFormats formats(wirs::Program::Startel);
    QTemporaryDir dir;
    read(state, pairsTournament(dir, 1000));
}

void BM_WriteTeams100x8(benchmark::State &state)
{
    wirs::ScopedProcessFormats formats(wirs::Program::Startel);
    QTemporaryDir dir;
    write(state, teamsTournament(dir, 100, 8));
}

void BM_ReadTeams100x8(benchmark::State &state)
{
    wirs::ScopedProcessFormats formats(wirs::Program::Startel);
    QTemporaryDir dir;
    read(state, teamsTournament(dir, 100, 8));
}

} // namespace

// Nine repetitions in milliseconds, with only their aggregates reported.
BENCHMARK(BM_WritePairs1000)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadPairs1000)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_WriteTeams100x8)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadTeams100x8)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
