#pragma once

#include "Classification.h"
#include "SeriesDefinition.h"

#include <QString>
#include <QStringList>
#include <utility>

namespace cyklar {

struct ResultFile;

// How a definition's rules make the totals: the plain sum unless they are applied. Counts by
// type of tournament cannot be applied (a result file does not say its type), so with them
// every tournament counts.
Scoring scoringOf(const SeriesDefinition &definition);

// One line for printouts and exports that says which totals the classification shows.
QString totalsDescription(const SeriesDefinition &definition);

// The open series: its definition (tournaments, rules, tie-break order) and its
// classification, kept in step so that the tournament at list place p owns points column p.
class Series {
public:
    explicit Series(PlayerLookup lookup = {});

    void setLookup(PlayerLookup lookup) { m_lookup = std::move(lookup); }

    const SeriesDefinition &definition() const { return m_definition; }
    const Classification &classification() const { return m_classification; }
    bool isOpen() const { return m_definition.isOpen(); }
    const QList<TournamentEntry> &entries() const { return m_definition.entries; }

    // Back to the state at start: no series open, no tournaments, no players. The rules and
    // the sort directions stay.
    void clear();

    // Totals every player and drops those without points, then orders by total. When the last
    // player goes that way the series is cleared (true returned); a classification that had no
    // player at all is left open.
    bool recalculateTotals();

    // Opens the definition file at `path` (a missing one is a new, empty series), reads every
    // listed tournament's results and writes the definition back at once. Each tournament is
    // totalled and ranked as soon as it is read, so the players it leaves without points are
    // gone before the next one comes. When no player is left at the end the series is cleared,
    // as any change that takes the last player does.
    struct OpenResult {
        bool opened = false; // false: the file exists but could not be read; nothing changed
        QString readError;
        QString writeError;       // opened, but the definition could not be written back
        QStringList missingFiles; // listed tournaments whose result file is not there
    };
    OpenResult open(const QString &path);

    // What the result files read since the last call held that the director should know of, a
    // line each: points that are no whole number (counted as 0), and with `unknownIds` the
    // identifiers that no register knows (met only when a lookup is set; not worth listing
    // while a register is closed, which already explains the missing names). Long lists are cut
    // short, saying how much more there was.
    QStringList takeNotices(bool unknownIds = true);

    // Writes the open definition; true while none is open.
    bool writeDefinition(QString *error = nullptr) const;
    // The open series is kept in another file from now on (its own cannot be written).
    void moveDefinition(const QString &path);

    enum class AddResult { Added, NotOpen, Unreadable, NoDescription, PathNotStorable };
    // Adds the tournament of a result file at the end of the list, named by its description.
    AddResult addAtEnd(const QString &resultFile);

    // Adds the tournament of a result file before the one at `place` (at the end when `place` is
    // past the list): its points column goes in before that tournament's, the later tournaments
    // and their columns move one place on, and each keeps its place in the tie-break order.
    AddResult insertBefore(int place, const QString &resultFile);

    // Removes the tournament at `place` with its points column; the tie-break order closes up.
    // Does nothing without an open series or with an empty list.
    void removeTournament(int place);

    void sortClassification(int column) { m_classification.sort(column); }

    // Edits of the rules and descriptions dialogs. The rules and the tie-break order rank the
    // classification afresh at once when they are applied (a player they leave at 0 is hidden,
    // as any other; the series stays open).
    void setEntryName(int place, const QString &name);
    void setRules(const SeriesRules &rules);
    // The entries at these places, in this order, form the tie-break order; all others leave it.
    void setTieBreakOrder(const QList<int> &places);

private:
    // Reads one result file into points column `place`, then totals and ranks; returns the
    // file's description, empty when it cannot be opened (which changes nothing).
    QString loadResultFile(const QString &path, int place, bool &lastPlayerWent);
    // `file` names the result file in the notices.
    void applyResult(const ResultFile &result, int place, const QString &file);
    // Reads a result file that may join the series; Added when it can.
    AddResult readNewTournament(const QString &resultFile, ResultFile &result) const;
    // Totals, drops the players without points and ranks by total. True when that took the
    // last player; the caller decides when the series is cleared for it.
    bool totalAndRank();
    // After a change of the rules: totals and ranks again without ever clearing the series.
    void rankAfresh();

    SeriesDefinition m_definition;
    Classification m_classification;
    PlayerLookup m_lookup;
    QStringList m_notices;
    QStringList m_unknownIds; // in the order met, each once
};

} // namespace cyklar
