#include "TournamentFiles.h"

#include "DosLetters.h"
#include "NameCase.h"
#include "StartListEditor.h"
#include "TextOutput.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace wirs::generator {

namespace {

// Texts of people and places: "?" stands for nothing, and a value with a space goes in
// double quotes so that the value reader takes it as one.
QString nameValue(const QString &text)
{
    const QString t = trimText(text);
    if (t.isEmpty())
        return u"?"_s;
    return t.contains(u' ') ? u'"' + t + u'"' : t;
}

// Codes never hold a space and are never quoted.
QString codeValue(const QString &text)
{
    const QString t = trimText(text);
    return t.isEmpty() ? u"?"_s : t;
}

QString line(const QString &value, const QString &comment)
{
    return value + u'\t' + comment;
}

QStringList headerLines(const TournamentHeader &h)
{
    return {
        line(nameValue(h.id), u"* ID Turnieju"_s),
        line(u'"' + trimText(h.name) + u'"', u"* Nazwa Turnieju"_s),
        line(nameValue(h.subtitle), u"* Podtytul"_s),
        line(h.date.toString(u"yyyy-MM-dd"_s), u"* Data"_s),
        line(nameValue(h.place), u"* Miejscowosc"_s),
        line(codeValue(h.district), u"* Okreg"_s),
        line(h.eventType, u"* Typ imprezy"_s),
        line(nameValue(h.directorFirstName), u"* Imie"_s),
        line(nameValue(h.directorSurname), u"* Nazwisko"_s),
        line(nameValue(h.directorId), u"* ID sedziego"_s),
        line(nameValue(h.www), u"* www"_s),
    };
}

// Columns 1 to 7 of a row with their labels; `tag` follows each label.
void appendPlayerLines(QStringList &lines, const StartListRow &row, const QString &tag)
{
    lines.append(line(nameValue(row[1]), u"* IMIE "_s + tag));
    lines.append(line(nameValue(row[2]), u"* NAZWISKO "_s + tag));
    lines.append(line(codeValue(row[3]), u"* WK "_s + tag));
    lines.append(line(codeValue(row[4]), u"* OKREG "_s + tag));
    lines.append(line(codeValue(row[5]), u"* INFO "_s + tag));
    lines.append(line(nameValue(row[6]), u"* KLUB "_s + tag));
    lines.append(line(codeValue(row[7]), u"* ID "_s + tag));
}

void appendWord(QByteArray &bytes, int value)
{
    const auto word = static_cast<quint16>(value);
    bytes.append(static_cast<char>(word & 0xFF));
    bytes.append(static_cast<char>(word >> 8));
}

// A field of a fixed-width file: DOS letters, cut to the width, padded with spaces.
QByteArray dosField(const QString &text, int width, bool alignRight = false)
{
    QByteArray bytes = winToDos(encodeStrict(text)).left(width);
    const QByteArray padding(width - bytes.size(), ' ');
    return alignRight ? padding + bytes : bytes + padding;
}

QByteArray playerRecord(const StartListRow &row)
{
    return dosField(row[1].left(1) + u' ' + row[2], 17) + dosField(row[3], 4, true) + dosField(row[4], 5);
}

} // namespace

StartListRow startListRow(const QString &number, const PlayerRecord &player)
{
    // The row as the start-list editor copies it from the register, so that a generated list
    // reads as one the editor saved.
    const startel::PlayerRow copied = startel::StartListEditor::rowFromRecord(player);
    StartListRow row;
    for (size_t c = 0; c < copied.size(); ++c)
        row[c] = copied[c];
    row[0] = number;
    return row;
}

QByteArray individualOrPairsTournamentFile(const QList<int> &startNumbers)
{
    // Only the eighth number and the start numbers matter to the start-list editor; the
    // scoring program's own settings around them are left at 0.
    QStringList lines;
    for (int i = 1; i <= 15; ++i)
        lines.append(i == 8 ? QString::number(startNumbers.size()) : u"0"_s);
    for (int number : startNumbers)
        lines.append(QString::number(number));
    return crlfLines(lines);
}

QByteArray teamsTournamentFile(const QList<int> &teamNumbers, int playersPerTeam)
{
    QByteArray bytes;
    appendWord(bytes, static_cast<int>(teamNumbers.size()));
    for (int word = 1; word <= 9; ++word)
        appendWord(bytes, word == 6 ? playersPerTeam : 0);
    for (int number : teamNumbers)
        appendWord(bytes, number);
    return bytes;
}

QByteArray startListFile(const TournamentHeader &header, const QList<StartListRow> &rows)
{
    QStringList lines = headerLines(header);
    int startNumber = 11111; // what the editor writes before the first numbered row
    for (const StartListRow &row : rows) {
        const QString number = trimText(row[0]);
        bool isNumber = false;
        const int value = number.toInt(&isNumber);
        if (isNumber)
            startNumber = value;
        lines.append(line(QString::number(startNumber), u"* NUMER STARTOWY"_s));
        appendPlayerLines(lines, row, number);
    }
    return crlfLines(lines);
}

QByteArray teamStartListFile(const TournamentHeader &header, const QList<Team> &teams, int playersPerTeam)
{
    QStringList lines = headerLines(header);
    for (const Team &team : teams) {
        const QString number = QString::number(team.number);
        lines.append(line(nameValue(team.name), u"* NAZWA TEAMU "_s + number));
        for (int j = 1; j <= playersPerTeam; ++j) {
            const StartListRow row = team.players.value(j - 1);
            lines.append(line(number, u"* NUMER STARTOWY"_s));
            appendPlayerLines(lines, row, number + u'/' + QString::number(j));
        }
    }
    return crlfLines(lines);
}

QByteArray teamNamesFile(const QList<Team> &teams, int playersPerTeam)
{
    QByteArray bytes;
    for (const Team &team : teams) {
        bytes += dosField(team.name, 17);
        for (int j = 0; j < playersPerTeam; ++j)
            bytes += playerRecord(team.players.value(j));
    }
    return bytes;
}

} // namespace wirs::generator
