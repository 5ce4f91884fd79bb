#pragma once

#include "NameCase.h"
#include "Numbers.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

namespace cyklar {

// One tournament of a series. Its number is its place in the list plus one; its place is also
// the place of its points column in the classification.
struct TournamentEntry {
    QString name;
    QString resultFile; // as the definition holds it, and written back so
    int tieBreak = 0;   // 0: not in the tie-break order; k: the k-th tournament of that order
    // Its result file could not be found when the series was opened: it stays in the series
    // and its definition, and counts no points until its file is there again.
    bool missing = false;
    bool operator==(const TournamentEntry &) const = default;
};

// The rules of a classification as the director sets them. They are kept with the series; the
// totals use them only when `applied` is set, otherwise every tournament counts in full and
// equal totals are not split.
struct SeriesRules {
    bool individual = true;
    bool all = true;
    int best = 0;
    int maxy = 0;
    int impy = 0;
    int indy = 0;
    int team = 0;
    // The classification counts each player's best results and splits equal totals by the
    // tie-break order. Kept in the file under a key of our own, written only when set, so that
    // a definition that does not use it stays as it always was.
    bool applied = false;

    // Wide enough that four counts near the limit of int cannot overflow.
    qint64 typeCountSum() const { return qint64(maxy) + impy + indy + team; }
    // Restores the invariants: with all, no best and no counts; with best, no counts; with
    // neither best nor counts that add up to something, all.
    void normalize();
    bool operator==(const SeriesRules &) const = default;
};

struct SeriesDefinition {
    QString path; // empty while no series is open
    QList<TournamentEntry> entries;
    SeriesRules rules;

    bool isOpen() const { return !path.isEmpty(); }
    // The highest tie-break position held by an entry.
    int tieBreakCount() const;
};

// Reads one tournament's results into the classification at a list place and returns the
// tournament's description (empty when the file gave none).
using ResultLoader = std::function<QString(const QString &resultFile, int place)>;

// A whole decimal number typed into a field: an optional sign and digits, blanks and control
// characters around them allowed; nothing when the text is anything else or does not fit an int.
inline std::optional<int> parseWholeNumber(QStringView text)
{
    return wirs::parseInteger(wirs::trimText(text));
}

// The text of a definition file as read, before the result files are looked at.
struct DefinitionFileText {
    QByteArray bytes; // empty for a missing file
};

// Reads the definition file. A missing file is an empty definition (that is how a new series
// starts); false with `error` set only when the file exists but cannot be read, because writing
// the definition back would then wipe a file that was never read.
bool readDefinitionFile(const QString &path, DefinitionFileText &file, QString *error = nullptr);

// The file a tournament's result file names, as the programs find their register folders:
// "C:\..." through the Wine prefix, backslashes as separators, a relative path relative to the
// definition's folder, the file name in any letter case. Empty when no such file is there.
QString resolveResultFile(const QString &definitionPath, const QString &resultFile);

// Fills `definition` from the file text: every listed tournament, each loaded with `load` as
// soon as it is listed (from its resolved file; with an empty path for one whose file is not
// there, which is kept, marked missing, so that the definition is never cut down); then the
// tie-break order and the rules. An entry without a name takes the description its result
// file gives, failing that the file's base name, so that no listed tournament is nameless. The
// path is set to `path`.
void parseSeriesDefinition(const QString &path, const DefinitionFileText &file, SeriesDefinition &definition,
                           const ResultLoader &load);

// The bytes of a new definition file (Windows-1250, CR LF, fixed order of keys).
QByteArray seriesDefinitionBytes(const SeriesDefinition &definition);

// Writes the definition to its file atomically; does nothing (and succeeds) while no series is
// open. On failure the old file is whole and `error` says, in Polish, which file and why.
bool writeSeriesDefinition(const SeriesDefinition &definition, QString *error = nullptr);

} // namespace cyklar
