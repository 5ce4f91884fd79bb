#include "Series.h"

#include "Cp1250.h"
#include "ResultFile.h"
#include "RulesChoice.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace cyklar {

Scoring scoringOf(const SeriesDefinition &definition)
{
    Scoring scoring;
    const SeriesRules &rules = definition.rules;
    scoring.applied = rules.applied;
    if (!rules.applied)
        return scoring;
    scoring.best = rules.all ? 0 : std::max(rules.best, 0);
    for (const int place : tieBreakLists(definition.entries).order)
        scoring.tieBreakPlaces.append(place);
    return scoring;
}

QString totalsDescription(const SeriesDefinition &definition)
{
    const SeriesRules &rules = definition.rules;
    if (!rules.applied)
        return u"Suma: punkty ze wszystkich turniejów; równe sumy bez dzielenia miejsc."_s;
    QString text;
    if (!rules.all && rules.best == 1)
        text = u"Suma: najlepszy wynik zawodnika"_s;
    else if (!rules.all && rules.best > 1)
        text = u"Suma: %1 najlepszych wyników zawodnika"_s.arg(rules.best);
    else if (!rules.all)
        text = u"Suma: punkty ze wszystkich turniejów (liczby turniejów według typu nie są stosowane: "
               u"pliki wyników nie podają typu turnieju)"_s;
    else
        text = u"Suma: punkty ze wszystkich turniejów"_s;
    const QList<int> order = tieBreakLists(definition.entries).order;
    if (order.isEmpty())
        return text + u"; przy równych sumach miejsca są dzielone."_s;
    QStringList numbers;
    for (const int place : order)
        numbers << QString::number(place + 1);
    return text + u"; przy równych sumach decydują wyniki turniejów %1, potem miejsca są dzielone."_s.arg(
                      numbers.join(u", "_s));
}

Series::Series(PlayerLookup lookup) : m_lookup(std::move(lookup)) {}

void Series::clear()
{
    m_definition.entries.clear();
    m_definition.path.clear();
    m_classification.clear();
}

void Series::applyResult(const ResultFile &result, int place, const QString &file)
{
    m_classification.ensurePointsColumns(place + 1);
    const QString name = QFileInfo(file).fileName();
    for (const ResultLine &line : result.lines) {
        // The register is asked once, when the player first gets his row.
        if (m_classification.setPoints(line.id, place, line.points, m_lookup))
            m_unknownIds << line.id;
        // The totals count such points as 0, as they always have; the director hears of them.
        if (!line.points.isEmpty() && !parseWholeNumber(line.points))
            m_notices << u"%1: %2 – punkty „%3” nie są liczbą całkowitą (liczone jako 0)"_s.arg(name, line.id,
                                                                                                line.points);
    }
}

QStringList Series::takeNotices(bool unknownIds)
{
    constexpr qsizetype ShownIds = 20;
    constexpr qsizetype ShownLines = 25;
    QStringList notices = std::exchange(m_notices, {});
    if (const qsizetype more = notices.size() - ShownLines; more > 0) {
        notices.resize(ShownLines);
        notices << u"… i %1 więcej."_s.arg(more);
    }
    if (unknownIds && !m_unknownIds.isEmpty()) {
        QString ids = m_unknownIds.mid(0, ShownIds).join(u", "_s);
        if (m_unknownIds.size() > ShownIds)
            ids += u" i %1 innych"_s.arg(m_unknownIds.size() - ShownIds);
        notices << u"Identyfikatorów nie ma w bazach zawodników: "_s + ids;
    }
    m_unknownIds.clear();
    return notices;
}

bool Series::totalAndRank()
{
    m_classification.setScoring(scoringOf(m_definition));
    const bool hadRows = m_classification.rowCount() > 0;
    m_classification.recalculateTotals();
    if (hadRows && m_classification.rowCount() == 0)
        return true;
    m_classification.sort(Classification::Suma);
    return false;
}

bool Series::recalculateTotals()
{
    if (!totalAndRank())
        return false;
    clear();
    return true;
}

QString Series::loadResultFile(const QString &path, int place, bool &lastPlayerWent)
{
    ResultFile result;
    if (!readResultFile(path, result))
        return {};
    applyResult(result, place, path);
    if (totalAndRank())
        lastPlayerWent = true;
    return result.description;
}

