#pragma once

#include "RegisterTable.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <array>

namespace wirs::generator {

// Writers of the files of one tournament: the tournament files the scoring program prepares
// (.IND/.INF text, .TIN binary) and the start-list files the start-list editor keeps beside them
// (.LU1/.LU2/.LU3 text, .LTE fixed width). Texts are Windows-1250; a character it cannot hold
// throws EncodingError.

struct TournamentHeader {
    QString id;
    QString name;
    QString subtitle;
    QDate date;
    QString place;
    QString district;  // a district code or empty
    QString eventType; // "M", "O", "R" or "K"
    QString directorFirstName;
    QString directorSurname;
    QString directorId;
    QString www;
};

// The eight columns of a start-list row: NR, Imię, Nazwisko, WK, Okr, Info, Klub, ID.
using StartListRow = std::array<QString, 8>;
// A row for the player of a register record; `number` goes into column 0.
StartListRow startListRow(const QString &number, const PlayerRecord &player);

struct Team {
    int number = 0;
    QString name;
    QList<StartListRow> players; // one per player slot; column 0 is not used
};

// .IND or .INF: fifteen numbers (the eighth is the number of entries), then the start numbers.
QByteArray individualOrPairsTournamentFile(const QList<int> &startNumbers);
// .TIN: little-endian 16-bit words; word 0 the teams, word 6 the players per team, the team
// numbers from word 10.
QByteArray teamsTournamentFile(const QList<int> &teamNumbers, int playersPerTeam);

// .LU1 or .LU2: the header lines, then eight lines a grid row.
QByteArray startListFile(const TournamentHeader &header, const QList<StartListRow> &rows);
// .LU3: the header lines, then each team's name line and eight lines per player slot.
QByteArray teamStartListFile(const TournamentHeader &header, const QList<Team> &teams, int playersPerTeam);
// .LTE: per team the name in 17 bytes, then a 26-byte record per player slot, DOS letters.
QByteArray teamNamesFile(const QList<Team> &teams, int playersPerTeam);

} // namespace wirs::generator
