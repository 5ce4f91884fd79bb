#include "Classification.h"

#include <algorithm>
#include <functional>

#include "PolishCollation.h"
#include "SeriesDefinition.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace cyklar {

namespace {

int sign(qint64 value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// The key of one row in the column being sorted: the total for "Suma", the text otherwise.
struct SortKey {
    qint64 number = 0;
    QString text;
};

class RowSorter {
public:
    RowSorter(QList<PlayerRow> &rows, int column, int direction)
        : m_rows(rows), m_column(column), m_direction(direction)
    {
    }

    // The quicksort the rankings have always been made with. It is not stable, so its exact
    // steps decide where rows with equal keys end up; they must not change.
    void sort(qsizetype lo, qsizetype hi)
    {
        // Disjoint parts may be sorted in any order without changing the result, so the smaller
        // part recurses and the larger one loops: the stack stays shallow on any input.
        while (lo < hi) {
            const SortKey pivot = key(m_rows[(lo + hi) / 2]);
            qsizetype i = lo;
            qsizetype j = hi;
            do {
                while (compare(key(m_rows[i]), pivot) == m_direction)
                    ++i;
                while (compare(pivot, key(m_rows[j])) == m_direction)
                    --j;
                if (i <= j) {
                    if (i != j)
                        m_rows.swapItemsAt(i, j);
                    ++i;
                    --j;
                }
            } while (i <= j);
            if (j - lo < hi - i) {
                if (lo < j)
                    sort(lo, j);
                lo = i;
            } else {
                if (i < hi)
                    sort(i, hi);
                hi = j;
            }
        }
    }

private:
    SortKey key(const PlayerRow &row) const
    {
        switch (m_column) {
        case Classification::Lp:
            return {0, QString::number(row.lp)};
        case Classification::ID:
            return {0, row.id};
        case Classification::Zawodnik:
            return {0, row.name};
        case Classification::WK:
            return {0, row.wk};
        case Classification::OK:
            return {0, row.district};
        case Classification::Inf:
            return {0, row.info};
        default:
            return {row.total, {}};
        }
    }

    // Totals by value; texts without regard to case, in the Polish alphabet.
    int compare(const SortKey &a, const SortKey &b) const
    {
        if (m_column == Classification::Suma)
            return sign(a.number - b.number);
        return sign(wirs::collation::compare(a.text, b.text));
    }

    QList<PlayerRow> &m_rows;
    int m_column;
    int m_direction;
};

} // namespace

const QStringList &Classification::fixedTitles()
{
    static const QStringList titles{u"Lp"_s, u"ID"_s, u"Zawodnik"_s, u"WK"_s, u"OK"_s, u"Inf"_s, u"Suma"_s};
    return titles;
}

void Classification::clear()
{
    m_rows.clear();
    m_zeroRows.clear();
    m_pointsColumns = 0;
    m_index.clear();
    m_indexValid = true;
}

QString Classification::cellText(int row, int column) const
{
    const PlayerRow &r = m_rows[row];
    switch (column) {
    case Lp:
        return r.place.isEmpty() ? QString::number(r.lp) : r.place;
    case ID:
        return r.id;
    case Zawodnik:
        return r.name;
    case WK:
        return r.wk;
    case OK:
        return r.district;
    case Inf:
        return r.info;
    case Suma:
        return QString::number(r.total);
    default: {
        const int place = column - FixedColumns;
        return place < r.points.size() ? r.points[place] : QString();
    }
    }
}

QString Classification::columnTitle(int column) const
{
    return column < FixedColumns ? fixedTitles()[column] : QString::number(column - FixedColumns + 1);
}

void Classification::ensurePointsColumns(int count)
{
    m_pointsColumns = std::max(m_pointsColumns, count);
}

void Classification::removePointsColumn(int place)
{
    if (place < 0 || place >= m_pointsColumns)
        return;
    for (QList<PlayerRow> *rows : {&m_rows, &m_zeroRows}) {
        for (PlayerRow &r : *rows) {
            if (place < r.points.size()) {
                r.points.removeAt(place);
                r.values.removeAt(place);
            }
        }
    }
    --m_pointsColumns;
}

void Classification::insertPointsColumn(int place)
{
    if (place < 0 || place > m_pointsColumns)
        return;
    for (QList<PlayerRow> *rows : {&m_rows, &m_zeroRows}) {
        for (PlayerRow &r : *rows) {
            // A row whose points end before the place has nothing to move.
            if (place < r.points.size()) {
                r.points.insert(place, QString());
                r.values.insert(place, 0);
            }
        }
    }
    ++m_pointsColumns;
}

int Classification::indexOf(const QString &id)
{
    if (!m_indexValid) {
        m_index.clear();
        m_index.reserve(m_rows.size());
        for (int i = 0; i < m_rows.size(); ++i)
            m_index.insert(m_rows[i].id, i);
        m_indexValid = true;
    }
    return m_index.value(id, -1);
}

bool Classification::setPoints(const QString &id, int place, const QString &points,
                               const PlayerLookup &lookup)
{
    bool unnamed = false;
    ensurePointsColumns(place + 1);
    int index = indexOf(id);
    if (index < 0) {
        const auto zero = std::find_if(m_zeroRows.begin(), m_zeroRows.end(),
                                       [&id](const PlayerRow &r) { return r.id == id; });
        if (zero != m_zeroRows.end()) {
            index = int(m_rows.size());
            m_rows.append(std::move(*zero));
            m_zeroRows.erase(zero);
            m_index.insert(id, index);
        }
    }
    if (index < 0) {
        PlayerRow row;
        row.id = id;
        if (lookup) {
            if (const std::optional<wirs::PlayerRecord> record = lookup(id)) {
                row.name = (*record)[wirs::Field::NAZWISKO] + u' ' + (*record)[wirs::Field::IMIE];
                row.wk = (*record)[wirs::Field::WK];
                row.district = (*record)[wirs::Field::OKREG];
                row.info = (*record)[wirs::Field::INFO];
            } else {
                unnamed = true;
            }
        }
        index = int(m_rows.size());
        m_rows.append(std::move(row));
        m_index.insert(id, index);
    }
    // Totals are worked out after every tournament read, so each cell is read as a number once,
    // when it is set, rather than at every totalling.
    PlayerRow &row = m_rows[index];
    if (row.points.size() <= place) {
        row.points.resize(place + 1);
        row.values.resize(place + 1);
    }
    row.points[place] = points;
    row.values[place] = pointsValue(points);
    return unnamed;
}

int Classification::pointsValue(QStringView text)
{
    return parseWholeNumber(text).value_or(0);
}

std::optional<int> resultAt(const PlayerRow &row, int place)
{
    if (place < 0 || place >= row.points.size() || row.points[place].isEmpty())
        return std::nullopt;
    // A value other than 0 was read from a number; only a 0 needs its text looked at again.
    if (row.values[place] != 0)
        return row.values[place];
    return parseWholeNumber(row.points[place]);
}

qint64 Classification::totalOf(const PlayerRow &row) const
{
    qint64 total = 0;
    if (!m_scoring.applied || m_scoring.best <= 0 || m_scoring.best >= row.values.size()) {
        for (const int value : row.values)
            total += value;
        return total;
    }
    // The worst results are dropped; a tournament he did not play is no result at all, so
    // with fewer results than `best` every one of them counts.
    QList<int> results;
    results.reserve(row.values.size());
    for (int p = 0; p < row.values.size(); ++p)
        if (const std::optional<int> result = resultAt(row, p))
            results.append(*result);
    const qsizetype counted = std::min<qsizetype>(m_scoring.best, results.size());
    std::partial_sort(results.begin(), results.begin() + counted, results.end(), std::greater<>());
    for (qsizetype i = 0; i < counted; ++i)
        total += results[i];
    return total;
}

int Classification::recalculateTotals()
{
    int removed = 0;
    qsizetype kept = 0;
    QList<PlayerRow> leaving;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        PlayerRow &r = m_rows[i];
        r.total = totalOf(r);
        if (r.total == 0) {
            ++removed;
            leaving.append(std::move(r));
            continue;
        }
        if (kept != i)
            m_rows[kept] = std::move(r);
        ++kept;
    }
    if (removed > 0)
        m_rows.resize(kept);
    // A player whose points were changed from under him (a tournament removed) is back with
    // the total he now has; the sort that follows gives him his place.
    bool returned = false;
    for (qsizetype i = 0; i < m_zeroRows.size();) {
        PlayerRow &r = m_zeroRows[i];
        r.total = totalOf(r);
        if (r.total == 0) {
            ++i;
            continue;
        }
        m_rows.append(std::move(r));
        m_zeroRows.removeAt(i);
        returned = true;
    }
    m_zeroRows.append(leaving);
    if (removed > 0 || returned)
        m_indexValid = false;
    return removed;
}

