/*
 * Turns a start list into the bytes of three tournament files and writes them. The start-list file
 * holds the header and then one line per value: the value, a tab, a "*" comment naming the field,
 * and CRLF. The names file and the full-names file are runs of fixed-width records with no
 * separators. Text is encoded through the cp1250 helper, and some fields are also mapped by
 * winToDos. write() builds all three byte arrays, then saves them one by one atomically, stopping
 * at the first failure with its path and reason.
 */
#include "StartListWriter.h"

#include "AtomicFile.h"
#include "Blanks.h"
#include "Cp1250.h"
#include "DosLetters.h"
#include "NameCase.h"
#include "Numbers.h"
#include "TextConstants.h"
#include "TournamentPaths.h"

#include <QDir>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace startel {

namespace {

// The number written for rows that come before the first row whose NR parses as an integer.
constexpr int NoStartNumberYet = 11111;
// Widths are in bytes; a names-file record is 17 + 4 + 5 = 26 bytes.
constexpr int ShortNameWidth = 17;
constexpr int CoefficientWidth = 4;
constexpr int DistrictWidth = 5;
// A full-names record is 12 + 17 + 4 + 25 + 5 = 63 bytes, the same as BaiRecordWidth.
constexpr int BaiFirstNameWidth = 12;
constexpr int BaiSurnameWidth = 17;
constexpr int BaiDistrictWidth = 25;
constexpr int BaiIdWidth = 5;
// The header is padded to one record width, so each record in the full-names file starts at a
// multiple of 63 bytes.
constexpr char BaiHeader[] = "FULL_NAMES_FOR_ABACS\x1A";
constexpr int BaiRecordWidth = 63;

// Trimmed, with every run of blanks inside turned into one space (what reading a quoted value
// makes of it anyway) and the comment mark replaced.
QString normalized(const QString &text)
{
    // Example: "  Jan   *Kowalski " gives "Jan +Kowalski".
    const QString trimmed = wirs::trimText(text);
    QString out;
    out.reserve(trimmed.size());
    bool inBlank = false;
    for (const QChar c : trimmed) {
        if (wirs::blanks::isValueBlank(c.unicode())) {
            if (!inBlank)
                out += u' ';
            inBlank = true;
            continue;
        }
        inBlank = false;
        out += c == u'*' ? u'+' : c;
    }
    return out;
}

// A quoted value is read word by word until a word ends with a quote; only the last may.
bool readsBackWhenQuoted(const QString &text)
{
    // Example: `Klub "A" Warszawa` fails, because the word `"A"` ends with a quote before the last
    // word; `"Jan Nowak"` passes.
    const QStringList words = text.split(u' ');
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        if (words[i].endsWith(u'"'))
            return false;
    }
    return true;
}

QString withoutQuotes(QString text)
{
    // Turns every double quote into a single quote, so no word can end the quoted value early.
    return text.replace(u'"', u'\'');
}

QByteArray encode(const QString &text)
{
    return wirs::cp1250::fromUnicode(text);
}

QByteArray leftField(const QByteArray &bytes, int width)
{
    // Cuts to the width, then pads with spaces, so every field is exactly `width` bytes.
    return bytes.left(width).leftJustified(width, ' ');
}

QByteArray rightField(const QByteArray &bytes, int width, char fill = ' ')
{
    // Example: rightField("123", 5, '0') gives "00123".
    return bytes.left(width).rightJustified(width, fill);
}

QByteArray dosText(const QString &text)
{
    return wirs::winToDos(encode(text));
}

void addLine(QByteArray &out, const QByteArray &value, const QString &comment)
{
    // Layout of each start-list line: the value, a tab, the comment, then CRLF.
    out += value;
    out += '\t';
    out += encode(comment);
    out += "\r\n";
}