Series::OpenResult Series::open(const QString &path)
{
    OpenResult outcome;
    m_notices.clear();
    m_unknownIds.clear();
    DefinitionFileText file;
    if (!readDefinitionFile(path, file, &outcome.readError))
        return outcome;
    clear();
    // The ranking after each tournament decides who is dropped and where equal totals end up,
    // so every tournament is totalled as soon as it is read. Only the clearing for a tournament
    // in which nobody scored waits for the end: the tournaments after it still have to be read
    // into this series, and one of them may bring players back.
    bool lastPlayerWent = false;
    parseSeriesDefinition(path, file, m_definition, [&](const QString &resultFile, int place) {
        // Every listed tournament owns a points column, even one whose file could not be read,
        // so that list places and columns stay in step.
        m_classification.ensurePointsColumns(place + 1);
        return loadResultFile(resultFile, place, lastPlayerWent);
    });
    outcome.opened = true;
    for (const TournamentEntry &entry : std::as_const(m_definition.entries)) {
        if (entry.missing)
            outcome.missingFiles << entry.resultFile;
    }
    writeDefinition(&outcome.writeError);
    if (lastPlayerWent && m_classification.rowCount() == 0)
        clear();
    // The rules and the tie-break order come after the tournaments in the file, so the
    // tournaments were totalled in full as they were read.
    rankAfresh();
    return outcome;
}

void Series::moveDefinition(const QString &path)
{
    if (isOpen())
        m_definition.path = path;
}

bool Series::writeDefinition(QString *error) const
{
    return writeSeriesDefinition(m_definition, error);
}

Series::AddResult Series::readNewTournament(const QString &resultFile, ResultFile &result) const
{
    if (!isOpen())
        return AddResult::NotOpen;
    // A path that the definition file cannot hold would come back as another path and the
    // tournament would vanish from the series at the next opening.
    if (!wirs::cp1250::unmappableCharacters(resultFile).isEmpty())
        return AddResult::PathNotStorable;
    if (!readResultFile(resultFile, result))
        return AddResult::Unreadable;
    if (result.description.isEmpty())
        return AddResult::NoDescription;
    return AddResult::Added;
}

Series::AddResult Series::addAtEnd(const QString &resultFile)
{
    return insertBefore(int(m_definition.entries.size()), resultFile);
}

Series::AddResult Series::insertBefore(int place, const QString &resultFile)
{
    ResultFile result;
    const AddResult read = readNewTournament(resultFile, result);
    if (read != AddResult::Added)
        return read;
    place = std::clamp(place, 0, int(m_definition.entries.size()));
    // The columns of an open series match its list, except for the one a tournament that could
    // not be read leaves behind at the end; a new column goes in at the list place either way.
    m_classification.ensurePointsColumns(place);
    m_classification.insertPointsColumn(place);
    applyResult(result, place, resultFile);
    // The tie-break order names entries, not places, so it follows the entries as they move;
    // the file numbers its "Waga" keys from the places when it is written.
    m_definition.entries.insert(place, {result.description, resultFile, 0});
    recalculateTotals();
    return AddResult::Added;
}

void Series::removeTournament(int place)
{
    if (!isOpen() || place < 0 || place >= m_definition.entries.size())
        return;
    const int v = m_definition.entries[place].tieBreak;
    m_definition.entries.removeAt(place);
    if (v > 0)
        for (TournamentEntry &e : m_definition.entries)
            if (e.tieBreak > v)
                --e.tieBreak;
    m_classification.removePointsColumn(place);
    recalculateTotals();
}

void Series::setEntryName(int place, const QString &name)
{
    if (place >= 0 && place < m_definition.entries.size())
        m_definition.entries[place].name = name;
}

void Series::rankAfresh()
{
    if (isOpen() && scoringOf(m_definition) != m_classification.scoring())
        totalAndRank();
}

void Series::setRules(const SeriesRules &rules)
{
    m_definition.rules = rules;
    m_definition.rules.normalize();
    rankAfresh();
}

void Series::setTieBreakOrder(const QList<int> &places)
{
    for (TournamentEntry &e : m_definition.entries)
        e.tieBreak = 0;
    int k = 0;
    for (const int place : places)
        if (place >= 0 && place < m_definition.entries.size() && m_definition.entries[place].tieBreak == 0)
            m_definition.entries[place].tieBreak = ++k;
    rankAfresh();
}

} // namespace cyklar
