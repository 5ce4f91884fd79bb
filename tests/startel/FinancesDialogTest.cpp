/*
 * Tests the tournament finances dialog over a federation register, a local register and a pairs
 * start list of three entries. The fixture fills both registers and the list. Its helpers read the
 * dialog's widgets by object name: the counts, amounts and totals of the four fee rows and the
 * five name lists. In each test that opens the dialog, showFor runs it through a ScriptedPrompter,
 * so the checks and clicks happen inside the callback given to answerDialog before showFor
 * returns. Fees typed during one opening are checked again at the next opening, as is the
 * collapsed height.
 */
#include "FinancesDialog.h"

#include "RegisterTable.h"
#include "RegisterTestSupport.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"
#include "TestPrinting.h"
#include "WidgetLookup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace startel;
using wirs::RegisterTable;
using wirs::test::addRecord;
using wirs::test::child;

namespace {

// Only the entry number and identifier are filled in. The entry number goes on the first row of a
// pair and is left empty on the second, matching rowsPerEntry of 2.
PlayerRow player(const QString &nr, const QString &id)
{
    PlayerRow row;
    row[NR] = nr;
    row[ID] = id;
    return row;
}

// The dialog over two small registers and a pairs tournament of three pairs.
class FinancesDialogTest : public ::testing::Test {
protected:
    FinancesDialogTest()
    {
        const QString federationDir = env.makeDir(u"zoza"_s);
        const QString localDir = env.makeDir(u"lokalna"_s);
        RegisterTable::create(federationDir);
        RegisterTable::create(localDir);
        federation.open(federationDir);
        local.open(localDir);
        // ID, IMIE, NAZWISKO, WK, OKREG, INFO, KLUB, ZNIZKA, SKLADKA
        addRecord(federation,
                  {u"00011"_s, u"Jan"_s, u"Kowalski"_s, u"1"_s, u"MA"_s, u""_s, u""_s, u""_s, u"T"_s});
        addRecord(federation,
                  {u"00012"_s, u"Józef"_s, u"Kowalski"_s, u"1"_s, u"MA"_s, u""_s, u""_s, u""_s, u"T"_s});
        addRecord(federation,
                  {u"00020"_s, u"Ewa"_s, u"Nowak"_s, u"1"_s, u"SL"_s, u"K"_s, u""_s, u"T"_s, u"T"_s});
        addRecord(federation,
                  {u"00021"_s, u"Piotr"_s, u"Zając"_s, u"1"_s, u"SL"_s, u"KM"_s, u""_s, u"T"_s, u"T"_s});
        addRecord(federation,
                  {u"00030"_s, u"Marek"_s, u"Wolny"_s, u"1"_s, u"DS"_s, u""_s, u""_s, u"T"_s, u"N"_s});
        addRecord(local, {u"90001"_s, u"Zenon"_s, u"Zieliński"_s, u"0"_s, u"DS"_s});

        // A non-empty tournamentPath is what lets showFor open the dialog;
        // NothingOpensWithoutATournament clears it.
        list.tournamentPath = env.filePath(u"P.INF"_s);
        list.kind = TournamentKind::Pairs;
        list.rowsPerEntry = 2;
        list.entries = QStringList{u"1"_s, u"2"_s, u"3"_s};
        list.rows = {player(u"1"_s, u"00011"_s), player(u""_s, u"00012"_s),  player(u"2"_s, u"00020"_s),
                     player(u""_s, u"00021"_s),  player(u"3"_s, u"00030"_s), player(u""_s, u"90001"_s)};
    }

