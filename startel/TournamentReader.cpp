/*
 * Builds a StartList from a tournament file and, when one lies beside it, the start-list file
 * saved for it. read resets the list, copies the header in force and dispatches by kind:
 * individual and pairs tournaments come from a text file read with ValueReader, teams from the
 * little-endian words of ".TIN", with team names from the start list or else from the ".LTE"
 * records. Every failure goes through fail, which stores a message naming the file and returns
 * false, so the readers simply return its result. Companion files are found regardless of the case
 * of their names.
 */
#include "TournamentReader.h"
#include "PolishTexts.h"

#include "Cp1250.h"
#include "DosLetters.h"
#include "FileLookup.h"
#include "NameCase.h"
#include "TextConstants.h"
#include "TournamentPaths.h"
#include "ValueReader.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace startel {

namespace {

// The ".TIN" header is ten words; the team numbers follow it.
constexpr int TinHeaderWords = 10;
constexpr int TinPlayersWord = 6;
// An ".LTE" record is a 17-byte team name followed by 26 bytes per player.
constexpr int LteNameWidth = 17;
constexpr int LtePlayerWidth = 26;
// In an individual or pairs file the eighth integer is the entry count; seven more integers then
// precede the entry numbers.
constexpr int IndIntegersBeforeCount = 8;
constexpr int IndIntegersAfterCount = 7;

// "?" stands for an empty value in a start-list file.
QString valueText(const QByteArray &value)
{
    return value == "?" ? QString() : wirs::cp1250::toUnicode(value);
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

std::optional<TinContents> parseTin(QByteArrayView data)
{
    // The lambda itself checks no bounds: every call below comes after a size check that covers
    // its index.
    const auto word = [&](qsizetype index) { return qFromLittleEndian<quint16>(data.data() + 2 * index); };
    if (data.size() < 2 * TinHeaderWords)
        return std::nullopt;
    // A 16-bit word, so teams is 0 to 65535 and never negative.
    const int teams = word(0);
    // For example 3 teams need 2 * (10 + 3) = 26 bytes; word 6 is already covered by the 20-byte
    // header check.
    if (data.size() < 2 * (TinHeaderWords + teams))
        return std::nullopt;
    TinContents contents;
    contents.playersPerTeam = word(TinPlayersWord);
    contents.teamNumbers.reserve(teams);
    for (int t = 0; t < teams; ++t)
        contents.teamNumbers << QString::number(word(TinHeaderWords + t));
    return contents;
}

QStringList readLteTeamNames(QIODevice &device, int teams, int playersPerTeam)
{
    QStringList names(teams);
    // Computed in 64 bits so a large player count cannot overflow before being passed to skip.
    const qint64 playersWidth = qint64(LtePlayerWidth) * playersPerTeam;
    for (int t = 0; t < teams; ++t) {
        QByteArray name = device.read(LteNameWidth);
        // A short name or a short player block ends the loop; the names not reached stay empty, as
        // created above.
        if (name.size() < LteNameWidth || device.skip(playersWidth) < playersWidth)
            break;
        // Names are zero-padded within their 17 bytes; anything from the first NUL on is dropped
        // before the DOS letters are mapped and the text decoded.
        const qsizetype zero = name.indexOf('\0');
        if (zero >= 0)
            name.truncate(zero);
        names[t] = wirs::trimText(wirs::cp1250::toUnicode(wirs::dosToWin(name)));
    }
    return names;
}

TournamentReader::TournamentReader(const wirs::TournamentHeader &header, QDate today)
    : m_header(header), m_today(today)
{
}

// Returns false so callers can write "return fail(...)".
bool TournamentReader::fail(const QString &message)
{
    m_error = message;
    return false;
}

bool TournamentReader::failEnd(const QString &path)
{
    return fail(u"Nieoczekiwany koniec pliku \"%1\"."_s.arg(shown(path)));
}

std::optional<QByteArray> TournamentReader::load(const QString &path)
{
    QFile file(path);
    // Both a failed open and an error part way through reading are reported, with the system's
    // error text put into Polish.
    if (!file.open(QIODevice::ReadOnly)) {
        fail(u"Nie można otworzyć pliku \"%1\": %2"_s.arg(shown(path),
                                                          wirs::polishSystemError(file.errorString())));
        return std::nullopt;
    }
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        fail(
            u"Błąd odczytu pliku \"%1\": %2"_s.arg(shown(path), wirs::polishSystemError(file.errorString())));
        return std::nullopt;
    }
    return data;
}

bool TournamentReader::read(TournamentKind kind, const QString &path)
{
    // A previous read's list and error are dropped first; kind, path and header are set before
    // dispatch because the readers use them.
    m_error.clear();
    m_list = StartList{};
    m_list.kind = kind;
    m_list.tournamentPath = path;
    m_list.header = m_header;
    switch (kind) {
    case TournamentKind::Individual:
        // The argument is rows per entry: one player for an individual entry, two for a pair.
        return readIndividualOrPairs(1);
    case TournamentKind::Pairs:
        return readIndividualOrPairs(2);
    case TournamentKind::Teams:
        return readTeams();
    case TournamentKind::Unsupported:
        break;
    }
    return fail(wirs::text(MsgBadTournament));
}

bool TournamentReader::readHeader(ValueReader &reader, const QString &path)
{
    QStringList values;
    // The header is always eleven values; running out before the eleventh is an unexpected end of
    // file.
    for (int i = 0; i < 11; ++i) {
        const std::optional<QByteArray> value = reader.next();
        if (!value)
            return failEnd(path);
        values << (*value == "?" ? QString() : wirs::cp1250::toUnicode(*value));
    }
    wirs::TournamentHeader &h = m_list.header;
    h.id = values[0];
    h.name = values[1];
    h.subtitle = values[2];
    const QDate date = QDate::fromString(values[3], wirs::text(wirs::HeaderDateFormat));
    // A missing or unparsable date, "?" included since it has become an empty string, falls back
    // to today.
    h.date = date.isValid() ? date : m_today;
    h.place = values[4];
    h.district = wirs::districtFromValue(values[5]);
    h.eventType = wirs::eventTypeFromValue(values[6]);
    h.directorFirstName = values[7];
    h.directorSurname = values[8];
    h.directorId = values[9];
    h.web = values[10];
    return true;
}

bool TournamentReader::readIndividualOrPairs(int rowsPerEntry)
{
    const QString &path = m_list.tournamentPath;
    const std::optional<QByteArray> data = load(path);
    if (!data)
        return false;
    ValueReader reader(*data);
    int count = 0;
    // Only the eighth integer is kept: count is overwritten on each pass.
    for (int i = 0; i < IndIntegersBeforeCount; ++i) {
        const std::optional<int> value = reader.nextInt();
        if (!value)
            return failEnd(path);
        count = *value;
    }
    // The product is taken in 64 bits; 60000 pairs would need 120000 slots and are refused as
    // damaged data.
    if (count < 0 || qint64(count) * rowsPerEntry > MaxPlayerSlots)
        return fail(wirs::text(MsgBadTournament));
    for (int i = 0; i < IndIntegersAfterCount; ++i) {
        if (!reader.nextInt())
            return failEnd(path);
    }
    m_list.entries.reserve(count);
    for (int b = 0; b < count; ++b) {
        const std::optional<int> number = reader.nextInt();
        if (!number)
            return failEnd(path);
        m_list.entries << entryNumber(QString::number(*number));
    }
    // Numbers are read in file order and sorted; the rows are then laid out in sorted order.
    sortEntryNumbers(m_list.entries);
    m_list.rowsPerEntry = rowsPerEntry;
    // Each entry owns rowsPerEntry consecutive rows, and only its first carries the number: for
    // pairs, entry b starts at row 2 * b.
    m_list.rows.resize(qsizetype(rowsPerEntry) * count);
    for (int b = 0; b < count; ++b)
        m_list.rows[qsizetype(rowsPerEntry) * b][NR] = m_list.entries[b];
    // The header is cleared only after the rows are built; readHeader fills it again when a start
    // list exists.
    m_list.header.clear();

    const QString startListPath =
        wirs::files::findIgnoringCase(changeExtension(path, startListExtension(m_list.kind)));
    // A missing start list is no error: the players stay empty beside their numbers.
    if (startListPath.isEmpty())
        return true;
    const std::optional<QByteArray> startList = load(startListPath);
    if (!startList)
        return false;
    ValueReader values(*startList);
    if (!readHeader(values, startListPath))
        return false;
    for (qsizetype r = 0; r < m_list.rows.size(); ++r) {
        PlayerRow &row = m_list.rows[r];
        const std::optional<QByteArray> number = values.next();
        if (!number)
            return failEnd(startListPath);
        // Rows without a number, such as a pair's second row, expect nothing and accept whatever
        // number the start list has.
        const QString expected = wirs::trimText(row[NR]);
        const QString found = valueText(*number);
        // A start list of another tournament would put its players against the wrong numbers.
        if (!expected.isEmpty() && expected != found) {
            return fail(u"Lista startowa \"%1\" nie należy do turnieju \"%2\": w wierszu %3 jest numer "
                        u"startowy \"%4\" zamiast \"%5\"."_s.arg(shown(startListPath), shown(path))
                            .arg(r + 1)
                            .arg(found, expected));
        }
        // Only the columns from Imie on are taken from the file; NR keeps the tournament's number.
        for (int c = Imie; c < ColumnCount; ++c) {
            const std::optional<QByteArray> value = values.next();
            if (!value)
                return failEnd(startListPath);
            row[c] = valueText(*value);
        }
    }
    return true;
}

bool TournamentReader::readTeams()
{
    const QString &path = m_list.tournamentPath;
    const std::optional<QByteArray> data = load(path);
    if (!data)
        return false;
    std::optional<TinContents> tin = parseTin(*data);
    if (!tin)
        return failEnd(path);
    const int players = tin->playersPerTeam;
    const int teams = static_cast<int>(tin->teamNumbers.size());
    // Fewer than one player per team is refused; zero teams passes and gives an empty list.
    if (players < 1 || qint64(players) * teams > MaxPlayerSlots)
        return fail(wirs::text(MsgBadTournament));
    m_list.rowsPerEntry = players;
    m_list.entries = std::move(tin->teamNumbers);
    sortEntryNumbers(m_list.entries);
    m_list.teamNames = QStringList(teams);
    // Team players are one flat list: team t's player j sits at t * players + j.
    m_list.teamPlayers = TeamPlayers(qsizetype(players) * teams);
    m_list.header.clear();

    const QString startListPath =
        wirs::files::findIgnoringCase(changeExtension(path, startListExtension(TournamentKind::Teams)));
    // When a start list exists, team names come from it and the ".LTE" file is not read at all.
    if (!startListPath.isEmpty()) {
        const std::optional<QByteArray> startList = load(startListPath);
        if (!startList)
            return false;
        ValueReader values(*startList);
        if (!readHeader(values, startListPath))
            return false;
        for (int t = 0; t < teams; ++t) {
            const std::optional<QByteArray> name = values.next();
            if (!name)
                return failEnd(startListPath);
            m_list.teamNames[t] = valueText(*name);
            for (int j = 0; j < players; ++j) {
                // Each player opens with the team number; the tournament file has the say.
                if (!values.next())
                    return failEnd(startListPath);
                PlayerRow &slot = m_list.teamPlayers[qsizetype(t) * players + j];
                for (int c = Imie; c < ColumnCount; ++c) {
                    const std::optional<QByteArray> value = values.next();
                    if (!value)
                        return failEnd(startListPath);
                    slot[c] = valueText(*value);
                }
            }
        }
        return true;
    }

    const QString ltePath = changeExtension(path, wirs::text(ExtNamesTeams));
    const QString found = wirs::files::findIgnoringCase(ltePath);
    // Without a case-insensitive match the expected path is opened, so the error message names the
    // file that was looked for.
    QFile lte(found.isEmpty() ? ltePath : found);
    if (!lte.open(QIODevice::ReadOnly))
        return fail(u"Nie można otworzyć pliku \"%1\": %2"_s.arg(shown(lte.fileName()),
                                                                 wirs::polishSystemError(lte.errorString())));
    // A short ".LTE" is no error: teams without a whole record keep an empty name.
    m_list.teamNames = readLteTeamNames(lte, teams, players);
    return true;
}

} // namespace startel
