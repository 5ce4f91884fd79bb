#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1250, the code page of every text file the suite shares with the scoring program.
// Inside the programs all text is Unicode; this is the one place that converts.
namespace wirs::cp1250 {

// Unicode character for one Windows-1250 byte. The five bytes that Windows-1250 leaves
// undefined (81 83 88 90 98) map to the C1 control of the same value, as iconv does not;
// they never occur in files of the suite, and keeping them reversible loses nothing.
QChar toUnicode(char byte);

// Whole text; never fails.
QString toUnicode(QByteArrayView bytes);

// True when the character has a Windows-1250 byte.
bool canEncode(QChar c);

// Encodes the text. A character that Windows-1250 cannot hold is written as "?" and, when
// `unmappable` is given, appended to it (each distinct character once, in order of appearance).
QByteArray fromUnicode(QStringView text, QString *unmappable = nullptr);

// The characters of `text` that Windows-1250 cannot hold, each once; empty when it can hold all.
QString unmappableCharacters(QStringView text);

} // namespace wirs::cp1250
