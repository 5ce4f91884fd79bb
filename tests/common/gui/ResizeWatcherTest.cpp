/*
 * Checks that ResizeWatcher calls back when the table view's size or font changes, and when its
 * viewport shrinks because a scroll bar appears. A tooltip change or a move must trigger no call.
 */
#include "ResizeWatcher.h"

#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ResizeWatcher, CallsBackOnEveryChangeOfSizeOrFontOfTheWidgetOrItsViewport)
{
    QStandardItemModel model(100, 3);
    QTableView view;
    view.setModel(&model);
    // The scroll bar starts off so that turning it on later shrinks only the viewport.
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(300, 200);
    view.show();
    // Waits until the view is exposed, so resize events are really delivered before watching
    // starts.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    int calls = 0;
    wirs::ResizeWatcher::watch(&view, [&calls] { ++calls; });

    const struct {
        const char *change;
        std::function<void()> make;
    } changes[] = {
        {"size", [&] { view.resize(400, 300); }},
        {"font",
         [&] {
             QFont font = view.font();
             font.setPointSize(font.pointSize() + 4);
             view.setFont(font);
         }},
        // The widget keeps its size; the room inside it shrinks.
        {"scroll bar", [&] { view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn); }},
    };
    for (const auto &c : changes) {
        calls = 0;
        c.make();
        EXPECT_GT(calls, 0) << c.change;
    }
    calls = 0;
    view.setToolTip(QStringLiteral("Lista"));
    // A move changes position only, so the callback count must stay at zero.
    view.move(view.pos() + QPoint(10, 10));
    EXPECT_EQ(calls, 0) << "neither size nor font changed";
}

} // namespace
