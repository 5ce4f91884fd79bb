// Register engine on generated registers of a realistic and a large size: what a program does
// at start (open), on a click on a column title (select index), on every type-ahead keystroke
// (locate), on naming a player without moving the grids (find by identifier), on saving a player
// (post) and when picking up another program's changes (refresh).
//
// Five-digit identifiers allow 99,999 players at most, and the post benchmark needs free ones,
// so the large register holds 99,500 players spread over 00001..99999.

#include "NameCase.h"
#include "PlayerGenerator.h"
#include "RegisterTable.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

using namespace Qt::StringLiterals;
using namespace wirs;
using namespace wirs::generator;

namespace {

constexpr int Realistic = 20000;
constexpr int Large = 99500;
constexpr int Repetitions = 5;

// Each register is built once per process, on first use, outside any timed loop.
const QString &registerOf(int players)
{
    static QTemporaryDir root;
    static std::map<int, QString> built;
    if (const auto it = built.find(players); it != built.end())
        return it->second;
    const QString directory = root.filePath(QString::number(players));
    PlayerGenerator generator(0xBE7C4000u + static_cast<quint64>(players));
    const int lastId = players <= LastFederationId ? LastFederationId : LastId;
    buildRegister(directory, generator.federationPlayers(players, 1, lastId));
    return built.emplace(players, directory).first->second;
}

// Every how-many-th record gives a sample, so that the samples spread over the whole register.
template <typename Take> QStringList samples(RegisterTable &table, int count, Take take)
{
    QStringList values;
    const int step = qMax(1, table.recordCount() / count);
    for (int i = 0; i < table.recordCount() && values.size() < count; i += step)
        values.append(take(table.recordAt(i)));
    return values;
}

// What a director types: the first three letters of a surname, in small letters.
QStringList surnamePrefixes(RegisterTable &table)
{
    return samples(table, 256, [](const PlayerRecord &p) { return lowerText(p[Field::NAZWISKO].left(3)); });
}

QStringList identifiers(RegisterTable &table)
{
    return samples(table, 256, [](const PlayerRecord &p) { return p[Field::ID]; });
}

void BM_Open(benchmark::State &state)
{
    const QString &directory = registerOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RegisterTable table;
        table.open(directory);
        benchmark::DoNotOptimize(table.recordCount());
    }
    state.SetLabel("open and close");
}

void BM_SelectIndex(benchmark::State &state)
{
    RegisterTable table;
    table.open(registerOf(static_cast<int>(state.range(0))));
    table.selectIndex(QString());
    bool bySurname = false;
    for (auto _ : state) {
        bySurname = !bySurname;
        table.selectIndex(bySurname ? u"NA"_s : QString());
    }
    state.SetLabel("NA and primary in turn");
}

void BM_LocateSurnamePrefix(benchmark::State &state)
{
    RegisterTable table;
    table.open(registerOf(static_cast<int>(state.range(0))));
    table.selectIndex(u"NA"_s);
    const QStringList prefixes = surnamePrefixes(table);
    const LocateOptions options = LocateOption::CaseInsensitive | LocateOption::PartialKey;
    qsizetype i = 0;
    int found = 0;
    for (auto _ : state) {
        found += table.locate(u"NAZWISKO"_s, prefixes[i], options) ? 1 : 0;
        i = (i + 1) % prefixes.size();
    }
    if (found != state.iterations())
        state.SkipWithError("a prefix taken from the register was not found");
}

void BM_LocateId(benchmark::State &state)
{
    RegisterTable table;
    table.open(registerOf(static_cast<int>(state.range(0))));
    table.selectIndex(QString());
    const QStringList ids = identifiers(table);
    qsizetype i = 0;
    int found = 0;
    for (auto _ : state) {
        found += table.locate(u"ID"_s, ids[i]) ? 1 : 0;
        i = (i + 1) % ids.size();
    }
    if (found != state.iterations())
        state.SkipWithError("an identifier taken from the register was not found");
}

// What Cyklar does for every player it names: ask the identifier index, in whatever order the
// grids show the register, without moving their current record.
void BM_FindById(benchmark::State &state)
{
    RegisterTable table;
    table.open(registerOf(static_cast<int>(state.range(0))));
    table.selectIndex(u"NA"_s);
    const QStringList ids = identifiers(table);
    qsizetype i = 0;
    int found = 0;
    for (auto _ : state) {
        found += table.findById(ids[i]).has_value() ? 1 : 0;
        i = (i + 1) % ids.size();
    }
    if (found != state.iterations())
        state.SkipWithError("an identifier taken from the register was not found");
}

// Append, fill the nine fields, post: one transaction written at once. The record is deleted
// again outside the timing, so the register keeps its size.
void BM_PostNewRecord(benchmark::State &state)
{
    RegisterTable table;
    table.open(registerOf(static_cast<int>(state.range(0))));
    table.selectIndex(QString());
    QString freeId;
    for (int id = LastId; id >= FirstLocalId && freeId.isEmpty(); --id) {
        if (!table.locate(u"ID"_s, formatId(id)))
            freeId = formatId(id);
    }
    PlayerGenerator generator(7);
    PlayerRecord player = generator.member(freeId);
    for (auto _ : state) {
        table.append();
        for (int field = 0; field < FieldCount; ++field)
            table.setFieldText(field, player[field]);
        if (!table.post()) {
            state.SkipWithError("post refused");
            break;
        }
        state.PauseTiming();
        if (table.locate(u"ID"_s, freeId))
            table.deleteRecord();
        state.ResumeTiming();
    }
}

void BM_Refresh(benchmark::State &state)
{
    RegisterTable table;
    table.open(registerOf(static_cast<int>(state.range(0))));
    table.selectIndex(u"NA"_s);
    for (auto _ : state) {
        table.refresh();
        benchmark::DoNotOptimize(table.recordCount());
    }
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(Realistic)->Arg(Large)->Repetitions(Repetitions)->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(BM_Open)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectIndex)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LocateSurnamePrefix)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LocateId)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindById)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PostNewRecord)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refresh)->Apply(sizes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
