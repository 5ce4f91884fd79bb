/*
 * Writes players to the semicolon-separated interchange file, reads them back, and fills a new
 * register from such a file. Writing and reading share HeaderNames, whose order is the field
 * order. Values are written by field index, and a header is accepted only when its names match in
 * that order, ignoring case. When the register refuses a load, the files it left are removed so
 * the directory can be loaded again.
 */
#include "InterchangeFile.h"

#include "CommaList.h"
#include "Cp1250.h"
#include "NameCase.h"
#include "PlayerGenerator.h"
#include "TextOutput.h"

#include <QDir>
#include <QFile>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace wirs::generator {

namespace {

const QStringList HeaderNames = {u"PID"_s,  u"IMIE"_s, u"NAZWISKO"_s, u"WK"_s,     u"OKREG"_s,
                                 u"INFO"_s, u"KLUB"_s, u"ZNIZKA"_s,   u"SKLADKA"_s};

// Only a space causes quoting: "AZS Łódź" is written in double quotes and "Kot" as it stands.
QString exportValue(const QString &value)
{
    return value.contains(u' ') ? u'"' + value + u'"' : value;
}

bool headerMatches(const QString &line)
{
    // Fewer names than fields fail the check; any names beyond them are ignored.
    const QStringList names = splitCommaList(line, u';');
    if (names.size() < FieldCount)
        return false;
    for (int i = 0; i + 1 < FieldCount; ++i) {
        if (upperText(names[i]) != HeaderNames[i])
            return false;
    }
    // The last name may run on (a newer export adds to it); its first seven letters count.
    return upperText(names[FieldCount - 1]).startsWith(HeaderNames[FieldCount - 1]);
}

// Takes away a register that a failed load created, so that the next attempt starts clean.
void removeRegisterFiles(const QString &directory)
{
    QDir dir(directory);
    // Hidden and system files are included. Each file is made writable by its owner before
    // removal, so a read-only file does not stay behind.
    const QStringList names =
        dir.entryList({u"BAZAI.*"_s, QStringView(RegisterTable::MarkerFileName).toString()},
                      QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        QFile::setPermissions(dir.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(dir.filePath(name));
    }
}

} // namespace

QString interchangeHeader()
{
    return HeaderNames.join(u';');
}

QString interchangeLine(const PlayerRecord &player)
{
    QStringList values;
    for (int field = 0; field < FieldCount; ++field) {
        QString value = player[field];
        // Rewritten through the C locale with one decimal whatever the system locale, so "12"
        // becomes "12.0" and "1.5" stays "1.5".
        if (field == static_cast<int>(Field::WK) && !value.isEmpty())
            value = QLocale::c().toString(QLocale::c().toDouble(value), 'f', 1);
        values.append(exportValue(value));
    }
    return values.join(u';');
}

QByteArray interchangeFile(const QList<PlayerRecord> &players)
{
    QStringList lines;
    lines.reserve(players.size() + 1);
    lines.append(interchangeHeader());
    for (const PlayerRecord &player : players)
        lines.append(interchangeLine(player));
    return crlfLines(lines);
}

bool writeInterchangeFile(const QString &path, const QList<PlayerRecord> &players, QString *error)
{
    return saveBytes(path, interchangeFile(players), error);
}

InterchangeRead readInterchangeFile(const QString &path)
{
    InterchangeRead result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return result;
    }
    const QString text = cp1250::toUnicode(file.readAll());
    // Lines are split on LF and then stripped of CR, so either line ending reads the same. An
    // empty file leaves no lines and fails the header check.
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the end of the last line, not an empty line
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    if (lines.isEmpty() || !headerMatches(lines.first())) {
        result.error = QStringLiteral("%1: not a register interchange file (header %2 expected)")
                           .arg(path, interchangeHeader());
        return result;
    }
    result.players.reserve(lines.size() - 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Missing trailing fields read as empty, as in the import.
        const QStringList fields = splitCommaList(QString(lines[i] + u";;;;;;;;"_s), u';');
        PlayerRecord player;
        for (int field = 0; field < FieldCount; ++field)
            player[field] = fields.value(field);
        // A short identifier is padded with leading zeros, so "123" becomes "00123". An empty
        // identifier stays empty.
        if (!player[Field::ID].isEmpty() && player[Field::ID].size() < 5)
            player[Field::ID] = player[Field::ID].rightJustified(5, u'0');
        result.players.append(player);
    }
    return result;
}

RegisterLoad loadRegisterFromInterchange(const QString &path, const QString &directory)
{
    RegisterLoad result;
    // Checked before reading, so a directory that already holds a register is never built into or
    // cleaned up below.
    if (!RegisterTable::databaseFile(directory).isEmpty()) {
        result.error = QStringLiteral("%1 already holds a register; remove it first").arg(directory);
        return result;
    }
    InterchangeRead read = readInterchangeFile(path);
    if (!read.error.isEmpty()) {
        result.error = read.error;
        return result;
    }
    try {
        buildRegister(directory, read.players);
    } catch (const RecordRefused &e) {
        // The cleanup runs before the message is built, so the next load meets a directory without
        // these files.
        removeRegisterFiles(directory);
        // The header is line 1, so player i stands on line i + 2.
        result.error = QStringLiteral("%1, line %2 (ID \"%3\"): %4")
                           .arg(path)
                           .arg(e.index() + 2)
                           .arg(read.players[e.index()][Field::ID], e.message());
        return result;
    } catch (const DatabaseError &e) {
        removeRegisterFiles(directory);
        result.error = QStringLiteral("%1: %2").arg(path, e.message());
        return result;
    }
    // On success, the number of players read, each of which was passed to buildRegister.
    result.players = read.players.size();
    return result;
}

} // namespace wirs::generator
