/*
 * Drives a start-list window through Qt Test key presses and mouse clicks, and checks command
 * enablement, the unsaved-data guard on closing, filling rows from the federation register,
 * refusing duplicates, searching, team navigation, layout on resize, and the short-help page. The
 * fixture builds two register tables, points the settings at them, and writes a pairs tournament
 * with its start list. It then creates the window, with a model tester watching the grid's model.
 * Answers to ScriptedPrompter are queued before the action that raises a message or dialog.
 * Teardown drops the tester, then the window, then the process-wide aliases.
 */
#include "AliasMap.h"
#include "ModelWarningsFail.h"
#include "ProcessFormats.h"
#include "RegisterGrid.h"
#include "RegisterTable.h"
#include "ScriptedPrompter.h"
#include "StartListWindow.h"
#include "TestEnvironment.h"
#include "TestPrinting.h"
#include "TournamentHeaderDialog.h"
#include "WidgetLookup.h"
#include "core/TestFiles.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using startel::test::indFile;
using startel::test::tinFile;
using wirs::PromptButton;
using wirs::test::child;

namespace {

// Shared first line of every start list these tests write. Player or team lines are appended after
// it, and its fields are used as they stand.
const QByteArray StartListHeader = "T1 \"Turniej\" ? 2003-05-28 ? LD m Jan Kowalski 01234 ?\r\n";

// Fields in the order addPlayers writes them: column 0 identifier, 1 first name, 2 surname, 3 wk,
// 4 district.
struct Player {
    QString id, firstName, surname, wk, district;
};

// Appends one record per player and posts it. ASSERT_TRUE in a void helper returns only from the
// helper, so a failed post stops the loop but not the caller.
void addPlayers(const QString &directory, const QList<Player> &players)
{
    wirs::RegisterTable table;
    table.open(directory);
    for (const Player &p : players) {
        table.append();
        table.setFieldText(0, p.id);
        table.setFieldText(1, p.firstName);
        table.setFieldText(2, p.surname);
        table.setFieldText(3, p.wk);
        table.setFieldText(4, p.district);
        ASSERT_TRUE(table.post());
    }
}

// A start-list window over two small registers, with a pairs tournament of pairs 1, 2 and 3
// beside it whose first player is known to the federation register.
class StartListWork : public ::testing::Test {
protected:
    // Registers and settings must exist before the window is constructed, because the window opens
    // both registers from the settings when it is built.
    StartListWork()
    {
        const QString federation = env.makeDir(u"ZOZA"_s);
        const QString local = env.makeDir(u"LOKALNA"_s);
        wirs::RegisterTable::create(federation);
        wirs::RegisterTable::create(local);
        // Kowalska and Kowalski share the prefix "Kow", which lets the typing test check surname
        // order. Identifier 00120 is the only one starting with "0012".
        addPlayers(federation, {{u"00011"_s, u"Jan"_s, u"Kowalski"_s, u"1"_s, u"MA"_s},
                                {u"00012"_s, u"Anna"_s, u"Kowalska"_s, u"0.5"_s, u"MA"_s},
                                {u"00120"_s, u"Piotr"_s, u"Nowak"_s, u"12"_s, u"SL"_s},
                                {u"00130"_s, u"Ewa"_s, u"Łukasik"_s, u"2.5"_s, u"SL"_s}});
        // The local register holds only Zieliński, so a surname search for Nowak finds nothing
        // there.
        addPlayers(local, {{u"90001"_s, u"Zenon"_s, u"Zieliński"_s, u"0"_s, u"DS"_s}});
        env.writeSettings(u"[Kartoteki]\r\nBazaZOZA="_s + federation + u"\r\nBazaLokalna="_s + local +
                          u"\r\n"_s);
        // Pairs 1, 2 and 3 give six rows, two per pair. Only the first row names a player, Jan
        // Kowalski 00011, who matches the federation record. The other five are "?" placeholders.
        env.writeFile(file(u"T.INF"_s), indFile({1, 2, 3}));
        env.writeFile(file(u"T.LU2"_s), StartListHeader + "1 Jan Kowalski 1.0 MA ? ? 00011\r\n"
                                                          "1 ? ? ? ? ? ? ?\r\n"
                                                          "2 ? ? ? ? ? ? ?\r\n"
                                                          "2 ? ? ? ? ? ? ?\r\n"
                                                          "3 ? ? ? ? ? ? ?\r\n"
                                                          "3 ? ? ? ? ? ? ?\r\n");
        // The window starts with no tournament; each test opens one through open() or
        // openTournament.
        window = std::make_unique<startel::StartListWindow>();
        // Every command of these tests that changes the grid is checked by Qt's model tester.
        modelTester = std::make_unique<QAbstractItemModelTester>(
            grid()->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        // Showing and activating the window lets key clicks reach focused widgets. The wait fails
        // the test if activation never comes.
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // The tester is released before the window that owns the model it watches. The aliases the
    // window registered are cleared so the next test starts without them.
    ~StartListWork() override
    {
        modelTester.reset();
        window.reset();
        wirs::aliases::clear();
    }

    QString file(const QString &name) const { return env.filePath(name); }
    startel::StartListEditor &editor() { return window->editor(); }
    // Widgets are found by object name, so renaming one in the window breaks these lookups.
    QTableView *grid() { return child<QTableView>(window.get(), u"StringGrid1"_s); }
    wirs::RegisterGrid *federationGrid() { return child<wirs::RegisterGrid>(window.get(), u"DBGrid1"_s); }
    // Text of the label that echoes the letters typed into the federation grid, shown upper-cased.
    QString typed() { return child<QLabel>(window.get(), u"Label1"_s)->text(); }

    // Opens the pairs tournament written by the constructor. The ASSERT ends only this helper, not
    // the calling test.
    void open()
    {
        window->openTournament(file(u"T.INF"_s));
        ASSERT_TRUE(editor().isOpen());
    }

    // Types into the federation grid, as the director does.
    void typeIntoFederation(const QString &keys)
    {
        // Focus is moved to the grid first, as the director's click would do, before the keys
        // arrive.
        federationGrid()->setFocus();
        QTest::keyClicks(federationGrid(), keys);
    }

    // Answers the header dialog with a valid header and OK, or with Cancel.
    void answerHeader(bool confirm)
    {
        // Queues a handler for the next dialog, so it must be called before the save that opens
        // the header dialog.
        prompter.answerDialog([this, confirm](QDialog &dialog) {
            if (!confirm) {
                // BitBtn2 cancels; the valid-header path below finishes with BitBtn1.
                QTest::mouseClick(child<QPushButton>(&dialog, u"BitBtn2"_s), Qt::LeftButton);
                return;
            }
            child<QLineEdit>(&dialog, u"Edit1"_s)->setText(u"T1"_s);
            child<QLineEdit>(&dialog, u"Edit2"_s)->setText(u"Turniej"_s);
            child<QComboBox>(&dialog, u"ComboBox1"_s)->setCurrentIndex(3);
            child<QComboBox>(&dialog, u"ComboBox2"_s)->setCurrentIndex(3);
            child<QLineEdit>(&dialog, u"Edit6"_s)->setText(u"Jan"_s);
            child<QLineEdit>(&dialog, u"Edit7"_s)->setText(u"Kowalski"_s);
            child<QLineEdit>(&dialog, u"Edit8"_s)->setText(u"01234"_s);
            QTest::mouseClick(child<QPushButton>(&dialog, u"BitBtn1"_s), Qt::LeftButton);
        });
    }

    // Enabled state of: grid, search text, search button, print and finances buttons, print
    // menu item, save button, save menu item.
    QList<bool> commandStates()
    {
        // Eight flags in the order listed above, compared as whole lists in the tests.
        return {grid()->isEnabled(),
                child<QLineEdit>(window.get(), u"Edit3"_s)->isEnabled(),
                child<QPushButton>(window.get(), u"BitBtn1"_s)->isEnabled(),
                child<QToolButton>(window.get(), u"SpeedButton4"_s)->isEnabled(),
                child<QToolButton>(window.get(), u"SpeedButton5"_s)->isEnabled(),
                child<QAction>(window.get(), u"Drukuj1"_s)->isEnabled(),
                child<QToolButton>(window.get(), u"SpeedButton2"_s)->isEnabled(),
                child<QAction>(window.get(), u"Zapisz1"_s)->isEnabled()};
    }

    // Members are built in this order and destroyed in reverse, after the destructor body has
    // already dropped the tester and window. The environment therefore outlives everything that
    // uses its files.
    wirs::test::TestEnvironment env;
    wirs::ScopedProcessFormats formats{wirs::Program::Startel};
    wirs::test::ScriptedPrompter prompter;
    wirs::test::ModelWarningsFail modelWarningsFail;
    std::unique_ptr<startel::StartListWindow> window;
    std::unique_ptr<QAbstractItemModelTester> modelTester;
};

// Walks the enablement through three states: no tournament, open and unmodified, and modified,
// then back to unmodified after a save.
TEST_F(StartListWork, TheCommandsFollowTheStatesOfTheTournament)
{
    using States = QList<bool>;
    // With nothing open, every command is disabled, including the grid itself.
    EXPECT_EQ(commandStates(),
              States({false, false, false, false, false, false, false, false})); // no tournament
    open();
    // Once open, everything except the two save commands is enabled, because nothing is modified
    // yet.
    EXPECT_EQ(commandStates(),
              States({true, true, true, true, true, true, false, false})); // open, nothing unsaved
    grid()->setFocus();
    // Delete clears the current row, and the modification turns both save commands on.
    QTest::keyClick(grid(), Qt::Key_Delete); // "Wyczyść" on row 1
    EXPECT_EQ(editor().row(1)[startel::Nazwisko], QString());
    EXPECT_EQ(commandStates(), States({true, true, true, true, true, true, true, true})); // unsaved changes
    // The save raises the header dialog, so its OK answer is queued before the click.
    answerHeader(true);
    QTest::mouseClick(child<QToolButton>(window.get(), u"SpeedButton2"_s), Qt::LeftButton);
    EXPECT_EQ(commandStates(), States({true, true, true, true, true, true, false, false})); // saved
    EXPECT_TRUE(prompter.scriptUsed());
}

// Each case scripts the answers to the close question, plus the header dialog when the answer is
// Yes. The case then checks whether the window closed, which questions were asked, and whether
// T.LUC was written.
TEST_F(StartListWork, TheUnsavedDataQuestionGuardsClosing)
{
    struct Case {
        const char *title;
        QList<PromptButton> answers;
        bool headerConfirmed;
        bool closes;
        QStringList questions;
    };
    const QString first = u"Dane nie są zapisane. Zapisać?"_s;
    const QString second = u"Dane dalej nie są zapisane. Kończymy mimo wszystko?"_s;
    // In the "failed save" cases the header dialog is cancelled, so the save fails and the second
    // question follows. Its answer decides whether the window closes.
    const Case cases[] = {
        {"cancel stays", {PromptButton::Cancel}, false, false, {first}},
        {"no closes without saving", {PromptButton::No}, false, true, {first}},
        {"yes saves and closes", {PromptButton::Yes}, true, true, {first}},
        {"a failed save asks again, no stays",
         {PromptButton::Yes, PromptButton::No},
         false,
         false,
         {first, second}},
        {"a failed save asks again, yes closes",
         {PromptButton::Yes, PromptButton::Yes},
         false,
         true,
         {first, second}},
    };
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        // Each case starts modified and without T.LUC, so the file check reflects only this case's
        // save.
        editor().setModified(true);
        QFile::remove(file(u"T.LUC"_s));
        prompter.clear();
        prompter.answerMessage(c.answers[0]);
        // Only a Yes answer starts a save, so only then is a header answer queued, between the
        // first and second message answers.
        if (c.answers[0] == PromptButton::Yes)
            answerHeader(c.headerConfirmed);
        for (qsizetype i = 1; i < c.answers.size(); ++i)
            prompter.answerMessage(c.answers[i]);
        // QWidget::close returns whether the close was accepted, which is what the guard decides.
        const bool closed = window->close();
        EXPECT_EQ(closed, c.closes);
        EXPECT_EQ(prompter.messageTexts(), c.questions);
        EXPECT_TRUE(prompter.scriptUsed());
        // T.LUC appears only when the header was confirmed, that is, only in the case that saves
        // successfully.
        EXPECT_EQ(QFile::exists(file(u"T.LUC"_s)), c.headerConfirmed);
        // A closed window is shown and activated again so the next case works on a visible window.
        if (closed) {
            window->show();
            window->activateWindow();
        }
    }
}

TEST_F(StartListWork, TypingASurnameAndEnterFillTheRowAndMoveOn)
{
    open();
    // Row 2 is the second player of pair 1, an empty placeholder.
    editor().setCurrentRow(2);
    typeIntoFederation(u"kow"_s);
    // Typing "kow" is echoed upper-cased and moves the federation register to the first surname
    // with that prefix.
    EXPECT_EQ(typed(), u"KOW"_s);
    // Ordered by surname, Kowalska comes before Kowalski.
    EXPECT_EQ(window->federationRegister().fieldText(u"NAZWISKO"), u"Kowalska"_s);
    // Backspace removes one echoed letter, and W then restores "KOW" before Enter.
    QTest::keyClick(federationGrid(), Qt::Key_Backspace);
    EXPECT_EQ(typed(), u"KO"_s);
    QTest::keyClick(federationGrid(), Qt::Key_W);
    // Return copies the current federation record, Kowalska with identifier 00012 and wk 0.5, into
    // row 2. It clears the echo and advances to row 3.
    QTest::keyClick(federationGrid(), Qt::Key_Return);
    EXPECT_EQ(typed(), QString());
    EXPECT_EQ(editor().row(2)[startel::Nazwisko], u"Kowalska"_s);
    EXPECT_EQ(editor().row(2)[startel::WK], u"0.5"_s);
    EXPECT_EQ(editor().row(2)[startel::ID], u"00012"_s);
    EXPECT_EQ(editor().currentRow(), 3);
    EXPECT_TRUE(editor().isModified());

    // Digits position both registers by identifier; a double click copies as Enter does.
    typeIntoFederation(u"0012"_s);
    // "0012" can only match 00120: 00011 and 00012 start "0001", and 00130 starts "0013".
    EXPECT_EQ(window->federationRegister().fieldText(u"ID"), u"00120"_s);
    // After a digit search the register has no named index, unlike the surname ordering used
    // above.
    EXPECT_EQ(window->federationRegister().indexName(), QString());
    // Escape drops the echoed digits without copying anything.
    QTest::keyClick(federationGrid(), Qt::Key_Escape);
    EXPECT_EQ(typed(), QString());
    // No message or dialog was raised anywhere in the sequence.
    EXPECT_TRUE(prompter.prompts().isEmpty());
}

TEST_F(StartListWork, APlayerAlreadyOnTheListIsRefused)
{
    open();
    // Row 3 is the first row of pair 2, still empty.
    editor().setCurrentRow(3);
    typeIntoFederation(u"kowalski"_s);
    // The refusal is a message, so its OK is queued before Return.
    prompter.answerMessage(PromptButton::Ok);
    // Jan Kowalski 00011 is already on row 1, so copying him again is refused.
    QTest::keyClick(federationGrid(), Qt::Key_Return);
    ASSERT_EQ(prompter.messageTexts().size(), 1);
    EXPECT_TRUE(prompter.messageTexts()[0].endsWith(u"\nTen zawodnik już jest na liście!"_s));
    // The refused row stays empty and the current row does not advance.
    EXPECT_EQ(editor().row(3)[startel::Nazwisko], QString());
    EXPECT_EQ(editor().currentRow(), 3);
}

TEST_F(StartListWork, OpenTypeSaveWritesThePlayerIntoTheStartList)
{
    // The open-file dialog raised by Ctrl+O is answered with the pairs tournament's index file.
    prompter.answerOpenFile(file(u"T.INF"_s));
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(editor().isOpen());
    editor().setCurrentRow(2);
    typeIntoFederation(u"nowak"_s);
    // Keypad Enter copies the record just as Return does, here Piotr Nowak into row 2.
    QTest::keyClick(federationGrid(), Qt::Key_Enter);
    answerHeader(true);
    // Ctrl+S saves, after the header answer has been queued.
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(prompter.scriptUsed());
    EXPECT_FALSE(editor().isModified());
    // The saved list is written as one value per line with a tab and a label. The check looks for
    // pair 1's second player, complete with the wk 12 written as 12.0.
    const QByteArray lu2 = env.readFile(file(u"T.LU2"_s));
    // The second player of pair 1, as the scoring program reads him.
    EXPECT_TRUE(lu2.contains("1\t* NUMER STARTOWY\r\nPiotr\t* IMIE \r\nNowak\t* NAZWISKO \r\n12.0\t* WK \r\n"
                             "SL\t* OKREG \r\n?\t* INFO \r\n?\t* KLUB \r\n00120\t* ID \r\n"))
        << lu2.toStdString();
}

TEST_F(StartListWork, SelectingARowShowsItsPlayerInHisRegister)
{
    open();
    // first() moves the federation register away from 00011; the ASSERT proves it did before the
    // real check.
    window->federationRegister().first();
    ASSERT_NE(window->federationRegister().fieldText(u"ID"), u"00011"_s);
    // Moving the current row away first makes selecting grid row 0 a real change of row.
    editor().setCurrentRow(2);
    grid()->setCurrentIndex(grid()->model()->index(0, 0));
    // Grid row 0 holds Jan Kowalski 00011, so selecting it repositions the federation register on
    // him.
    EXPECT_EQ(window->federationRegister().fieldText(u"ID"), u"00011"_s);
}

TEST_F(StartListWork, EveryOtherPairHasItsNumberOnAColouredGround)
{
    open();
    QList<bool> coloured;
    // Only the number column is checked: pairs alternate, so pair 2's rows 2 and 3 are the
    // coloured ones.
    for (int r = 0; r < 6; ++r)
        coloured << grid()->model()->index(r, 0).data(Qt::BackgroundRole).isValid();
    EXPECT_EQ(coloured, QList<bool>({false, false, true, true, false, false}));
}

TEST_F(StartListWork, GridHeightAndIdentifierColumnFollowTheRowCount)
{
    // Each row adds 19: 22 rows give 422 and 23 give 441. From 23 rows on, the height stays capped
    // at 441.
    EXPECT_EQ(startel::StartListWindow::gridHeightForRows(22), 422);
    EXPECT_EQ(startel::StartListWindow::gridHeightForRows(23), 441);
    EXPECT_EQ(startel::StartListWindow::gridHeightForRows(40), 441);
    // The identifier column is 64 wide up to 23 rows and 45 from 24 on.
    EXPECT_EQ(startel::StartListWindow::idColumnWidthForRows(23), 64);
    EXPECT_EQ(startel::StartListWindow::idColumnWidthForRows(24), 45);
    // In a window of the design's size: a list is shown whole while it fits the design's
    // height, and a longer one gets that height at least. The identifier's column gives way to
    // the scroll bar from 24 rows on, but never below what its five digits need.
    struct Case {
        int players;
        bool wideId;
        bool scrolls;
    };
    for (const Case c :
         {Case{3, true, false}, Case{22, true, false}, Case{23, false, false}, Case{60, false, true}}) {
        QList<int> numbers;
        for (int n = 1; n <= c.players; ++n)
            numbers << n;
        env.writeFile(file(u"I.IND"_s), indFile(numbers));
        window->openTournament(file(u"I.IND"_s));
        ASSERT_EQ(editor().rowCount(), c.players);
        // Events are processed so the layout settles before the grid is measured.
        QCoreApplication::processEvents();
        // Rows plus one, times the first row's height, plus two frame widths. With 3 players that
        // is four row heights plus the frames.
        const int allRows = (c.players + 1) * grid()->rowHeight(0) + 2 * grid()->frameWidth();
        if (allRows <= 441)
            EXPECT_EQ(grid()->height(), allRows) << c.players;
        else
            EXPECT_GE(grid()->height(), 441) << c.players;
        // The grid is never taller than its full content, whichever branch above was taken.
        EXPECT_LE(grid()->height(), allRows) << c.players;
        EXPECT_EQ(grid()->verticalScrollBar()->isVisible(), c.scrolls) << c.players;
        if (c.wideId) {
            EXPECT_EQ(grid()->columnWidth(startel::ID), 64) << c.players;
        } else {
            EXPECT_LT(grid()->columnWidth(startel::ID), 64) << c.players;
            EXPECT_GE(grid()->columnWidth(startel::ID), 45) << c.players;
        }
    }
}

// The window starts at its design size, which is also its minimum.
TEST_F(StartListWork, ALargerWindowGivesItsRoomToTheGrids)
{
    EXPECT_EQ(window->size(), QSize(799, 570));
    EXPECT_EQ(window->minimumSize(), QSize(799, 570));
    QList<int> numbers;
    for (int n = 1; n <= 60; ++n)
        numbers << n;
    env.writeFile(file(u"I.IND"_s), indFile(numbers));
    window->openTournament(file(u"I.IND"_s));
    QCoreApplication::processEvents();

    // The start list, the federation grid and DBGrid2 are all expected to grow with the window.
    const QList<QTableView *> grids = {grid(), federationGrid(),
                                       child<QTableView>(window.get(), u"DBGrid2"_s)};
    // The first name, the surname and the club, in the start list and in a register grid.
    const auto namesWidth = [](const QTableView *view, std::initializer_list<int> columns) {
        int width = 0;
        for (const int c : columns)
            width += view->columnWidth(c);
        return width;
    };
    // Index of the row under the viewport's last pixel line, so a taller viewport gives a larger
    // index.
    const auto shownRows = [this] { return grid()->rowAt(grid()->viewport()->height() - 1); };
    QList<QSize> before;
    for (const QTableView *view : grids)
        before << view->size();
    const int listNames = namesWidth(grid(), {startel::Imie, startel::Nazwisko, startel::Klub});
    const int registerNames = namesWidth(federationGrid(), {1, 2, 6});
    const int rowsBefore = shownRows();

    // Enlarging the window must widen and heighten every grid, show more rows, and widen the name
    // columns.
    window->resize(1400, 1000);
    QCoreApplication::processEvents();
    for (qsizetype i = 0; i < grids.size(); ++i) {
        EXPECT_GT(grids[i]->width(), before[i].width()) << grids[i]->objectName().toStdString();
        EXPECT_GT(grids[i]->height(), before[i].height()) << grids[i]->objectName().toStdString();
    }
    EXPECT_GT(shownRows(), rowsBefore);
    EXPECT_GT(namesWidth(grid(), {startel::Imie, startel::Nazwisko, startel::Klub}), listNames);
    EXPECT_GT(namesWidth(federationGrid(), {1, 2, 6}), registerNames);
    // The columns fill each grid to its scroll bar, and no further.
    for (const QTableView *view : grids) {
        int columns = 0;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            columns += view->columnWidth(c);
        // Column widths add up exactly to the viewport width, so no horizontal scroll bar appears.
        EXPECT_EQ(columns, view->viewport()->width()) << view->objectName().toStdString();
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible()) << view->objectName().toStdString();
    }

