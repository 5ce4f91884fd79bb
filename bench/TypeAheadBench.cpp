// One type-ahead keystroke in Startel's register grids: the key is turned into text and both
// registers (90,000 federation members above, 1,000 local players below) are positioned on the
// first row that begins with it. The target is under 1 ms for the whole keystroke. Five-digit
// identifiers below 90000 leave too few for 90,000 members, so theirs spread over 00001..99999.
//
// The characters typed before the measured one are typed with the timer paused, so each
// iteration times exactly one keystroke: a third letter of a surname, a third digit of an
// identifier, or a first character that also switches both registers to the other order.

#include "NameCase.h"
#include "PlayerGenerator.h"
#include "RegisterTable.h"
#include "TypeAhead.h"

#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace wirs;
using namespace wirs::generator;
using startel::TypeAhead;

namespace {

constexpr int FederationPlayers = 90000;
constexpr int LocalPlayers = 1000;
constexpr int Samples = 256;

struct Registers {
    QTemporaryDir root;
    QString federation;
    QString local;
};

// Built once per process, outside any timed loop.
const Registers &registers()
{
    static Registers built = [] {
        Registers r;
        r.federation = r.root.filePath(u"zoza"_s);
        r.local = r.root.filePath(u"lokalna"_s);
        PlayerGenerator generator(0x7A4EAD);
        buildRegister(r.federation, generator.federationPlayers(FederationPlayers, 1, LastId));
        buildRegister(r.local, generator.localPlayers(LocalPlayers));
        return r;
    }();
    return built;
}

// Both registers open and ordered by surname, as the window leaves them.
struct Grids {
    Grids()
    {
        federation.open(registers().federation);
        local.open(registers().local);
        federation.selectIndex(u"NA"_s);
        local.selectIndex(u"NA"_s);
    }
    RegisterTable federation;
    RegisterTable local;
    TypeAhead typeAhead{federation, local};
};

// What a director types: three characters taken from rows spread over the register, letters
// of a surname in capitals or digits of an identifier.
QStringList beginnings(const RegisterTable &table, Field field)
{
    QStringList texts;
    const int step = qMax(1, table.recordCount() / Samples);
    for (int p = 0; p < table.recordCount() && texts.size() < Samples; p += step) {
        const QString text = upperText(table.textAt(p, int(field)).left(3));
        if (text.size() == 3 &&
            std::all_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); }))
            texts << text;
    }
    return texts;
}

// A key as the grid receives it: A-Z and digits with their key codes, Polish letters as text.
TypeAhead::Outcome press(TypeAhead &typeAhead, QChar c)
{
    int key = 0;
    if (c >= u'A' && c <= u'Z')
        key = Qt::Key_A + (c.unicode() - u'A');
    else if (c >= u'0' && c <= u'9')
        key = Qt::Key_0 + (c.unicode() - u'0');
    return typeAhead.handleKey(key, Qt::NoModifier, QString(c));
}

// Times the last character of each beginning, after the ones before it.
void timeLastCharacter(benchmark::State &state, Grids &grids, const QStringList &texts)
{
    qsizetype i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString &text = texts[i];
        i = (i + 1) % texts.size();
        grids.typeAhead.clear();
        for (qsizetype k = 0; k + 1 < text.size(); ++k)
            press(grids.typeAhead, text[k]);
        state.ResumeTiming();
        press(grids.typeAhead, text.back());
    }
    if (grids.typeAhead.text().isEmpty())
        state.SkipWithError("the keystrokes were not taken");
}

void BM_ThirdLetterOfASurname(benchmark::State &state)
{
    Grids grids;
    timeLastCharacter(state, grids, beginnings(grids.federation, Field::NAZWISKO));
    state.SetLabel("e.g. W after KO, both registers by surname");
}

void BM_ThirdDigitOfAnIdentifier(benchmark::State &state)
{
    Grids grids;
    grids.federation.selectIndex(QString());
    grids.local.selectIndex(QString());
    timeLastCharacter(state, grids, beginnings(grids.federation, Field::ID));
    state.SetLabel("both registers by identifier");
}

// The first character of a search changes the order of both registers when it is of the other
// kind: a digit over surname order, a letter over identifier order.
void BM_FirstCharacterSwitchesOrder(benchmark::State &state)
{
    const bool digit = state.range(0) != 0;
    Grids grids;
    const QString characters = digit ? u"1234567890"_s : u"KNWSMZBLPA"_s;
    const QString otherIndex = digit ? u"NA"_s : QString();
    qsizetype i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        grids.typeAhead.clear();
        grids.federation.selectIndex(otherIndex);
        grids.local.selectIndex(otherIndex);
        const QChar c = characters[i];
        i = (i + 1) % characters.size();
        state.ResumeTiming();
        press(grids.typeAhead, c);
    }
    state.SetLabel(digit ? "digit over surname order" : "letter over identifier order");
}

} // namespace

BENCHMARK(BM_ThirdLetterOfASurname)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ThirdDigitOfAnIdentifier)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FirstCharacterSwitchesOrder)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
