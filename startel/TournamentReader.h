#pragma once

#include "StartList.h"
#include "TournamentHeader.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <optional>

class QIODevice;

namespace startel {

class ValueReader;

inline constexpr char16_t MsgBadTournament[] = u"Niedobre dane o turnieju!";

// No real tournament comes near this many players; a tournament file that asks for more is
// damaged, and believing it would exhaust memory before anything could be shown.
inline constexpr int MaxPlayerSlots = 100000;

// What the reader takes from a teams tournament file (".TIN").
struct TinContents {
    EntryNumbers teamNumbers; // in file order
    int playersPerTeam = 0;
};
// Little-endian 16-bit words: word 0 the number of teams, word 6 the players per team, the
// team numbers from word 10. nullopt when the data end before the last team number.
std::optional<TinContents> parseTin(QByteArrayView data);

// Team names from the records of a team names file (".LTE"), one record of 17 + 26 * players
// bytes per team. Reading stops at the first record that is not whole; teams without a whole
// record keep an empty name.
QStringList readLteTeamNames(QIODevice &device, int teams, int playersPerTeam);

// Reads a tournament file and the start list saved beside it into a new start list.
class TournamentReader {
public:
    // `header` is the header in force: a tournament without a start-list file keeps its date,
    // district and event type. `today` stands in for a date the start list does not give.
    TournamentReader(const wirs::TournamentHeader &header, QDate today);

    // False with errorString() (a message for the user naming the file) when the tournament
    // cannot be loaded; the start list is then not to be used.
    bool read(TournamentKind kind, const QString &path);

    const StartList &startList() const { return m_list; }
    StartList takeStartList() { return std::move(m_list); }
    QString errorString() const { return m_error; }

private:
    bool readIndividualOrPairs(int rowsPerEntry);
    bool readTeams();
    std::optional<QByteArray> load(const QString &path);
    bool readHeader(ValueReader &reader, const QString &path);
    bool fail(const QString &message);
    bool failEnd(const QString &path);

    wirs::TournamentHeader m_header;
    QDate m_today;
    StartList m_list;
    QString m_error;
};

} // namespace startel
