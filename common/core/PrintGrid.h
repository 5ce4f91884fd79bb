#pragma once

#include <QList>
#include <QStringList>

namespace wirs {

// How one printed column stands in its width; NoPrint leaves the column out and takes no room.
enum class Justification { Left = 0, Center = 1, Right = 2, NoPrint = 3 };
using Justifications = QList<Justification>;

// A grid of texts to print, row 0 first. The last cell of each row is not printed: it holds the
// row's control codes, capital letters acting wherever they stand in the cell:
//   "B"  the row prints bold;
//   "E"  an empty line goes before the row;
//   "J"  keep together: "J<n>" needs n + 2 lines left on the page, "J" alone 3;
//   "T"  a text row: cells 0 and 1 print one after the other, and the row does not count when
//        the columns are measured.
using PrintGrid = QList<QStringList>;

namespace printcode {
inline constexpr char16_t Bold = u'B';
inline constexpr char16_t EmptyLineBefore = u'E';
inline constexpr char16_t KeepTogether = u'J';
inline constexpr char16_t TextRow = u'T';
} // namespace printcode

} // namespace wirs