void addHeader(QByteArray &out, const wirs::TournamentHeader &h)
{
    // An invalid date writes "?", the same mark used for empty values.
    const QByteArray date = h.date.isValid()
                                ? encode(QLocale::c().toString(h.date, wirs::text(wirs::HeaderDateFormat)))
                                : QByteArray("?");
    addLine(out, nameValue(h.id), u"* ID Turnieju"_s);
    addLine(out, quotedValue(h.name), u"* Nazwa Turnieju"_s);
    addLine(out, nameValue(h.subtitle), u"* Podtytul"_s);
    addLine(out, date, u"* Data"_s);
    addLine(out, nameValue(h.place), u"* Miejscowosc"_s);
    addLine(out, codeValue(h.district), u"* Okreg"_s);
    // A null event type becomes an empty string, which codeValue() writes as "?".
    addLine(out, codeValue(h.eventType.isNull() ? QString() : QString(h.eventType)), u"* Typ imprezy"_s);
    addLine(out, nameValue(h.directorFirstName), u"* Imie"_s);
    addLine(out, nameValue(h.directorSurname), u"* Nazwisko"_s);
    addLine(out, nameValue(h.directorId), u"* ID sedziego"_s);
    addLine(out, nameValue(h.web), u"* www"_s);
}

// The seven lines after the start number; `tag` follows each label.
void addPlayer(QByteArray &out, const PlayerRow &row, const QString &tag)
{
    addLine(out, nameValue(row[Imie]), u"* IMIE "_s + tag);
    addLine(out, nameValue(row[Nazwisko]), u"* NAZWISKO "_s + tag);
    addLine(out, codeValue(row[WK]), u"* WK "_s + tag);
    addLine(out, codeValue(row[Okr]), u"* OKREG "_s + tag);
    addLine(out, codeValue(row[Info]), u"* INFO "_s + tag);
    addLine(out, nameValue(row[Klub]), u"* KLUB "_s + tag);
    addLine(out, codeValue(row[ID]), u"* ID "_s + tag);
}

QByteArray playerRecord(const PlayerRow &row)
{
    // Example: "Jan" and "Kowalski" give "J Kowalski" padded to 17 bytes. An empty first name
    // leaves the text starting with a space.
    return leftField(dosText(row[Imie].left(1) + u' ' + row[Nazwisko]), ShortNameWidth) +
           rightField(encode(row[WK]), CoefficientWidth) + leftField(encode(row[Okr]), DistrictWidth);
}

QByteArray baiRecord(const PlayerRow &row, bool teams)
{
    // Only the teams file ever put its numbers through the letter table; digits do not change.
    const auto number = [teams](const QString &text) { return teams ? dosText(text) : encode(text); };
    // The identifier is trimmed only for the test. Example: Okr "WA" and ID "12345" give
    // "WA,WA-12345"; an empty ID, or one starting with '9', gives "WA".
    const QString id = wirs::trimText(row[ID]);
    const QString district =
        id.isEmpty() || id.startsWith(u'9') ? row[Okr] : row[Okr] + u',' + row[Okr] + u'-' + row[ID];
    return leftField(dosText(row[Imie]), BaiFirstNameWidth) +
           leftField(dosText(row[Nazwisko]), BaiSurnameWidth) +
           rightField(number(row[WK]), CoefficientWidth) + leftField(encode(district), BaiDistrictWidth) +
           rightField(number(row[ID]), BaiIdWidth, '0');
}

const PlayerRow &emptyRow()
{
    static const PlayerRow row;
    return row;
}

} // namespace

QByteArray nameValue(const QString &text)
{
    QString value = normalized(text);
    // Empty after normalizing gives "?".
    if (value.isEmpty())
        return "?";
    // A value with a space, or one starting with a quote, is quoted: "Jan Maria" is written inside
    // quotes, "Jan" without them.
    bool quoted = value.contains(u' ') || value.startsWith(u'"');
    // When quoted reading would stop early, the quotes become single ones; the value is quoted
    // again only if it still has a space.
    if (quoted && !readsBackWhenQuoted(value)) {
        value = withoutQuotes(value);
        quoted = value.contains(u' ');
    }
    return quoted ? '"' + encode(value) + '"' : encode(value);
}

QByteArray quotedValue(const QString &text)
{
    QString value = normalized(text);
    // Always quoted, so an empty value gives two quote bytes rather than "?".
    if (!readsBackWhenQuoted(value))
        value = withoutQuotes(value);
    return '"' + encode(value) + '"';
}

QByteArray codeValue(const QString &text)
{
    QString value = normalized(text);
    // Codes lose every space, e.g. "W A" gives "WA". A value starting with a double quote has all
    // its double quotes turned into single ones.
    value.remove(u' ');
    if (value.isEmpty())
        return "?";
    if (value.startsWith(u'"'))
        value = withoutQuotes(value);
    return encode(value);
}

