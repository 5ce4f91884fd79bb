/*
 * Checks that the start-list grid of StartListWindow sizes its columns and rows to fit the text it
 * shows. The fixture builds a federation register of 1000 players in one bulk insert, writes
 * settings naming it and an empty local register, and writes a tournament file T.INF with pairs 1
 * to 500 and a list T.LU2 naming each player's identifier, so that opening the tournament fills
 * every row from the register. The test opens that tournament under the desktop font and under a
 * 14-point font and measures each column against its widest cell, its caption and a fixed minimum.
 */
#include "AliasMap.h"
#include "ProcessFormats.h"
#include "RegisterTable.h"
#include "ScriptedPrompter.h"
#include "SharedSettings.h"
#include "StartListWindow.h"
#include "TestEnvironment.h"
#include "WidgetLookup.h"
#include "core/TestFiles.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QtMath>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using wirs::test::child;

namespace {

const QByteArray StartListHeader = "T1 \"Turniej\" ? 2003-05-28 ? LD m Jan Kowalski 01234 ?\r\n";
// Two players per pair, so the grid gets 1000 rows.
constexpr int Pairs = 500;

// Names of the longest kinds a start list holds, and every code of the default lists.
const QStringList FirstNames = {u"Małgorzata"_s, u"Bożydar"_s, u"Jan"_s, u"Wojciech"_s, u"Zdzisław"_s};
const QStringList Surnames = {u"Przybyszewski"_s, u"Grzegorzewski"_s, u"Wiśniewska"_s, u"Szczepańska"_s,
                              u"Nowak"_s};
const QStringList Clubs = {u"AZS"_s, u"KS"_s, u"ŁKS"_s, u"Łoś"_s};

// The widest a text of `texts` is drawn in `font`, with what a cell of the grid draws beside it:
// the style's text margin on both sides and the grid line.
int cellWidthNeeded(const QTableView *grid, const QStringList &texts)
{
    const QFontMetricsF metrics(grid->font());
    qreal widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    // Each side of a cell takes the focus-frame margin plus one pixel, and the grid line one more:
    // a widest text of 30.2 pixels with a margin metric of 1 needs 31 + 2 * 2 + 1 = 36.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    return qCeil(widest) + 2 * margin + 1;
}

// A start-list window over a federation register that holds every player of a pairs
// tournament of 500 pairs; the reconciliation fills each row from the register.
class StartListGrid : public ::testing::Test {
protected:
    StartListGrid()
    {
        const QString federation = env.makeDir(u"ZOZA"_s);
        const QString local = env.makeDir(u"LOKALNA"_s);
        wirs::RegisterTable::create(federation);
        wirs::RegisterTable::create(local);
        const wirs::CodeLists lists = wirs::readStartelLists(wirs::SharedSettings());
        wirs::RegisterTable table;
        table.open(federation);
        table.beginBulk();
        QByteArray rows = StartListHeader;
        for (int p = 0; p < 2 * Pairs; ++p) {
            wirs::PlayerRecord record;
            // Identifiers 10000 + 79p run from 10000 to 88921 for p up to 999, so every one has
            // five digits.
            record[wirs::Field::ID] = QString::number(10000 + 79 * p);
            // Each list is cycled by the player's index, so with 1000 players every name, club and
            // default code appears.
            record[wirs::Field::IMIE] = FirstNames[p % FirstNames.size()];
            record[wirs::Field::NAZWISKO] = Surnames[p % Surnames.size()];
            record[wirs::Field::WK] = lists.coefficients[p % lists.coefficients.size()];
            record[wirs::Field::OKREG] = lists.districts[p % lists.districts.size()];
            record[wirs::Field::INFO] = lists.info[p % lists.info.size()];
            record[wirs::Field::KLUB] = Clubs[p % Clubs.size()];
            table.bulkInsert(record);
            // One list line per player: p / 2 + 1 gives the pair, so players 0 and 1 go to pair 1
            // and players 998 and 999 to pair 500, with the identifier at the end.
            rows +=
                QByteArray::number(p / 2 + 1) + " ? ? ? ? ? ? " + record[wirs::Field::ID].toLatin1() + "\r\n";
        }
        table.endBulk(true);
        env.writeSettings(u"[Kartoteki]\r\nBazaZOZA="_s + federation + u"\r\nBazaLokalna="_s + local +
                          u"\r\n"_s);
        // T.INF lists the pair numbers 1 to 500.
        QList<int> numbers;
        for (int n = 1; n <= Pairs; ++n)
            numbers << n;
        env.writeFile(env.filePath(u"T.INF"_s), startel::test::indFile(numbers));
        env.writeFile(env.filePath(u"T.LU2"_s), rows);
    }
    ~StartListGrid() override
    {
        // The test changes the application font, so it is put back here for later tests, and the
        // alias map is cleared as well.
        QApplication::setFont(defaultFont);
        wirs::aliases::clear();
    }

