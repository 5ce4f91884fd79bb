#pragma once

#include "RegisterTable.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace cyklar {

// The register record of an identifier, or nothing when no register holds it.
using PlayerLookup = std::function<std::optional<wirs::PlayerRecord>(const QString &id)>;

struct PlayerRow {
    int lp = 0;
    QString id;
    QString name; // surname, a blank, first name
    QString wk;
    QString district;
    QString info;
    qint64 total = 0;
    // The shared place ("3–4") of a row ranked by total under applied rules; empty otherwise,
    // when "Lp" is the row's number.
    QString place;
    QStringList points; // by list place, as read; missing or empty: no result there
    QList<int> values;  // the points as whole numbers, 0 where they are none; in step with points
};

// How the totals are made. By default every tournament counts in full and rows with equal
// totals get consecutive numbers; with `applied`, a player's `best` highest results count (all
// of them when `best` is 0) and equal totals are split by the results in the tournaments at the
// list places of `tieBreakPlaces`, in that order, those still equal sharing their places.
struct Scoring {
    bool applied = false;
    int best = 0;
    QList<int> tieBreakPlaces;
    bool operator==(const Scoring &) const = default;
};

// The classification of a series: one row per player, one points column per tournament.
// Columns 0..6 are "Lp", "ID", "Zawodnik", "WK", "OK", "Inf", "Suma"; column 7 + p holds the
// points of the tournament at list place p.
class Classification {
public:
    enum Column { Lp, ID, Zawodnik, WK, OK, Inf, Suma, FixedColumns };

    static const QStringList &fixedTitles();

    // No rows and no points columns; the sort directions and the scoring stay as they are.
    void clear();

    // Takes effect at the next totalling and ranking.
    void setScoring(const Scoring &scoring) { m_scoring = scoring; }
    const Scoring &scoring() const { return m_scoring; }

    int rowCount() const { return int(m_rows.size()); }
    int pointsColumnCount() const { return m_pointsColumns; }
    int columnCount() const { return FixedColumns + m_pointsColumns; }
    const PlayerRow &row(int index) const { return m_rows[index]; }
    QString cellText(int row, int column) const;
    QString columnTitle(int column) const;

    void ensurePointsColumns(int count);
    // The columns to its right move left.
    void removePointsColumn(int place);
    // An empty points column at `place`; the columns from there move right.
    void insertPointsColumn(int place);

    // Points of the player in the tournament at `place`, replacing what he had there. A player
    // not yet classified gets a row, named from the register found by `lookup` at that moment;
    // one whose total had fallen to 0 gets his row back, with his points.
    // True when that new row found no register record to be named from.
    bool setPoints(const QString &id, int place, const QString &points, const PlayerLookup &lookup);

    // Totals every row. A row whose total is 0 leaves the classification (the others keep
    // their order), but its points are kept while the series is open: a later change that gives
    // it a total again (a tournament removed, another added) brings it back, just as reading the
    // series afresh would. Returns how many rows left.
    int recalculateTotals();

    // Orders the rows by a column and renumbers "Lp". Each column keeps a direction that turns
    // over with every sort of it; "Suma" always orders from the highest total down and text
    // columns alternate, A to Z first. Under applied scoring "Suma" ranks: equal totals are
    // split by the tie-break tournaments and rows still equal share their place.
    void sort(int column);
    int sortDirection(int column) const { return m_directions[column]; }

    // Whole decimal number with an optional sign; 0 for anything else.
    static int pointsValue(QStringView text);

private:
    int indexOf(const QString &id);
    qint64 totalOf(const PlayerRow &row) const;
    void rankByScoring();

    QList<PlayerRow> m_rows;
    QList<PlayerRow> m_zeroRows; // players whose total is 0: not shown, their points kept
    int m_pointsColumns = 0;
    std::array<int, FixedColumns> m_directions{-1, -1, -1, -1, -1, -1, -1};
    QHash<QString, int> m_index; // identifier -> row, rebuilt when rows move
    bool m_indexValid = true;
    Scoring m_scoring;
};

// The result a player has in the tournament at `place`: his points there as a whole number, or
// nothing when he has none there (an empty cell or points that are no number).
std::optional<int> resultAt(const PlayerRow &row, int place);

} // namespace cyklar
