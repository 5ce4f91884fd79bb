#pragma once

// What the import's benchmarks share: a register opened with the record rules attached, as the
// command-line tool opens it, and one import of a file into it.

#include "RecordRules.h"
#include "RegisterImport.h"
#include "RegisterTable.h"
#include "SharedSettings.h"

#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>

namespace wirs::bench {

struct OpenRegister {
    // `settingsFile` gives the rules their lists (a missing file gives the defaults).
    OpenRegister(const QString &location, const QString &settingsFile)
        : rules(readRegistaLists(SharedSettings(settingsFile), registaModeFromArguments({})))
    {
        table.open(location);
        rules.seedCounter(table);
        rules.attach(table, nullptr, nullptr);
    }
    RegisterTable table;
    regista::RecordRules rules;
};

inline regista::ImportCounts importFile(OpenRegister &reg, const QString &source, const QString &report)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the interchange file");
    regista::RegisterImport import(reg.table, reg.rules);
    import.run(file, report);
    return import.counts();
}

inline void reportCounts(benchmark::State &state, const regista::ImportCounts &counts)
{
    state.counters["added"] = counts.added;
    state.counters["changed"] = counts.changed;
    state.counters["rejected"] = counts.rejected ? 1 : 0;
}

} // namespace wirs::bench