    // Resizing below the minimum leaves the window at 799×570.
    window->resize(500, 400);
    EXPECT_EQ(window->size(), QSize(799, 570)) << "the design's size is the least";
}

TEST_F(StartListWork, InALargeWindowTheTeamNavigatorStaysUnderAShortList)
{
    // The window is enlarged before opening, so the navigator placement is checked in the large
    // layout.
    window->resize(1400, 1000);
    env.writeFile(file(u"D.TIN"_s), tinFile(2, 2, {7, 3}));
    env.writeFile(file(u"D.LU3"_s), StartListHeader + "? 3 ? ? ? ? ? ? ? 3 ? ? ? ? ? ? ?\r\n"
                                                      "? 7 ? ? ? ? ? ? ? 7 ? ? ? ? ? ? ?\r\n");
    window->openTournament(file(u"D.TIN"_s));
    ASSERT_EQ(editor().teamCount(), 2);
    QCoreApplication::processEvents();
    // The list keeps its content height of three row heights plus frames instead of stretching to
    // the window.
    EXPECT_EQ(grid()->height(), 3 * grid()->rowHeight(0) + 2 * grid()->frameWidth());
    // QRect::bottom is the last pixel row. A gap above zero and below one row height keeps the
    // number field just under the list.
    const int gap = child<QLineEdit>(window.get(), u"Edit1"_s)->y() - grid()->geometry().bottom();
    EXPECT_GT(gap, 0);
    EXPECT_LT(gap, grid()->rowHeight(0));
}

TEST_F(StartListWork, TheTeamNameTakesOnlyWhatWindows1250Holds)
{
    env.writeFile(file(u"D.TIN"_s), tinFile(1, 2, {3}));
    env.writeFile(file(u"D.LU3"_s), StartListHeader + "? 3 ? ? ? ? ? ? ? 3 ? ? ? ? ? ? ?\r\n");
    window->openTournament(file(u"D.TIN"_s));
    ASSERT_EQ(editor().teamCount(), 1);
    auto *name = child<QLineEdit>(window.get(), u"Edit2"_s);
    name->setFocus();
    // Each character as a key press carrying it, as a keyboard layout or an input method sends
    // letters that have no key code of their own.
    for (const QChar c : u"Łódź ☃ 日本"_s)
        QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(c), Qt::NoModifier);
    // Only characters Windows-1250 can encode are kept: "Łódź", then the two spaces, while the
    // snowman and CJK characters are dropped.
    EXPECT_EQ(name->text(), u"Łódź  "_s);
    // A programmatic insert is filtered too, so the Cyrillic word leaves the text unchanged.
    name->insert(u"Жук"_s);
    EXPECT_EQ(name->text(), u"Łódź  "_s);
    // The editor's view of the team name matches the field.
    EXPECT_EQ(editor().shownTeamNameText(), u"Łódź  "_s);
}

