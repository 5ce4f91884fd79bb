#pragma once

#include "Random.h"
#include "RegisterTable.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace wirs::generator {

// Identifiers below 90000 are the federation's; players entered by hand start at 90001.
inline constexpr int LastFederationId = 89999;
inline constexpr int FirstLocalId = 90001;
inline constexpr int LastId = 99999;

// Five digits, zero-padded, as the registers keep identifiers.
QString formatId(int id);

// Fictional Polish bridge players, the same ones for the same seed on every machine. Names are
// put together from syllables and a few common first names, so they read as Polish without
// belonging to anybody; they are stored capitalised the way the registers keep them.
class PlayerGenerator {
public:
    explicit PlayerGenerator(quint64 seed);

    // Members of the federation register, in identifier order. Identifiers rise over
    // firstId..lastId with gaps (members who left), one identifier in each of `count` equal
    // slices of the range. Throws std::invalid_argument when the range has fewer identifiers.
    QList<PlayerRecord> federationPlayers(int count, int firstId = 1, int lastId = LastFederationId);

    // Players of a local register, numbered from firstId without gaps: non-members from the
    // districts and, about one in four, guests from abroad with a country code.
    QList<PlayerRecord> localPlayers(int count, int firstId = FirstLocalId);

    PlayerRecord member(const QString &id);
    PlayerRecord localPlayer(const QString &id);
    PlayerRecord foreignGuest(const QString &id);

    QString firstName(bool female);
    QString surname(bool female);
    QString townName();
    // A club of the district, from a pool of clubs invented once per generator.
    QString clubOf(const QString &district);

    Random &random() { return m_random; }

    static const QStringList &districts();    // the federation's district codes
    static const QStringList &coefficients(); // WK values as the register shows them

private:
    QString district();
    QString coefficient();
    QString surnameStem(bool beforeConsonant);
    QString inventedClub();

    Random m_random;
    quint64 m_seed;
    QList<QStringList> m_clubs; // per district, filled on first use
};

// A player that the register would not store; index counts from 0 in the list given.
class RecordRefused : public DatabaseError {
public:
    RecordRefused(qsizetype index, const QString &message) : DatabaseError(message), m_index(index) {}
    qsizetype index() const { return m_index; }

private:
    qsizetype m_index;
};

// Creates a register in the directory (made if missing) and stores the players in one bulk
// transaction: all of them or, on a refused record (RecordRefused) or any other DatabaseError,
// none.
void buildRegister(const QString &directory, const QList<PlayerRecord> &players);

} // namespace wirs::generator
