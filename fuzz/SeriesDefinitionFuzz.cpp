// Reads arbitrary bytes as a series definition file. Must never crash or loop (a huge "IleT" in
// particular), and what it writes back must read back as the same definition.
//
// "@/" in the input stands for a folder holding the result files "a.pdx" and "b.pdx", so that
// definitions naming them (see the seeds) list tournaments and exercise names and the tie-break
// order.
#include "Cp1250.h"
#include "NameCase.h"
#include "SeriesDefinition.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

QByteArray resultFolder()
{
    static QTemporaryDir folder;
    static const QByteArray path = [] {
        for (const QString &name : {u"a.pdx"_s, u"b.pdx"_s}) {
            QFile f(folder.filePath(name));
            if (!f.open(QIODevice::WriteOnly) || f.write("Opis\r\n00001,1\r\n") < 0)
                std::abort();
        }
        return QFile::encodeName(folder.path()) + '/';
    }();
    return path;
}

cyklar::SeriesDefinition read(const QByteArray &bytes)
{
    cyklar::SeriesDefinition definition;
    int loads = 0;
    cyklar::parseSeriesDefinition(u"x.ddf"_s, {bytes}, definition, [&](const QString &, int place) {
        // Each tournament is loaded once, at the place it has just been given.
        if (place != loads++ || place + 1 != definition.entries.size())
            std::abort();
        return QString();
    });
    return definition;
}

void checkInvariants(const cyklar::SeriesDefinition &d)
{
    const cyklar::SeriesRules &r = d.rules;
    // Counts that cancel out would pass a check of their sum: each one must be 0.
    const bool noCounts = r.maxy == 0 && r.impy == 0 && r.indy == 0 && r.team == 0;
    if (r.all && (r.best != 0 || !noCounts))
        std::abort();
    if (r.best > 0 && !noCounts)
        std::abort();
    if (!r.all && r.best <= 0 && r.typeCountSum() == 0)
        std::abort();
    // The tie-break order is 1..K with each position held once.
    QList<int> held(d.entries.size() + 1, 0);
    for (const cyklar::TournamentEntry &e : d.entries) {
        if (e.tieBreak < 0 || e.tieBreak > d.entries.size() || wirs::trimText(e.name).isEmpty())
            std::abort();
        if (e.tieBreak > 0 && held[e.tieBreak]++ > 0)
            std::abort();
    }
    const int k = d.tieBreakCount();
    for (int i = 1; i <= k; ++i)
        if (held[i] != 1)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    bytes.replace("@/", resultFolder());
    const cyklar::SeriesDefinition first = read(bytes);
    checkInvariants(first);
    const QByteArray written = cyklar::seriesDefinitionBytes(first);
    const cyklar::SeriesDefinition second = read(written);
    // A definition without tournaments is read with the default rules whatever it holds, so
    // the rules come back only with the tournaments.
    if (second.entries.size() != first.entries.size() ||
        (!first.entries.isEmpty() && second.rules != first.rules))
        std::abort();
    // A path comes back as the file can hold it: what Windows-1250 cannot hold is written as "?"
    // (a tournament whose file is away is kept, whatever its path holds).
    const auto storable = [](const QString &text) {
        return wirs::cp1250::toUnicode(wirs::cp1250::fromUnicode(wirs::trimText(text)));
    };
    for (qsizetype i = 0; i < first.entries.size(); ++i) {
        if (second.entries[i].resultFile != storable(first.entries[i].resultFile) ||
            second.entries[i].tieBreak != first.entries[i].tieBreak)
            std::abort();
    }
    // Written back, the file reads as what it says: with tournaments at once, without them from
    // the second writing on (the first one may still carry rules the reader then ignores).
    const QByteArray rewritten = cyklar::seriesDefinitionBytes(second);
    if (!first.entries.isEmpty() && rewritten != written)
        std::abort();
    if (cyklar::seriesDefinitionBytes(read(rewritten)) != rewritten)
        std::abort();
    return 0;
}
