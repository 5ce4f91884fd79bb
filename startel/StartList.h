#pragma once

#include "TournamentHeader.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace startel {

// The kind code is also the digit of the start-list file's extension (".LU1" ... ".LU3").
enum class TournamentKind { Unsupported = 0, Individual = 1, Pairs = 2, Teams = 3 };

// The columns of a start-list row, as the grid shows them.
enum Column { NR = 0, Imie, Nazwisko, WK, Okr, Info, Klub, ID, ColumnCount };

// One player: start number, first name, surname, coefficient, district, info code, club,
// identifier. In a team-player list the start number is not used.
using PlayerRow = std::array<QString, ColumnCount>;

// Entry numbers: start numbers of players or pairs, or team numbers.
using EntryNumbers = QStringList;
// The players of the teams, one row per player slot.
using TeamPlayers = QList<PlayerRow>;

// Entry numbers are kept to this many characters.
inline constexpr int EntryNumberWidth = 7;

// Cuts a text to the width of an entry number.
QString entryNumber(const QString &text);

// Ascending by the texts left-padded with zero characters to the entry-number width, which is
// numeric order for numbers written without leading zeros; equal numbers keep their order.
void sortEntryNumbers(EntryNumbers &numbers);

// The start list of the one open tournament.
struct StartList {
    QString tournamentPath; // empty when no tournament is open
    TournamentKind kind = TournamentKind::Unsupported;
    int rowsPerEntry = 1; // 1, 2, or the players per team
    EntryNumbers entries; // ascending

    // Individual and pairs: the data rows of the grid; grid row r is rows[r - 1]. Entry b
    // starts at grid row rowsPerEntry * b + 1, whose column NR holds the entry number.
    QList<PlayerRow> rows;

    // Teams: one name per team and one list per player slot, in entry-number order; player j
    // (from 1) of the team at position t (from 0) is teamPlayers[t * rowsPerEntry + j - 1].
    QStringList teamNames;
    TeamPlayers teamPlayers;

    wirs::TournamentHeader header;

    bool isOpen() const { return !tournamentPath.isEmpty(); }
    int teamCount() const { return static_cast<int>(teamNames.size()); }
};

} // namespace startel
