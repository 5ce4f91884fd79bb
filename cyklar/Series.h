#pragma once

#include "Classification.h"
#include "SeriesDefinition.h"

#include <QString>

namespace cyklar {

struct ResultFile;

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
    void ClearSeries();

    // Reads one result file into points column `place` and returns its description; a file
    // that cannot be opened changes nothing and gives an empty description.
    QString LoadResultFile(const QString &path, int place);

    // Totals every player and drops those without points, then orders by total. When the last
    // player goes that way the series is cleared (true returned); a classification that had no
    // player at all is left open.
    bool RecalculateTotals();

    // Opens the definition file at `path` (a missing one is a new, empty series), reads every
    // listed tournament's results and writes the definition back at once. False when the file
    // exists but cannot be read: then the open series stays as it was.
    struct OpenResult {
        bool opened = false;
        QString readError;  // the file could not be read; nothing changed
        QString writeError; // opened, but the definition could not be written back
    };
    OpenResult ReadSeriesDefinition(const QString &path);

    // Writes the open definition; true while none is open.
    bool WriteSeriesDefinition(QString *error = nullptr) const;

    enum class AddResult { Added, NotOpen, Unreadable, NoDescription, PathNotStorable };
    // Adds the tournament of a result file at the end of the list, named by its description.
    AddResult AddAtEnd(const QString &resultFile);

    // Removes the tournament at `place` with its points column; the tie-break order closes up.
    // Does nothing without an open series or with an empty list.
    void RemoveTournament(int place);

    void SortClassification(int column) { m_classification.sort(column); }

    // Edits of the rules and descriptions dialogs.
    void setEntryName(int place, const QString &name);
    void setRules(const SeriesRules &rules);
    // The entries at these places, in this order, form the tie-break order; all others leave it.
    void setTieBreakOrder(const QList<int> &places);

private:
    void applyResult(const ResultFile &result, int place);

    SeriesDefinition m_definition;
    Classification m_classification;
    PlayerLookup m_lookup;
};

} // namespace cyklar
