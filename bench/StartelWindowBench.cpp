// Startel's window coming up on a federation register of 89,999 players and a local register of
// 1,000: reading the settings, opening and ordering both registers, building the controls and
// showing the window, everything the director waits for beyond the splash.

#include "AliasMap.h"
#include "PlayerGenerator.h"
#include "StartListWindow.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace wirs::generator;

namespace {

// Every identifier below 90000, the federation's own range.
constexpr int FederationPlayers = 89999;
constexpr int LocalPlayers = 1000;

// The registers and the settings file naming them, built once, outside the timed loop.
const QTemporaryDir &workplace()
{
    static QTemporaryDir root;
    static const bool built = [] {
        PlayerGenerator generator(0x57A27E1u);
        const QString federation = root.filePath(u"ZOZA"_s);
        const QString local = root.filePath(u"LOKALNA"_s);
        buildRegister(federation, generator.federationPlayers(FederationPlayers));
        buildRegister(local, generator.localPlayers(LocalPlayers));
        QFile settings(root.filePath(u"WINWIRS.INI"_s));
        if (!settings.open(QIODevice::WriteOnly))
            return false;
        settings.write("[Kartoteki]\r\nBazaZOZA=" + federation.toUtf8() +
                       "\r\nBazaLokalna=" + local.toUtf8() + "\r\n");
        qputenv("WINWIRS_INI", root.filePath(u"WINWIRS.INI"_s).toLocal8Bit());
        return true;
    }();
    if (!built)
        std::abort();
    return root;
}

void BM_WindowUp(benchmark::State &state)
{
    workplace();
    for (auto _ : state) {
        startel::StartListWindow window;
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.federationRegister().recordCount());
        state.PauseTiming();
        window.close();
        wirs::aliases::clear();
        state.ResumeTiming();
    }
    state.SetLabel("89,999 + 1,000 players");
}

} // namespace

BENCHMARK(BM_WindowUp)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
