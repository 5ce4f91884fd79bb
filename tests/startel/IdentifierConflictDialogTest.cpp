/*
 * Tests the dialog that asks what to do when a start-list row and a register record share an
 * identifier. It checks the dialog's names, texts, frame and centring, and its three radio
 * choices. It checks that the two players' fields are filled side by side, and that only OK with a
 * choice made can close it. It also checks that askConflictChoice runs the dialog through a
 * ScriptedPrompter and returns the choice clicked.
 */
#include "IdentifierConflictDialog.h"

#include "ScriptedPrompter.h"
#include "TestPrinting.h"
#include "WidgetLookup.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using startel::ConflictChoice;
using startel::IdentifierConflictDialog;
using startel::PlayerRow;
using wirs::test::child;

namespace {

// The list's entry number, 3, appears in none of the dialog's boxes; the identifier is shown
// first.
const PlayerRow Listed = {u"3"_s, u"Jan"_s, u"Kowalski"_s, u"2.0"_s, u"MA"_s, u"K"_s, u"Orzeł"_s, u"90001"_s};

// The same identifier as Listed, with every field shown in a box set to a different value, so a
// mixed-up box would show.
wirs::PlayerRecord registered()
{
    wirs::PlayerRecord r;
    r[wirs::Field::ID] = u"90001"_s;
    r[wirs::Field::IMIE] = u"Janusz"_s;
    r[wirs::Field::NAZWISKO] = u"Kowalczyk"_s;
    r[wirs::Field::WK] = u"1.5"_s;
    r[wirs::Field::OKREG] = u"LD"_s;
    r[wirs::Field::INFO] = u"S"_s;
    r[wirs::Field::KLUB] = u"AZS"_s;
    r[wirs::Field::ZNIZKA] = u"T"_s;
    return r;
}

// Buttons are numbered 1 to 3. AskingReturnsTheChoiceMade passes int(choice) here, so each
// choice's value must be its button's number.
QRadioButton *choiceButton(const QDialog &dialog, int n)
{
    return child<QRadioButton>(&dialog, u"RadioButton"_s + QString::number(n));
}

// Clicks OK; true when the dialog closed with it.
bool clickOk(QDialog &dialog)
{
    QTest::mouseClick(child<QPushButton>(&dialog, u"BitBtn1"_s), Qt::LeftButton);
    // Both conditions are needed: the result says OK was accepted, and the hidden window says the
    // dialog actually closed.
    return dialog.result() == QDialog::Accepted && !dialog.isVisible();
}

TEST(IdentifierConflictDialog, HasNoCloseBoxAndOffersThreeChoicesNoneTaken)
{
    IdentifierConflictDialog dialog;
    EXPECT_EQ(dialog.objectName(), u"Form4"_s);
    EXPECT_EQ(dialog.windowTitle(), u"Konflikt identyfikatorów"_s);
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    // Centred on the primary screen's free area, within 2 pixels summed over both axes.
    EXPECT_LE((dialog.frameGeometry().center() - desktop.center()).manhattanLength(), 2);
    EXPECT_EQ(child<QLabel>(&dialog, u"Label1"_s)->text(),
              u"Te dwie rózne osoby mają identyczne identyfikatory:"_s);
    EXPECT_EQ(child<QLabel>(&dialog, u"Label2"_s)->text(), u"Lista startowa"_s);
    EXPECT_EQ(child<QLabel>(&dialog, u"Label3"_s)->text(), u"Baza lokalna"_s);
    const QStringList texts = {
        u"Ta sama osoba, opis w liście startowej jest OK, zmień rekord w bazie"_s,
        u"Ta sama osoba, opis z bazy jest OK, zmień zawodnika na liście"_s,
        u"Różne osoby, utwórz w bazie nowy rekord (z nowym identyfikatorem)"_s,
    };
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(choiceButton(dialog, n)->text(), texts[n - 1]);
        EXPECT_FALSE(choiceButton(dialog, n)->isChecked());
    }
    EXPECT_FALSE(dialog.choice().has_value());

    // The choices exclude each other.
    choiceButton(dialog, 1)->click();
    // Clicking the third button clears the first, so choice() reports only the last click.
    choiceButton(dialog, 3)->click();
    EXPECT_FALSE(choiceButton(dialog, 1)->isChecked());
    EXPECT_EQ(dialog.choice(), ConflictChoice::DifferentPlayers);
}

TEST(IdentifierConflictDialog, ShowsTheListRowAboveTheRegisterRecord)
{
    IdentifierConflictDialog dialog;
    dialog.showPlayers(Listed, registered());
    QStringList listBoxes, registerBoxes;
    // The list row fills Edit1 to Edit7 and the register record fills Edit8 to Edit14, field by
    // field in the same order.
    for (int n = 1; n <= 7; ++n) {
        const QLineEdit *list = child<QLineEdit>(&dialog, u"Edit"_s + QString::number(n));
        const QLineEdit *reg = child<QLineEdit>(&dialog, u"Edit"_s + QString::number(n + 7));
        listBoxes << list->text();
        registerBoxes << reg->text();
        // The director may type there; it is not used.
        EXPECT_FALSE(list->isReadOnly());
        EXPECT_FALSE(reg->isReadOnly());
    }
    EXPECT_EQ(listBoxes,
              QStringList({u"90001"_s, u"Jan"_s, u"Kowalski"_s, u"2.0"_s, u"MA"_s, u"K"_s, u"Orzeł"_s}));
    EXPECT_EQ(registerBoxes,
              QStringList({u"90001"_s, u"Janusz"_s, u"Kowalczyk"_s, u"1.5"_s, u"LD"_s, u"S"_s, u"AZS"_s}));
}

TEST(IdentifierConflictDialog, ClosesOnlyByOkWithAChoice)
{
    IdentifierConflictDialog dialog;
    dialog.show();
    // With no choice made, OK, Escape and close() all leave the dialog open; close() reports the
    // refusal by returning false.
    EXPECT_FALSE(clickOk(dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());

    // A choice alone does not close it, and Escape still does nothing.
    choiceButton(dialog, 2)->click();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(clickOk(dialog));
    EXPECT_EQ(dialog.choice(), ConflictChoice::RegisterIsRight);
}

TEST(IdentifierConflictDialog, AskingReturnsTheChoiceMade)
{
    // Each choice gets its own prompter, so the check for a single recorded prompt counts only
    // that pass.
    for (const ConflictChoice choice :
         {ConflictChoice::ListIsRight, ConflictChoice::RegisterIsRight, ConflictChoice::DifferentPlayers}) {
        SCOPED_TRACE(int(choice));
        wirs::test::ScriptedPrompter prompter;
        bool stayedOpen = false;
        QString shownId;
        prompter.answerDialog([&](QDialog &dialog) {
            dialog.show();
            // The first OK, before any choice, must fail; the second, after clicking, ends the
            // dialog.
            stayedOpen = !clickOk(dialog);
            shownId = child<QLineEdit>(&dialog, u"Edit1"_s)->text();
            choiceButton(dialog, int(choice))->click();
            clickOk(dialog);
        });
        EXPECT_EQ(startel::askConflictChoice(nullptr, Listed, registered()), choice);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(shownId, u"90001"_s);
        ASSERT_EQ(prompter.prompts().size(), 1);
        // The prompt's caption is the window title, and its text is the object name.
        EXPECT_EQ(prompter.prompts()[0].caption, u"Konflikt identyfikatorów"_s);
        EXPECT_EQ(prompter.prompts()[0].text, u"Form4"_s);
    }
}

} // namespace
