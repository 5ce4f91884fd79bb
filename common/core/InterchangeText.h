#pragma once

#include <QString>
#include <QStringList>

// How a line of the register interchange file is written; the text exports of the other
// programs write their lines the same way, so that one reader takes them all.
namespace wirs::interchange {

inline constexpr char16_t Separator = u';';

// A value holding a space goes in double quotes, because the reader ends an unquoted value at a
// blank; nothing inside is escaped (a double quote or ";" stays as it is), as the federation's
// files have it. An empty value is written as nothing.
QString valueAsWritten(const QString &value);

// The values as written, joined by ";" with none after the last; no line end.
QString lineAsWritten(const QStringList &values);

// A value of a semicolon table that is read back field by field, by our readers and by
// spreadsheets alike: a value holding a blank or control character (codes 0 to 32), a double
// quote or ";" goes in double quotes with every quote inside doubled; any other value, the empty
// one included, is written as it is. The register interchange file keeps its own rule above,
// which is the federation's.
QString quotedValue(const QString &value);

// The values quoted as above, joined by ";" with none after the last; no line end.
QString quotedLine(const QStringList &values);

} // namespace wirs::interchange
