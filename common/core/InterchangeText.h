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

} // namespace wirs::interchange
