#pragma once

#include <QByteArrayView>
#include <QStringView>
#include <optional>

namespace wirs {

// An optional sign followed by decimal digits and nothing else, within the range of int.
// Blanks are not skipped: callers trim first, with the blanks their format allows.
std::optional<int> parseInteger(QStringView text);
// The same over the bytes of a file (digits and signs are single bytes in every code page).
std::optional<int> parseInteger(QByteArrayView bytes);

} // namespace wirs
