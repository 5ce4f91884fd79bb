#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// The case rules of Windows-1250, trimming and name capitalisation.
namespace wirs {

// Case mapping of Windows-1250: a character changes case only when both forms are
// Windows-1250 characters (so ß, which has no capital there, stays ß).
QChar upperChar(QChar c);
QChar lowerChar(QChar c);
QString upperText(QStringView text);
QString lowerText(QStringView text);

// Removes every leading and trailing character whose code is 32 or less.
QString trimText(QStringView text);
// The same; a text with nothing to remove comes back shared, not copied.
QString trimText(const QString &text);

// Trimmed, lower-cased, then a capital at the start and after every blank or hyphen.
QString capitalizeName(QStringView text);

} // namespace wirs