    // Looks for a line edit first, then a plain-text memo, and otherwise takes the name as a
    // label.
    QString text(const QString &name) const
    {
        if (const auto *edit = dialog.findChild<QLineEdit *>(name))
            return edit->text();
        if (const auto *memo = dialog.findChild<QPlainTextEdit *>(name))
            return memo->toPlainText();
        return child<QLabel>(&dialog, name)->text();
    }
    void type(const QString &name, const QString &text) { child<QLineEdit>(&dialog, name)->setText(text); }
    void click(const QString &name) { QTest::mouseClick(child<QPushButton>(&dialog, name), Qt::LeftButton); }
    // Counts of the four fee rows, top to bottom.
    QStringList counts() const
    {
        return {text(u"Edit4"_s), text(u"Edit5"_s), text(u"Edit6"_s), text(u"Edit8"_s)};
    }
    QStringList amounts() const
    {
        return {text(u"Label111"_s), text(u"Label112"_s), text(u"Label113"_s), text(u"Label24"_s)};
    }
    // The first total is the number of players and the second is the money.
    QStringList totals() const { return {text(u"Label115"_s), text(u"Label114"_s)}; }
    QStringList lists() const
    {
        return {text(u"Memo1"_s), text(u"Memo2"_s), text(u"Memo5"_s), text(u"Memo3"_s), text(u"Memo4"_s)};
    }

    wirs::test::TestEnvironment env;
    wirs::test::ScriptedPrompter prompter;
    RegisterTable federation;
    RegisterTable local;
    StartList list;
    FinancesDialog dialog;
};

TEST_F(FinancesDialogTest, OpeningCountsListsAndRecalculates)
{
    EXPECT_EQ(dialog.objectName(), u"Form5"_s);
    EXPECT_EQ(dialog.windowTitle(), u"FINANSE TURNIEJU"_s);
    prompter.answerDialog([this](QDialog &) {
        // The second count of 2 covers Nowak and Zając, who are listed in two separate memos,
        // Memo2 and Memo5; 2+2+1+1 gives the 6 in the totals.
        EXPECT_EQ(counts(), (QStringList{u"2"_s, u"2"_s, u"1"_s, u"1"_s}));
        EXPECT_EQ(lists(), (QStringList{u"Kowalski J\nKowalski J"_s, u"Nowak E"_s, u"Zając P"_s, u"Wolny M"_s,
                                        u"Zieliński Z"_s}));
        // No fees typed yet: the players are counted, the money is nothing.
        EXPECT_EQ(amounts(), (QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s}));
        EXPECT_EQ(totals(), (QStringList{u"6"_s, u"0"_s}));

        type(u"Edit1"_s, u"10"_s);
        // The leading space is accepted: the fee of 5 is used in the 15 below.
        type(u"Edit2"_s, u" 5"_s);
        type(u"Edit4"_s, u"7"_s);
        type(u"Edit5"_s, u"3"_s);
        type(u"Edit6"_s, u""_s);
        type(u"Edit8"_s, u"0"_s);
        click(u"BitBtn1"_s);
        // Each amount is fee times count: 10×7=70 and 5×3=15; an empty count and a count of 0 both
        // give 0. The totals are 7+3+0+0=10 players and 70+15=85.
        EXPECT_EQ(amounts(), (QStringList{u"70"_s, u"15"_s, u"0"_s, u"0"_s}));
        EXPECT_EQ(totals(), (QStringList{u"10"_s, u"85"_s}));

        // A fault in the last row clears every amount, the earlier rows' too.
        type(u"Edit7"_s, u"1.5"_s);
        click(u"BitBtn1"_s);
        // The totals drop to 0 as well, and Edit7 is emptied afterwards so the next opening starts
        // without the fault.
        EXPECT_EQ(amounts(), (QStringList{u""_s, u""_s, u""_s, u""_s}));
        EXPECT_EQ(totals(), (QStringList{u"0"_s, u"0"_s}));
        type(u"Edit7"_s, u""_s);

        // BitBtn2 closes the dialog as rejected, which ends the scripted callback.
        click(u"BitBtn2"_s);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    });
    dialog.showFor(list, federation, local);

    ASSERT_EQ(prompter.prompts().size(), 1);
    // The prompter records the dialog's object name as the prompt's text.
    EXPECT_EQ(prompter.prompts()[0].text, u"Form5"_s);
    EXPECT_TRUE(prompter.scriptUsed());
    // Closed: the lists are emptied, the fees stay for the next opening.
    EXPECT_EQ(lists(), (QStringList{u""_s, u""_s, u""_s, u""_s, u""_s}));

