#pragma once

#include <QChar>
#include <QStringList>
#include <QStringView>

namespace wirs {

// Splits a list such as `DS, KP,"Nowy Sącz",,X` into its items.
// The separator ends an item; so does an unquoted blank or control character, and such
// characters around separators are skipped. An item in double quotes keeps its blanks and
// separators and loses the quotes. A leading separator gives an empty first item, two
// separators in a row an empty item between them, a trailing separator an empty last item.
// An empty (or blank) text gives no items. A quote that is never closed takes the rest of the
// text; `unterminated` (when given) says whether that happened.
QStringList splitCommaList(QStringView text, QChar separator = u',', bool *unterminated = nullptr);

} // namespace wirs