TEST_F(StartListWork, SearchFindsNumbersAndSurnames)
{
    open();
    // Nowak is placed on row 3 first, so the surname search below has a player to find.
    editor().setCurrentRow(3);
    typeIntoFederation(u"nowak"_s);
    QTest::keyClick(federationGrid(), Qt::Key_Return);
    auto *text = child<QLineEdit>(window.get(), u"Edit3"_s);
    auto *search = child<QPushButton>(window.get(), u"BitBtn1"_s);

    // A number search jumps to that pair's first row: pair 3 starts at row 5. The search text is
    // cleared on a hit.
    text->setText(u"3"_s);
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_EQ(editor().currentRow(), 5);
    EXPECT_TRUE(text->text().isEmpty());

    // A surname prefix finds Nowak on row 3. The local register, which has no Nowak, stays on
    // Zieliński.
    text->setText(u"nowa"_s);
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_EQ(editor().currentRow(), 3);
    EXPECT_EQ(window->localRegister().fieldText(u"NAZWISKO"), u"Zieliński"_s); // no Nowak there

    // An unknown pair number raises a message, whose answer is queued before the click.
    prompter.answerMessage(PromptButton::Ok);
    text->setText(u"9"_s);
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_EQ(prompter.messageTexts(), QStringList({u"Nie ma takiego numeru: 9"_s}));
}