    prompter.answerDialog([this](QDialog &) {
        EXPECT_EQ(text(u"Edit1"_s), u"10"_s);
        EXPECT_EQ(text(u"Edit2"_s), u" 5"_s);
        // The counts are the list's again, not what was typed last time.
        EXPECT_EQ(counts(), (QStringList{u"2"_s, u"2"_s, u"1"_s, u"1"_s}));
        // The kept fees meet the recounted list: 10×2=20 and 5×2=10, for a total of 30 across the
        // 6 players.
        EXPECT_EQ(amounts(), (QStringList{u"20"_s, u"10"_s, u"0"_s, u"0"_s}));
        EXPECT_EQ(totals(), (QStringList{u"6"_s, u"30"_s}));
        EXPECT_EQ(text(u"Memo1"_s), u"Kowalski J\nKowalski J"_s);
    });
    dialog.showFor(list, federation, local);
    EXPECT_TRUE(prompter.scriptUsed());
}

TEST_F(FinancesDialogTest, NothingOpensWithoutATournament)
{
    // With no tournament, showFor returns without asking the prompter to show anything.
    list.tournamentPath.clear();
    dialog.showFor(list, federation, local);
    EXPECT_TRUE(prompter.prompts().isEmpty());
}

TEST_F(FinancesDialogTest, DetailsToggleBetweenTheTwoHeightsAndStaySoForTheNextOpening)
{
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto *toggle = child<QPushButton>(&dialog, u"BitBtn3"_s);
    auto *memo = child<QPlainTextEdit>(&dialog, u"Memo1"_s);
    // 535 is the expanded height with the details shown; the button then offers to hide them.
    EXPECT_EQ(dialog.height(), 535);
    EXPECT_EQ(toggle->text(), u"Ukryj szczegóły"_s);
    EXPECT_TRUE(memo->isVisible());

    click(u"BitBtn3"_s);
    EXPECT_EQ(dialog.height(), 239);
    EXPECT_EQ(toggle->text(), u"Szczegóły"_s);
    EXPECT_FALSE(memo->isVisible());
    // The fee rows and buttons still fit.
    const auto bottom = [this](const QWidget *w) { return w->mapTo(&dialog, QPoint(0, w->height())).y(); };
    EXPECT_LE(bottom(toggle), 239);
    EXPECT_LE(bottom(child<QLabel>(&dialog, u"Label114"_s)), 239);

    click(u"BitBtn3"_s);
    EXPECT_EQ(dialog.height(), 535);
    EXPECT_EQ(toggle->text(), u"Ukryj szczegóły"_s);
    EXPECT_TRUE(memo->isVisible());

    click(u"BitBtn3"_s);
    dialog.hide();
    // The last click collapsed the dialog, so the next opening must keep the 239 height.
    prompter.answerDialog([](QDialog &shown) { EXPECT_EQ(shown.height(), 239); });
    dialog.showFor(list, federation, local);
    EXPECT_TRUE(prompter.scriptUsed());
}

TEST_F(FinancesDialogTest, EnterInAFieldRecalculates)
{
    prompter.answerDialog([this](QDialog &shown) {
        shown.show();
        shown.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
        auto *fee = child<QLineEdit>(&shown, u"Edit1"_s);
        fee->setFocus();
        // The window is made active first so that the typed keys reach the field.
        QTest::keyClicks(fee, u"12"_s);
        QTest::keyClick(fee, Qt::Key_Return);
        // Return recalculates at once: 12×2=24 for the first row, with 6 players.
        EXPECT_EQ(amounts(), (QStringList{u"24"_s, u"0"_s, u"0"_s, u"0"_s}));
        EXPECT_EQ(totals(), (QStringList{u"6"_s, u"24"_s}));
        // Return recalculated without closing the dialog, so it is hidden here to end the
        // callback.
        EXPECT_TRUE(shown.isVisible());
        shown.hide();
    });
    dialog.showFor(list, federation, local);
    EXPECT_TRUE(prompter.scriptUsed());
}

} // namespace
