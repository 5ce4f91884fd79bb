/*
 * Sets the column widths of a table view from least widths and weights, and measures how wide a
 * caption needs to be. fitColumns raises each least width to the header's minimum section size,
 * then splits the viewport's surplus by weight.
 */
#include "ColumnFit.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QtMath>

#include <algorithm>
#include <numeric>

namespace wirs {

void fitColumns(QTableView *grid, QList<int> leastWidths, const QList<int> &weights)
{
    // leastWidths is taken by value, so these raises stay local.
    for (int &width : leastWidths)
        width = std::max(width, grid->horizontalHeader()->minimumSectionSize());
    const int extra =
        grid->viewport()->width() - std::accumulate(leastWidths.cbegin(), leastWidths.cend(), 0);
    int totalWeight = 0;
    for (qsizetype c = 0; c < leastWidths.size(); ++c)
        totalWeight += weights.value(c);
    if (extra > 0 && totalWeight > 0) {
        int given = 0;
        qsizetype lastGrowing = 0;
        // lastGrowing ends at the last weighted column, which also takes the rounding remainder.
        for (qsizetype c = 0; c < leastWidths.size(); ++c) {
            if (weights.value(c) == 0)
                continue;
            // Integer division rounds down: a surplus of 10 over weights 1,1,1 gives 3,3,3, and
            // the remainder makes it 3,3,4.
            const int share = extra * weights.value(c) / totalWeight;
            leastWidths[c] += share;
            given += share;
            lastGrowing = c;
        }
        // What the rounding left over.
        leastWidths[lastGrowing] += extra - given;
    }
    for (qsizetype c = 0; c < leastWidths.size(); ++c)
        grid->setColumnWidth(int(c), leastWidths[c]);
}

int captionWidth(const QTableView *grid, int column)
{
    const QHeaderView *captions = grid->horizontalHeader();
    // Without a model the caption is empty, and the width is only the margins plus one.
    const QString caption =
        grid->model() ? grid->model()->headerData(column, Qt::Horizontal).toString() : QString();
    // One margin on each side: text of 50.2 px with margin 3 gives 51 + 6 + 1 = 58.
    const int margin = captions->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, captions);
    // The line between two captions takes a pixel of the section.
    return qCeil(QFontMetricsF(captions->font()).horizontalAdvance(caption)) + 2 * margin + 1;
}

} // namespace wirs
