#pragma once

#include <QString>
#include <cstddef>

namespace wirs {

// A text constant kept as a char16_t array (usable in constant expressions) as a QString.
template <std::size_t N> inline QString text(const char16_t (&literal)[N])
{
    return QString::fromUtf16(literal, static_cast<qsizetype>(N - 1));
}

} // namespace wirs
