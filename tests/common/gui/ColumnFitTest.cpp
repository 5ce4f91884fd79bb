#include "ColumnFit.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ColumnFit : public ::testing::Test {
protected:
    ColumnFit()
    {
        view.setModel(&model);
        view.verticalHeader()->hide();
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.show();
    }

    // Makes the view's viewport `width` wide and fits its columns.
    QList<int> fit(int width, const QList<int> &least, const QList<int> &weights)
    {
        view.resize(width + 2 * view.frameWidth(), 200);
        EXPECT_EQ(view.viewport()->width(), width);
        wirs::fitColumns(&view, least, weights);
        QList<int> widths;
        for (int c = 0; c < model.columnCount(); ++c)
            widths << view.columnWidth(c);
        return widths;
    }

    QStandardItemModel model{3, 4};
    QTableView view;
};

TEST_F(ColumnFit, TheRoomBeyondTheLeastWidthsGoesToTheWeightedColumnsInProportion)
{
    const struct {
        int viewport;
        QList<int> weights;
        QList<int> expected;
    } cases[] = {
        {360, {0, 1, 3, 0}, {50, 85, 145, 80}}, // 100 more: a quarter and three quarters
        {361, {0, 1, 2, 0}, {50, 93, 138, 80}}, // 101 more: 33 and 67, the odd pixel to the last
        {260, {0, 1, 3, 0}, {50, 60, 70, 80}},  // just the least widths
        {200, {0, 1, 3, 0}, {50, 60, 70, 80}},  // too narrow: the grid scrolls
        {360, {0, 0, 0, 0}, {50, 60, 70, 80}},  // nothing grows
    };
    for (const auto &c : cases)
        EXPECT_EQ(fit(c.viewport, {50, 60, 70, 80}, c.weights), c.expected) << c.viewport;
}

TEST_F(ColumnFit, NoColumnIsNarrowerThanTheCaptionRowAllowsNorThanItsCaption)
{
    const int least = view.horizontalHeader()->minimumSectionSize();
    EXPECT_EQ(fit(400, {1, 60, 70, 80}, {0, 0, 0, 0}).first(), least);

    model.setHorizontalHeaderLabels({QStringLiteral("Nazwisko zawodnika"), QStringLiteral("ID")});
    const QHeaderView *captions = view.horizontalHeader();
    const int margin = captions->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, captions);
    EXPECT_GE(wirs::captionWidth(&view, 0),
              captions->fontMetrics().horizontalAdvance(QStringLiteral("Nazwisko zawodnika")) + 2 * margin);
    EXPECT_GT(wirs::captionWidth(&view, 0), wirs::captionWidth(&view, 1));
}

} // namespace
