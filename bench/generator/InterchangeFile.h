#pragma once

#include "RegisterTable.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace wirs::generator {

// The semicolon-separated register interchange file that the register manager imports and
// exports: a header line, then one player a line, Windows-1250, CR LF.

// "PID;IMIE;NAZWISKO;WK;OKREG;INFO;KLUB;ZNIZKA;SKLADKA"
QString interchangeHeader();
// One player as the export writes it: WK with exactly one decimal, a value with a space in
// double quotes, an empty value as nothing.
QString interchangeLine(const PlayerRecord &player);
// The whole file; throws EncodingError for a text Windows-1250 cannot hold.
QByteArray interchangeFile(const QList<PlayerRecord> &players);
// Writes it atomically; false with the reason when the file cannot be written.
bool writeInterchangeFile(const QString &path, const QList<PlayerRecord> &players, QString *error);

// Reads the players of an interchange file the way the import splits its lines; the
// identifier is padded to five digits, everything else is taken as it stands.
struct InterchangeRead {
    QList<PlayerRecord> players;
    QString error; // empty on success
};
InterchangeRead readInterchangeFile(const QString &path);

// Fills a new register in the directory (created when missing) from an interchange file, in
// one transaction. Refuses a directory that already holds a register.
struct RegisterLoad {
    qsizetype players = 0;
    QString error; // empty on success
};
RegisterLoad loadRegisterFromInterchange(const QString &path, const QString &directory);

} // namespace wirs::generator
