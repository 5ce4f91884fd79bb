#pragma once

#include <QList>

class QTableView;

namespace wirs {

// Gives each column of a grid its least width (never less than the caption row allows a
// section), and shares what the viewport holds beyond them among the columns of non-zero
// weight (one weight a column), in proportion to their weights. A grid narrower than its
// columns scrolls.
void fitColumns(QTableView *grid, QList<int> leastWidths, const QList<int> &weights);

// The width a column needs to show its caption whole in the caption row's font and margins.
int captionWidth(const QTableView *grid, int column);

} // namespace wirs
