#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>

// Text rules shared by the programs: the case rules of Windows-1250, name capitalisation,
// trimming and the conversions between Windows-1250 letters and the DOS letters of the
// scoring program's fixed-width files.
namespace wirs {

// Case mapping of Windows-1250: a character changes case only when both forms are
// Windows-1250 characters (so ß, which has no capital there, stays ß).
QChar upperChar(QChar c);
QChar lowerChar(QChar c);
QString upperText(QStringView text);
QString lowerText(QStringView text);

// Removes every leading and trailing character whose code is 32 or less.
QString trimText(QStringView text);

// Trimmed, lower-cased, then a capital at the start and after every blank or hyphen.
QString capitalizeName(QStringView text);

// The eighteen Polish letters between Windows-1250 bytes and DOS bytes; every other byte
// passes unchanged. Apply each exactly once per direction: the columns share byte values.
QByteArray winToDos(QByteArrayView windows1250);
QByteArray dosToWin(QByteArrayView dos);

} // namespace wirs
