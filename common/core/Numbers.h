#pragma once

#include <QStringView>
#include <optional>

namespace wirs {

// An optional sign followed by decimal digits and nothing else, within the range of int.
// Blanks are not skipped: callers trim first where the format allows them.
std::optional<int> parseInteger(QStringView text);

} // namespace wirs
