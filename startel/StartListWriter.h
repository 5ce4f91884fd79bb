#pragma once

#include "StartList.h"

#include <QByteArray>
#include <QString>

namespace startel {

// How texts stand in a start-list file. The format has no escapes: a blank ends a value
// unless the value is quoted, a quoted value ends at the first word that ends with a quote,
// and "*" starts a comment anywhere. So a text is written in the nearest form that reads back
// as one value: runs of blanks inside become one space, "*" becomes "+", and double quotes
// become apostrophes only where they would end the value early.

// First names, surnames, clubs, team names and most header texts: trimmed, "?" when empty,
// in double quotes when it holds a space.
QByteArray nameValue(const QString &text);
// The tournament name: trimmed, always in double quotes.
QByteArray quotedValue(const QString &text);
// Codes (district, coefficient, info code, identifier): trimmed, "?" when empty, never quoted,
// so blanks inside are dropped.
QByteArray codeValue(const QString &text);

// The start-list file (".LU1", ".LU2", ".LU3"): the header lines, then the players; Windows-1250,
// CR LF. The date follows the process-wide date format.
QByteArray startListFileBytes(const StartList &list);
// The fixed-width names file (".LZA", ".LUC", ".LTE"), DOS letters in the names.
QByteArray namesFileBytes(const StartList &list);
// The full-names file ".BAI".
QByteArray fullNamesFileBytes(const StartList &list);

// Writes the start list, the names file and ".BAI" beside the tournament file, in that order.
// Each file replaces its old version only once it is whole: a failed write leaves the old
// file as it was.
class StartListWriter {
public:
    bool write(const StartList &list);

    QString errorString() const { return m_error; }
    // The file whose writing failed; empty after a success.
    QString failedPath() const { return m_failedPath; }

private:
    QString m_error;
    QString m_failedPath;
};

} // namespace startel