void Classification::sort(int column)
{
    if (column < 0 || column >= FixedColumns)
        return;
    const int d = m_directions[column];
    m_directions[column] = -d;
    const int direction = column == Suma ? 1 : d;
    for (PlayerRow &r : m_rows)
        r.place.clear();
    if (column == Suma && m_scoring.applied) {
        rankByScoring();
        return;
    }
    if (m_rows.size() > 1) {
        RowSorter(m_rows, column, direction).sort(0, m_rows.size() - 1);
        m_indexValid = false;
    }
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i].lp = i + 1;
}

namespace {

// Who stands higher by the tie-break tournaments: a result above no result, then the higher
// points. Negative when `a` stands higher, positive when `b` does, 0 when they are equal there.
int compareByTieBreak(const PlayerRow &a, const PlayerRow &b, const QList<int> &places)
{
    for (const int place : places) {
        const std::optional<int> ra = resultAt(a, place);
        const std::optional<int> rb = resultAt(b, place);
        if (ra.has_value() != rb.has_value())
            return ra ? -1 : 1;
        if (ra && *ra != *rb)
            return *ra > *rb ? -1 : 1;
    }
    return 0;
}

} // namespace

void Classification::rankByScoring()
{
    const QList<int> &places = m_scoring.tieBreakPlaces;
    const auto standsEqual = [&places](const PlayerRow &a, const PlayerRow &b) {
        return a.total == b.total && compareByTieBreak(a, b, places) == 0;
    };
    // Rows that share a place are listed by name, so that the order does not depend on the
    // order the results came in.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&places](const PlayerRow &a, const PlayerRow &b) {
        if (a.total != b.total)
            return a.total > b.total;
        if (const int byTieBreak = compareByTieBreak(a, b, places))
            return byTieBreak < 0;
        if (const int byName = wirs::collation::compare(a.name, b.name))
            return byName < 0;
        return a.id < b.id;
    });
    m_indexValid = false;
    for (qsizetype first = 0; first < m_rows.size();) {
        qsizetype last = first;
        while (last + 1 < m_rows.size() && standsEqual(m_rows[first], m_rows[last + 1]))
            ++last;
        for (qsizetype i = first; i <= last; ++i) {
            m_rows[i].lp = int(i + 1);
            m_rows[i].place = first == last ? QString() : u"%1–%2"_s.arg(first + 1).arg(last + 1);
        }
        first = last + 1;
    }
}

} // namespace cyklar
