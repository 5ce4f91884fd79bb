/*
 * Maps the series rules to the rules dialog's fields and back, and checks a choice before the
 * dialog closes. The dialog keeps numbers as text, so choiceFromRules writes them as strings and
 * rulesFromChoice parses them, counting all tournaments when no usable count remains.
 * tieBreakLists splits the tournaments into those outside the tie-break order and the order
 * itself.
 */
#include "RulesChoice.h"

namespace cyklar {

RulesChoice choiceFromRules(const SeriesRules &rules)
{
    RulesChoice choice;
    choice.individual = rules.individual;
    choice.applied = rules.applied;
    // A best count below 1 means the per-type counts apply.
    if (rules.all) {
        choice.count = RulesChoice::Count::All;
    } else if (rules.best < 1) {
        choice.count = RulesChoice::Count::ByType;
        choice.typeCounts = {QString::number(rules.maxy), QString::number(rules.impy),
                             QString::number(rules.indy), QString::number(rules.team)};
    } else {
        choice.count = RulesChoice::Count::Best;
        choice.best = QString::number(rules.best);
    }
    return choice;
}

RulesVerdict checkRulesChoice(const RulesChoice &choice)
{
    // Neither kind selected: refused, with no field to focus.
    if (!choice.individual)
        return {false, -1};
    switch (choice.count) {
    case RulesChoice::Count::All:
        return {true, -1};
    case RulesChoice::Count::Best: {
        const std::optional<int> best = parseWholeNumber(choice.best);
        // The field must parse to at least 1; otherwise focus goes to field 0.
        return best && *best >= 1 ? RulesVerdict{true, -1} : RulesVerdict{false, 0};
    }
    case RulesChoice::Count::ByType: {
        qint64 sum = 0;
        int focus = -1;
        // focus ends on the last field that does not parse: "0", "x", "0", "y" sum to 0 and focus
        // field 4, while four parsed zeros also fail and focus field 1.
        for (int i = 0; i < 4; ++i) {
            const std::optional<int> n = parseWholeNumber(choice.typeCounts[size_t(i)]);
            if (!n)
                focus = i + 1;
            sum += n.value_or(0);
        }
        if (sum >= 1)
            return {true, -1};
        return {false, focus < 0 ? 1 : focus};
    }
    case RulesChoice::Count::None:
        break;
    }
    return {false, -1};
}

SeriesRules rulesFromChoice(const RulesChoice &choice)
{
    SeriesRules rules;
    // With neither kind selected the series counts as individual.
    rules.individual = choice.individual.value_or(true);
    rules.all = choice.count == RulesChoice::Count::All;
    rules.applied = choice.applied;
    if (!rules.all && choice.count == RulesChoice::Count::Best) {
        rules.best = parseWholeNumber(choice.best).value_or(0);
        // A best count of 0, or one that does not parse, means all tournaments.
        if (rules.best == 0)
            rules.all = true;
    }
    if (!rules.all && choice.count == RulesChoice::Count::ByType) {
        rules.maxy = parseWholeNumber(choice.typeCounts[0]).value_or(0);
        rules.impy = parseWholeNumber(choice.typeCounts[1]).value_or(0);
        rules.indy = parseWholeNumber(choice.typeCounts[2]).value_or(0);
        rules.team = parseWholeNumber(choice.typeCounts[3]).value_or(0);
        // Per-type counts summing to 0 also fall back to all tournaments.
        if (rules.typeCountSum() == 0)
            rules.all = true;
    }
    rules.normalize();
    return rules;
}

TieBreakLists tieBreakLists(const QList<TournamentEntry> &entries)
{
    TieBreakLists lists;
    int highest = 0;
    for (int i = 0; i < entries.size(); ++i) {
        // An entry with no positive position belongs to the available list.
        if (entries[i].tieBreak <= 0)
            lists.available.append(i);
        else
            highest = std::max(highest, entries[i].tieBreak);
    }
    // Positions are few (one per tournament), so a pass per position costs nothing.
    for (int k = 1; k <= highest; ++k) {
        // With positions 0, 2, 2, 0, 5: available is [0, 3], order is [1, 4]; entry 2 loses
        // position 2 to entry 1 and is in neither list.
        for (int i = 0; i < entries.size(); ++i) {
            if (entries[i].tieBreak == k) {
                lists.order.append(i);
                break;
            }
        }
    }
    return lists;
}

} // namespace cyklar