TEST_F(StartListWork, TheTeamNavigatorStoresWhatWasChanged)
{
    env.writeFile(file(u"D.TIN"_s), tinFile(2, 2, {7, 3}));
    // Per team its name, then per player the team number and seven values.
    env.writeFile(file(u"D.LU3"_s), StartListHeader + "? 3 ? ? ? ? ? ? ? 3 ? ? ? ? ? ? ?\r\n"
                                                      "? 7 ? ? ? ? ? ? ? 7 ? ? ? ? ? ? ?\r\n");
    window->openTournament(file(u"D.TIN"_s));
    ASSERT_EQ(editor().teamCount(), 2);
    auto *number = child<QLineEdit>(window.get(), u"Edit1"_s);
    auto *name = child<QLineEdit>(window.get(), u"Edit2"_s);
    EXPECT_TRUE(number->isVisible());
    // The reconciliation walks the teams in number order and leaves the last one shown.
    EXPECT_EQ(number->text(), u"7"_s);
    EXPECT_FALSE(editor().isModified());

    name->setFocus();
    // The name is typed for team 7. Moving to the previous team stores it and shows team 3 with an
    // empty name.
    QTest::keyClicks(name, u"Orly"_s);
    QTest::mouseClick(child<QToolButton>(window.get(), u"UpDown1Previous"_s), Qt::LeftButton);
    EXPECT_EQ(number->text(), u"3"_s);
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_TRUE(editor().isModified());
    // Teams are held in number order, so index 1 is team 7.
    EXPECT_EQ(editor().teamName(1), u"Orly"_s);
    // Previous is disabled on the first team.
    EXPECT_FALSE(child<QToolButton>(window.get(), u"UpDown1Previous"_s)->isEnabled());

    // An unknown team number raises a message when the field is left with Tab, and focus stays in
    // the field.
    prompter.answerMessage(PromptButton::Ok);
    number->setFocus();
    number->setText(u"5"_s);
    QTest::keyClick(number, Qt::Key_Tab);
    EXPECT_EQ(prompter.messageTexts(), QStringList({u"Takiego teamu nie ma!"_s}));
    EXPECT_TRUE(number->hasFocus());

    // Surrounding spaces are ignored. Return shows team 7 again with its stored name.
    number->setText(u" 7 "_s);
    QTest::keyClick(number, Qt::Key_Return);
    EXPECT_EQ(editor().shownTeam(), 1);
    EXPECT_EQ(name->text(), u"Orly"_s);
}