    wirs::test::TestEnvironment env;
    wirs::ScopedProcessFormats formats{wirs::Program::Startel};
    wirs::test::ScriptedPrompter prompter;
    // Taken when the fixture is built, before any test changes the font.
    const QFont defaultFont = QApplication::font();
};

TEST_F(StartListGrid, EveryIdentifierAndCoefficientShowsWholeInTheFontInUse)
{
    struct Case {
        int pointSize; // 0: the desktop's own font
        int idWidth = 0;
        int rowHeight = 0;
    };
    // The desktop font, then 14 points; the identifier width and row height of both are compared
    // at the end.
    Case cases[] = {{0}, {14}};
    for (Case &c : cases) {
        SCOPED_TRACE(c.pointSize);
        QFont font = defaultFont;
        if (c.pointSize > 0)
            font.setPointSize(c.pointSize);
        QApplication::setFont(font);
        startel::StartListWindow window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.openTournament(env.filePath(u"T.INF"_s));
        ASSERT_EQ(window.editor().rowCount(), 2 * Pairs);
        // Lets the window finish laying out the grid before it is measured.
        QCoreApplication::processEvents();

        auto *grid = child<QTableView>(&window, u"StringGrid1"_s);
        const QAbstractItemModel *model = grid->model();
        // The grid must not draw smaller than the application font.
        EXPECT_GE(QFontInfo(grid->font()).pixelSize(), QFontInfo(font).pixelSize());
        // 1000 rows overflow the view, so the scroll bar is shown and its width comes off the
        // viewport.
        EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
        // A fixed least width per column, checked besides the width the texts need.
        const QList<int> leastWidths = {35, 84, 107, 35, 35, 35, 35, 45};
        int columnsWidth = 0;
        for (int column = 0; column < model->columnCount(); ++column) {
            QStringList texts;
            for (int row = 0; row < model->rowCount(); ++row)
                texts << model->index(row, column).data().toString();
            ASSERT_EQ(texts.size(), 2 * Pairs);
            EXPECT_GE(grid->columnWidth(column), cellWidthNeeded(grid, texts)) << "column " << column;
            EXPECT_GE(grid->columnWidth(column), leastWidths[column]) << "column " << column;
            const QString caption = model->headerData(column, Qt::Horizontal).toString();
            const QHeaderView *captions = grid->horizontalHeader();
            const int captionMargin =
                captions->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, captions);
            // The caption must fit too, with the header margin on both sides.
            EXPECT_GE(grid->columnWidth(column),
                      qCeil(QFontMetricsF(captions->font()).horizontalAdvance(caption)) + 2 * captionMargin)
                << caption.toStdString();
            columnsWidth += grid->columnWidth(column);
        }
        // The list holds the widest coefficient, and every identifier has five digits.
        QStringList coefficients, identifiers;
        for (int row = 0; row < model->rowCount(); ++row) {
            coefficients << model->index(row, startel::WK).data().toString();
            identifiers << model->index(row, startel::ID).data().toString();
        }
        EXPECT_TRUE(coefficients.contains(u"18.0"_s));
        EXPECT_TRUE(std::all_of(identifiers.cbegin(), identifiers.cend(),
                                [](const QString &id) { return id.size() == 5; }));
        // Nothing hides under the scroll bar, and a row is as tall as its text.
        EXPECT_LE(columnsWidth, grid->viewport()->width());
        EXPECT_GE(grid->rowHeight(0), grid->fontMetrics().height() + 1);
        c.idWidth = grid->columnWidth(startel::ID);
        c.rowHeight = grid->rowHeight(0);
    }
    // The 14-point case must give a wider identifier column and taller rows, so the sizes follow
    // the font rather than staying fixed.
    EXPECT_GT(cases[1].idWidth, cases[0].idWidth);
    EXPECT_GT(cases[1].rowHeight, cases[0].rowHeight);
}

} // namespace
