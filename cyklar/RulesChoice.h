#pragma once

#include "SeriesDefinition.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace cyklar {

// What the rules dialog shows and what the director picks in it, as plain data.
struct RulesChoice {
    enum class Count { None, All, Best, ByType };

    std::optional<bool> individual; // nothing when neither kind is selected
    Count count = Count::None;
    QString best;                      // "najlepszych"
    std::array<QString, 4> typeCounts; // "maksy", "impy", "indywiduele", "teamy"
    bool applied = false;              // the classification applies the rules
};

// The dialog's fields for the rules of a series.
RulesChoice choiceFromRules(const SeriesRules &rules);

// Whether OK may close the dialog, and which field takes the focus when it may not:
// 0 for the number of best tournaments, 1..4 for the type counts, -1 for none.
struct RulesVerdict {
    bool accepted = false;
    int focusField = -1;
};
RulesVerdict checkRulesChoice(const RulesChoice &choice);

// The rules an accepted choice stands for.
SeriesRules rulesFromChoice(const RulesChoice &choice);

// The two lists of the tie-break group as list places: the tournaments outside the order in
// list order, and the order itself. A position that no entry holds is skipped; of two entries
// with the same position the first is listed.
struct TieBreakLists {
    QList<int> available;
    QList<int> order;
};
TieBreakLists tieBreakLists(const QList<TournamentEntry> &entries);

} // namespace cyklar