QByteArray startListFileBytes(const StartList &list)
{
    QByteArray out;
    addHeader(out, list.header);
    if (list.kind == TournamentKind::Teams) {
        // Each team writes a name line, then for each slot the team number as start number and
        // seven lines tagged "number/slot", e.g. "7/2". Slots missing from the lists come from an
        // empty row, so each of their fields is "?".
        const int players = list.rowsPerEntry;
        for (qsizetype t = 0; t < list.entries.size(); ++t) {
            const QString &team = list.entries[t];
            addLine(out, nameValue(list.teamNames.value(t)), u"* NAZWA TEAMU "_s + team);
            for (int j = 1; j <= players; ++j) {
                const qsizetype slot = t * players + j - 1;
                addLine(out, codeValue(team), u"* NUMER STARTOWY"_s);
                addPlayer(out, slot < list.teamPlayers.size() ? list.teamPlayers[slot] : emptyRow(),
                          team + u'/' + QString::number(j));
            }
        }
        return out;
    }
    // The second row of a pair has no number of its own and repeats the pair's.
    int startNumber = NoStartNumberYet;
    for (const PlayerRow &row : list.rows) {
        // A row with a parsable NR sets the number and others repeat it. Example: NR "5" then ""
        // writes 5 twice, the second time with an empty tag.
        const QString number = wirs::trimText(row[NR]);
        if (const std::optional<int> value = wirs::parseInteger(number))
            startNumber = *value;
        addLine(out, QByteArray::number(startNumber), u"* NUMER STARTOWY"_s);
        addPlayer(out, row, number);
    }
    return out;
}

QByteArray namesFileBytes(const StartList &list)
{
    QByteArray out;
    // Non-teams lists give one 26-byte record per row. Teams give the name in 17 bytes, then
    // rowsPerEntry player records, with empty records for missing slots.
    if (list.kind != TournamentKind::Teams) {
        for (const PlayerRow &row : list.rows)
            out += playerRecord(row);
        return out;
    }
    const int players = list.rowsPerEntry;
    for (qsizetype t = 0; t < list.entries.size(); ++t) {
        out += leftField(dosText(list.teamNames.value(t)), ShortNameWidth);
        for (int j = 0; j < players; ++j) {
            const qsizetype slot = t * players + j;
            out += playerRecord(slot < list.teamPlayers.size() ? list.teamPlayers[slot] : emptyRow());
        }
    }
    return out;
}

QByteArray fullNamesFileBytes(const StartList &list)
{
    const bool teams = list.kind == TournamentKind::Teams;
    // For teams every slot is written, empty ones too, so the record after the header at position
    // k belongs to slot k.
    const QList<PlayerRow> &rows = teams ? list.teamPlayers : list.rows;
    QByteArray out = leftField(BaiHeader, BaiRecordWidth);
    out.reserve(BaiRecordWidth * (rows.size() + 1));
    for (const PlayerRow &row : rows)
        out += baiRecord(row, teams);
    return out;
}

bool StartListWriter::write(const StartList &list)
{
    // Cleared first, so m_error and m_failedPath describe only this call.
    m_error.clear();
    m_failedPath.clear();
    if (!list.isOpen() || list.kind == TournamentKind::Unsupported) {
        m_error = u"Nie ma otwartego turnieju."_s;
        return false;
    }
    // Everything is composed before the first file is touched.
    const QString &base = list.tournamentPath;
    const QList<std::pair<QString, QByteArray>> files = {
        {changeExtension(base, startListExtension(list.kind)), startListFileBytes(list)},
        {changeExtension(base, namesFileExtension(list.kind)), namesFileBytes(list)},
        {changeExtension(base, wirs::text(ExtFullNames)), fullNamesFileBytes(list)},
    };
    // Files are saved in the order listed, and the loop stops at the first failure. Files saved
    // before it stay written; later ones are not tried.
    for (const auto &[derived, bytes] : files) {
        const QString path = pathForWriting(derived);
        QString reason;
        if (!wirs::saveFileAtomically(path, bytes, &reason)) {
            m_failedPath = path;
            m_error = u"Nie można zapisać pliku \"%1\": %2"_s.arg(QDir::toNativeSeparators(path), reason);
            return false;
        }
    }
    return true;
}

} // namespace startel
