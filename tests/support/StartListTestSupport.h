#pragma once

#include "StartList.h"

#include <QList>
#include <QString>
#include <utility>

namespace startel::test {

// A pairs tournament at `tournamentPath` holding the rows (padded to whole pairs); pair b's
// number goes on its first row, as the start list keeps it.
inline StartList pairsOf(const QString &tournamentPath, QList<PlayerRow> rows)
{
    if (rows.size() % 2)
        rows.append(PlayerRow{});
    StartList list;
    list.tournamentPath = tournamentPath;
    list.kind = TournamentKind::Pairs;
    list.rowsPerEntry = 2;
    for (qsizetype b = 0; b < rows.size() / 2; ++b) {
        list.entries << QString::number(b + 1);
        rows[2 * b][NR] = QString::number(b + 1);
    }
    list.rows = std::move(rows);
    return list;
}

} // namespace startel::test