TEST_F(StartListWork, ShortHelpOpensThePageBesideTheProgramOrSaysItIsMissing)
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // The help page is the program's base name with ".html" in the program's own directory.
    const QString page = program.dir().filePath(program.completeBaseName() + u".html"_s);
    // Without the page, the action reports its absence in a message.
    QFile::remove(page);
    prompter.answerMessage(PromptButton::Ok);
    child<QAction>(window.get(), u"Krtkiopis1"_s)->trigger();
    ASSERT_EQ(prompter.messageTexts().size(), 1);
    EXPECT_TRUE(prompter.messageTexts()[0].startsWith(u"Nie znaleziono pliku pomocy"_s));

    QFile help(page);
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    // An empty file is enough; the second trigger then opens the page as a document instead of
    // showing a message.
    help.close();
    prompter.clear();
    child<QAction>(window.get(), u"Krtkiopis1"_s)->trigger();
    ASSERT_EQ(prompter.prompts().size(), 1);
    EXPECT_EQ(prompter.prompts()[0].kind, wirs::test::ScriptedPrompter::Kind::Document);
    EXPECT_EQ(prompter.prompts()[0].text, page);
    // Removing the page leaves the next run starting without one.
    QFile::remove(page);
}

TEST(StartelHelp, ThePageShipsBesideTheProgram)
{
    // The build directory comes from the WIRS_BINARY_DIR macro. The page must have been copied
    // beside the built program.
    QFile page(QStringLiteral(WIRS_BINARY_DIR "/bin/Startel.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
    const QString text = QString::fromUtf8(page.readAll());
    // Each listed topic must appear in the page text, including markup around a key combination.
    for (const QString &topic :
         {u"Poszukiwanie"_s, u"Enter"_s, u".LU2"_s, u".BAI"_s, u"Ctrl</kbd>+<kbd>Delete"_s})
        EXPECT_TRUE(text.contains(topic)) << topic.toStdString();
}

} // namespace
