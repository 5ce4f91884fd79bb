/*
 * Drives the startel player dialog and the add, correct and delete functions around it against two
 * real registers made in a test directory, one named lokalna and one zoza. Most tests script a
 * ScriptedPrompter before the call: answerDialog runs a callback on the dialog the function opens,
 * where the test finds widgets by object name, checks them and fills or clicks them, and
 * answerMessage answers the next message box. After the call the test reads the prompts recorded,
 * the counter passed by reference and the register rows. A few tests build PlayerDialog directly
 * to check validation, presets, input filtering and tab order without any register.
 */
#include "PlayerDialog.h"

#include "RegisterTable.h"
#include "ScriptedPrompter.h"
#include "SharedSettings.h"
#include "TestEnvironment.h"
#include "WidgetLookup.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace wirs;
using namespace wirs::test;
using namespace Qt::StringLiterals;
using startel::PlayerDialog;
using startel::PlayerInput;

namespace {

// Finds a line edit of the dialog by object name through the shared child lookup; list does the
// same for combo boxes.
QLineEdit *edit(QDialog &dialog, const QString &name)
{
    return child<QLineEdit>(&dialog, name);
}

QComboBox *list(QDialog &dialog, const QString &name)
{
    return child<QComboBox>(&dialog, name);
}

// Item texts in index order, so a whole box can be compared with a code list in one expectation.
QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Selects an item by its exact text; an item that is not in the box is a fatal failure naming the
// text, and the helper returns without changing the selection.
void choose(QDialog &dialog, const QString &name, const QString &item)
{
    QComboBox *box = list(dialog, name);
    const int index = box->findText(item);
    ASSERT_GE(index, 0) << item.toStdString();
    box->setCurrentIndex(index);
}

// Each character as a key press carrying it as text, as a keyboard layout or input method sends
// letters that have no key code of their own.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

// Clicks OK; the widget that has the focus afterwards, or nullptr when the dialog accepted.
QWidget *clickOk(QDialog &dialog)
{
    // Reset first so that an Accepted result left by an earlier click is not taken for this one;
    // the check after the click then tells a refused OK from an accepted one.
    dialog.setResult(QDialog::Rejected);
    QTest::mouseClick(child<QPushButton>(&dialog, u"BitBtn1"_s), Qt::LeftButton);
    return dialog.result() == QDialog::Accepted ? nullptr : dialog.focusWidget();
}

// A new player as the director types one, with whatever case and blanks.
void fillNewPlayer(QDialog &dialog)
{
    // The leading and trailing blanks and the lower case here are what the first test expects the
    // dialog to trim and capitalise, while the club keeps its own case.
    edit(dialog, u"Edit1"_s)->setText(u" jan "_s);
    edit(dialog, u"Edit2"_s)->setText(u"kowalska-nowak"_s);
    edit(dialog, u"Edit3"_s)->setText(u" AZS Wrocław "_s);
    choose(dialog, u"ComboBox1"_s, u"1.5"_s);
    choose(dialog, u"ComboBox2"_s, u"WP"_s);
}

void addPlayer(RegisterTable &table, const PlayerRecord &record)
{
    // Appends an empty row, fills every field by index from 0 to FieldCount - 1 and posts it; a
    // failed post is a fatal failure.
    table.append();
    for (int i = 0; i < FieldCount; ++i)
        table.setFieldText(i, record[i]);
    ASSERT_TRUE(table.post());
}

// The club defaults to empty, as most rows in these tests have none; every other field must be
// given.
PlayerRecord record(const QString &id, const QString &firstName, const QString &surname, const QString &wk,
                    const QString &district, const QString &info, const QString &club = {})
{
    PlayerRecord r;
    r[Field::ID] = id;
    r[Field::IMIE] = firstName;
    r[Field::NAZWISKO] = surname;
    r[Field::WK] = wk;
    r[Field::OKREG] = district;
    r[Field::INFO] = info;
    r[Field::KLUB] = club;
    return r;
}

class PlayerDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets two fresh, empty registers in their own directories: lokalna for the
        // local calls and zoza for the federation ones.
        openRegister(local, u"lokalna"_s);
        openRegister(federation, u"zoza"_s);
    }

    void openRegister(RegisterTable &table, const QString &name)
    {
        // create makes an empty register in the new directory, and open attaches the fixture's
        // table to it.
        const QString dir = env.makeDir(name);
        RegisterTable::create(dir);
        table.open(dir);
    }

    // Reads the identifiers through a second table opened on the same directory, so a test sees
    // what was written to the register and not only what the table under test holds.
    QStringList storedIds(const RegisterTable &table) const
    {
        RegisterTable fresh;
        fresh.open(table.directory());
        QStringList ids;
        for (int p = 0; p < fresh.recordCount(); ++p)
            ids << fresh.textAt(p, int(Field::ID));
        return ids;
    }

    TestEnvironment env;
    // The defaults of the settings: 9 titles and the foreign title 5, 17 districts and the
    // country codes, 10 info codes beginning with the empty one.
    CodeLists lists = readStartelLists(SharedSettings());
    RegisterTable local;
    RegisterTable federation;
    ScriptedPrompter prompter;
    // Passed by reference to addLocalPlayerWithDialog, which offers counter + 1 and moves the
    // counter on when a player is stored; from 90000 the first new player gets 90001.
    int counter = 90000;
};

TEST_F(PlayerDialogTest, NewPlayerIsStoredCapitalisedUnderTheNextIdentifier)
{
    prompter.answerDialog([&](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), u"NowyLok"_s);
        EXPECT_EQ(dialog.windowTitle(), u"Nowy zawodnik w bazie lokalnej"_s);
        // Label8 shows the identifier on offer, one past the counter.
        EXPECT_EQ(child<QLabel>(&dialog, u"Label8"_s)->text(), u"90001"_s);
        // Each box against the code list it must hold in full, its visible-item count (9
        // coefficients, 17 districts, 10 info codes), no initial choice and no free typing.
        const struct {
            const char16_t *name;
            QStringList items;
            int visible;
        } boxes[] = {{u"ComboBox1", lists.coefficients, 9},
                     {u"ComboBox2", lists.districts, 17},
                     {u"ComboBox3", lists.info, 10}};
        for (const auto &l : boxes) {
            const QComboBox *box = list(dialog, QString::fromUtf16(l.name));
            EXPECT_EQ(items(box), l.items);
            EXPECT_EQ(box->currentIndex(), -1);
            EXPECT_EQ(box->maxVisibleItems(), l.visible);
            EXPECT_FALSE(box->isEditable());
        }
        for (const QString &name : {u"Edit1"_s, u"Edit2"_s, u"Edit3"_s})
            EXPECT_EQ(edit(dialog, name)->text(), QString());

        // fillNewPlayer leaves ComboBox3 unchosen, so an empty info code is accepted; clickOk
        // returning nullptr means OK was accepted.
        fillNewPlayer(dialog);
        EXPECT_EQ(clickOk(dialog), nullptr);
        // The checked texts went back into the boxes.
        EXPECT_EQ(edit(dialog, u"Edit1"_s)->text(), u"Jan"_s);
        // Each hyphenated part of a name gets a capital first letter and the rest lower case,
        // while the club only loses its blanks.
        EXPECT_EQ(edit(dialog, u"Edit2"_s)->text(), u"Kowalska-Nowak"_s);
        EXPECT_EQ(edit(dialog, u"Edit3"_s)->text(), u"AZS Wrocław"_s);
    });
    // Returns true only when a player was stored; scriptUsed confirms the scripted dialog answer
    // was consumed.
    EXPECT_TRUE(startel::addLocalPlayerWithDialog(nullptr, local, counter, lists));
    EXPECT_EQ(counter, 90001);
    EXPECT_TRUE(prompter.scriptUsed());

    const std::optional<PlayerRecord> stored = local.findById(u"90001"_s);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)[Field::IMIE], u"Jan"_s);
    EXPECT_EQ((*stored)[Field::NAZWISKO], u"Kowalska-Nowak"_s);
    EXPECT_EQ((*stored)[Field::WK], u"1.5"_s);
    EXPECT_EQ((*stored)[Field::OKREG], u"WP"_s);
    // The unchosen info box stores an empty INFO.
    EXPECT_EQ((*stored)[Field::INFO], QString());
    EXPECT_EQ((*stored)[Field::KLUB], u"AZS Wrocław"_s);
    // Exactly one row exists afterwards, under 90001.
    EXPECT_EQ(storedIds(local), QStringList{u"90001"_s});
}

TEST_F(PlayerDialogTest, CancelWritesNothingAndKeepsTheCounter)
{
    prompter.answerDialog([&](QDialog &dialog) {
        fillNewPlayer(dialog);
        // BitBtn2 is the cancel button; its text is checked while the dialog still exists inside
        // the callback.
        QTest::mouseClick(child<QPushButton>(&dialog, u"BitBtn2"_s), Qt::LeftButton);
        EXPECT_EQ(child<QPushButton>(&dialog, u"BitBtn2"_s)->text(), u"Zaniechaj"_s);
    });
    // Cancel returns false and must leave both the counter at 90000 and the register empty.
    EXPECT_FALSE(startel::addLocalPlayerWithDialog(nullptr, local, counter, lists));
    EXPECT_EQ(counter, 90000);
    EXPECT_TRUE(storedIds(local).isEmpty());
}

// Another program (Regista, another station) gave identifiers away after this window counted
// its own: what the director typed is stored all the same, under the next free identifier.
TEST_F(PlayerDialogTest, IdentifiersTakenMeanwhileAreSkippedAndNothingTypedIsLost)
{
    {
        // A second table on the same directory stands for the other program; its block ends, and
        // the table with it, before the dialog opens.
        RegisterTable otherProgram;
        otherProgram.open(local.directory());
        addPlayer(otherProgram, record(u"90001"_s, u"Ewa"_s, u"Nowak"_s, u"0"_s, u"MA"_s, u""_s));
        addPlayer(otherProgram, record(u"90002"_s, u"Olga"_s, u"Lis"_s, u"0"_s, u"MA"_s, u""_s));
    }
    prompter.answerDialog([&](QDialog &dialog) {
        // The dialog still offers 90001 because the counter knows nothing of the other program's
        // rows; the clash shows only when the player is stored.
        EXPECT_EQ(child<QLabel>(&dialog, u"Label8"_s)->text(), u"90001"_s);
        fillNewPlayer(dialog);
        EXPECT_EQ(clickOk(dialog), nullptr);
    });
    // Answers the information message that reports the moved identifier.
    prompter.answerMessage(PromptButton::Ok);
    EXPECT_TRUE(startel::addLocalPlayerWithDialog(nullptr, local, counter, lists));
    // From 90000 with 90001 and 90002 taken, the player lands on 90003 and the counter follows it,
    // so the next offer is 90004.
    EXPECT_EQ(counter, 90003);
    ASSERT_EQ(prompter.prompts().size(), 2);
    EXPECT_EQ(prompter.prompts()[1].icon, PromptIcon::Information);
    EXPECT_EQ(prompter.prompts()[1].text, u"Identyfikator 90001 zajął tymczasem inny program; zawodnik Jan "
                                          u"Kowalska-Nowak został zapisany pod identyfikatorem 90003."_s);
    // After storing, the table is back in Browse state rather than left in an insert.
    EXPECT_EQ(local.state(), RegisterTable::State::Browse);
    EXPECT_EQ(storedIds(local), (QStringList{u"90001"_s, u"90002"_s, u"90003"_s}));
    // The other program's row under 90001 is untouched.
    EXPECT_EQ(local.findById(u"90001"_s).value()[Field::NAZWISKO], u"Nowak"_s);
    const PlayerRecord stored = local.findById(u"90003"_s).value();
    EXPECT_EQ(stored[Field::IMIE], u"Jan"_s);
    EXPECT_EQ(stored[Field::NAZWISKO], u"Kowalska-Nowak"_s);
    EXPECT_EQ(stored[Field::KLUB], u"AZS Wrocław"_s);
}

// A register that cannot take the player says so before the director types anything.
TEST_F(PlayerDialogTest, ARegisterThatCannotBeWrittenIsRefusedBeforeTheDialog)
{
    // A closed table is refused with a message and no dialog, and the counter stays.
    local.close();
    prompter.answerMessage(PromptButton::Ok);
    EXPECT_FALSE(startel::addLocalPlayerWithDialog(nullptr, local, counter, lists));
    EXPECT_EQ(prompter.messageTexts(), QStringList{u"Baza lokalna nie jest otwarta."_s});
    EXPECT_EQ(counter, 90000);
}

TEST_F(PlayerDialogTest, CounterAt99999IsRefusedBeforeTheDialog)
{
    // At 99999 the call refuses before the dialog with an error message containing the number, and
    // nothing is stored.
    counter = 99999;
    prompter.answerMessage(PromptButton::Ok); // and no dialog: an unexpected one fails the test
    EXPECT_FALSE(startel::addLocalPlayerWithDialog(nullptr, local, counter, lists));
    EXPECT_EQ(counter, 99999);
    ASSERT_EQ(prompter.prompts().size(), 1);
    EXPECT_EQ(prompter.prompts()[0].kind, ScriptedPrompter::Kind::Message);
    EXPECT_EQ(prompter.prompts()[0].icon, PromptIcon::Error);
    EXPECT_TRUE(prompter.prompts()[0].text.contains(u"99999"_s)) << prompter.prompts()[0].text.toStdString();
    EXPECT_TRUE(storedIds(local).isEmpty());
}

TEST_F(PlayerDialogTest, OkIsRefusedUntilTheRequiredFieldsAreThereAndFocusShowsWhich)
{
    // Built directly with no preset, so every box starts empty; no register is involved.
    PlayerDialog dialog(u"Nowy"_s, u"90001"_s, lists.coefficients, lists.districts, lists.info);
    dialog.show();
    // Each step mends the field that failed; the next one in the order fails next.
    const struct {
        const char16_t *focused;
        std::function<void()> mend;
    } steps[] = {
        {u"Edit1", [&] { edit(dialog, u"Edit1"_s)->setText(u"anna"_s); }},
        {u"Edit2", [&] { edit(dialog, u"Edit2"_s)->setText(u"  \t"_s); }},
        {u"Edit2", [&] { edit(dialog, u"Edit2"_s)->setText(u"żak"_s); }},
        {u"ComboBox1", [&] { choose(dialog, u"ComboBox1"_s, u"0"_s); }},
        {u"ComboBox2", [&] { choose(dialog, u"ComboBox2"_s, u"GBR"_s); }},
    };
    // Each OK must be refused with the named widget holding the focus and the dialog still visible
    // before the mend is applied.
    for (const auto &step : steps) {
        QWidget *focused = clickOk(dialog);
        ASSERT_NE(focused, nullptr) << QString::fromUtf16(step.focused).toStdString();
        EXPECT_EQ(focused->objectName(), QString::fromUtf16(step.focused));
        EXPECT_TRUE(dialog.isVisible());
        step.mend();
    }
    EXPECT_EQ(clickOk(dialog), nullptr); // the info code may stay empty
    const PlayerInput input = dialog.input();
    // Lower-case input comes back with a capital first letter, Polish letters included: żak
    // becomes Żak.
    EXPECT_EQ(input.firstName, u"Anna"_s);
    EXPECT_EQ(input.surname, u"Żak"_s);
    EXPECT_EQ(input.coefficient, u"0"_s);
    EXPECT_EQ(input.district, u"GBR"_s);
    EXPECT_EQ(input.info, QString());
}

TEST_F(PlayerDialogTest, FederationRowWithTheForeignTitleOpensWithNoCoefficient)
{
    // Its WK is 5, the foreign title of the default lists; with false the dialog offers only the
    // first coefficientCount coefficients and districtCount districts, and no coefficient is
    // chosen.
    addPlayer(federation, record(u"00123"_s, u"Jan"_s, u"Nowak"_s, u"5"_s, u"MA"_s, u"K"_s, u"Pałac"_s));
    prompter.answerDialog([&](QDialog &dialog) {
        // A correction is titled with the player's name, and Label8 shows the row's own
        // identifier.
        EXPECT_EQ(dialog.windowTitle(), u"Jan Nowak"_s);
        EXPECT_EQ(child<QLabel>(&dialog, u"Label8"_s)->text(), u"00123"_s);
        EXPECT_EQ(items(list(dialog, u"ComboBox1"_s)), lists.coefficients.mid(0, lists.coefficientCount));
        EXPECT_EQ(items(list(dialog, u"ComboBox2"_s)), lists.districts.mid(0, lists.districtCount));
        EXPECT_EQ(items(list(dialog, u"ComboBox3"_s)), lists.info);
        EXPECT_EQ(list(dialog, u"ComboBox1"_s)->currentIndex(), -1);
        EXPECT_EQ(list(dialog, u"ComboBox2"_s)->currentText(), u"MA"_s);
        EXPECT_EQ(list(dialog, u"ComboBox3"_s)->currentText(), u"K"_s);
        EXPECT_EQ(edit(dialog, u"Edit1"_s)->text(), u"Jan"_s);
        EXPECT_EQ(edit(dialog, u"Edit2"_s)->text(), u"Nowak"_s);
        EXPECT_EQ(edit(dialog, u"Edit3"_s)->text(), u"Pałac"_s);

        // Shown before OK so the focus left by the refused click can be read; with no coefficient,
        // OK is refused on ComboBox1.
        dialog.show();
        QWidget *focused = clickOk(dialog);
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->objectName(), u"ComboBox1"_s);
        choose(dialog, u"ComboBox1"_s, u"4"_s);
        EXPECT_EQ(clickOk(dialog), nullptr);
    });
    // Only WK changes, from 5 to 4; every other field, the club included, is stored as it was.
    EXPECT_TRUE(startel::correctPlayerWithDialog(nullptr, federation, false, lists));
    const PlayerRecord stored = federation.findById(u"00123"_s).value();
    EXPECT_EQ(stored, record(u"00123"_s, u"Jan"_s, u"Nowak"_s, u"4"_s, u"MA"_s, u"K"_s, u"Pałac"_s));
}

TEST_F(PlayerDialogTest, LocalRowIsCorrectedWithTheWholeLists)
{
    // The same title 5 on a local row, corrected with true: the whole lists are offered and 5
    // stays chosen.
    addPlayer(local, record(u"90007"_s, u"Ann"_s, u"Smith"_s, u"5"_s, u"GBR"_s, u""_s));
    prompter.answerDialog([&](QDialog &dialog) {
        EXPECT_EQ(items(list(dialog, u"ComboBox1"_s)), lists.coefficients);
        EXPECT_EQ(items(list(dialog, u"ComboBox2"_s)), lists.districts);
        EXPECT_EQ(list(dialog, u"ComboBox1"_s)->currentText(), u"5"_s);
        EXPECT_EQ(list(dialog, u"ComboBox2"_s)->currentText(), u"GBR"_s);
        EXPECT_EQ(list(dialog, u"ComboBox3"_s)->currentIndex(), 0); // the empty info code
        // The trailing blank and the upper case are normalised as for a new player: SMITH-JONES
        // becomes Smith-Jones.
        edit(dialog, u"Edit2"_s)->setText(u"SMITH-JONES "_s);
        EXPECT_EQ(clickOk(dialog), nullptr);
    });
    EXPECT_TRUE(startel::correctPlayerWithDialog(nullptr, local, true, lists));
    EXPECT_EQ(local.findById(u"90007"_s).value(),
              record(u"90007"_s, u"Ann"_s, u"Smith-Jones"_s, u"5"_s, u"GBR"_s, u""_s));
    // Correcting keeps the row under its identifier and adds none.
    EXPECT_EQ(storedIds(local), QStringList{u"90007"_s});
}

TEST_F(PlayerDialogTest, CancelledCorrectionChangesNothing)
{
    const PlayerRecord before = record(u"90007"_s, u"Ann"_s, u"Smith"_s, u"5"_s, u"GBR"_s, u""_s);
    addPlayer(local, before);
    prompter.answerDialog([&](QDialog &dialog) {
        // The changed first name must not reach the register once the dialog is cancelled.
        edit(dialog, u"Edit1"_s)->setText(u"Joanna"_s);
        QTest::mouseClick(child<QPushButton>(&dialog, u"BitBtn2"_s), Qt::LeftButton);
    });
    EXPECT_FALSE(startel::correctPlayerWithDialog(nullptr, local, true, lists));
    EXPECT_EQ(local.findById(u"90007"_s).value(), before);
}

TEST_F(PlayerDialogTest, ListWithoutTheRowsValueStartsWithNothingChosen)
{
    // Preset values that none of the lists holds: 3.3, XX and Q.
    PlayerInput preset{u"Jan"_s, u"Nowak"_s, u"3.3"_s, u"XX"_s, u"Q"_s, QString()};
    PlayerDialog dialog(u"Jan Nowak"_s, u"90002"_s, lists.coefficients, lists.districts, lists.info, preset);
    for (const QString &name : {u"ComboBox1"_s, u"ComboBox2"_s, u"ComboBox3"_s})
        EXPECT_EQ(list(dialog, name)->currentIndex(), -1) << name.toStdString();
    // input() reads the boxes, so an unmatched preset comes back empty rather than as given.
    EXPECT_EQ(dialog.input().coefficient, QString());
    EXPECT_EQ(dialog.input().district, QString());
}

TEST_F(PlayerDialogTest, EditBoxesTakeOnlyWindows1250AndTheFieldWidths)
{
    PlayerDialog dialog(u"Nowy"_s, u"90001"_s, lists.coefficients, lists.districts, lists.info);
    const struct {
        const char16_t *name;
        int width;
    } boxes[] = {{u"Edit1", 20}, {u"Edit2", 30}, {u"Edit3", 40}};
    for (const auto &box : boxes) {
        QLineEdit *field = edit(dialog, QString::fromUtf16(box.name));
        // The maximum lengths are 20, 30 and 40 characters for the three boxes.
        EXPECT_EQ(field->maxLength(), box.width);
        // Cyrillic and CJK letters have no Windows-1250 byte; ß and € do.
        typeText(field, u"Łoś жß€日"_s);
        EXPECT_EQ(field->text(), u"Łoś ß€"_s);
        // insert is checked as typing is, so a text whose letters have no Windows-1250 byte leaves
        // the box empty.
        field->clear();
        field->insert(u"Жук"_s);
        EXPECT_EQ(field->text(), QString());
    }
}

TEST_F(PlayerDialogTest, TabWalksTheFieldsInScreenOrderThenTheButtons)
{
    PlayerDialog dialog(u"Nowy"_s, u"90001"_s, lists.coefficients, lists.districts, lists.info);
    // The window must be active for Tab key clicks to move the focus between its widgets.
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const QStringList screenOrder = {u"Edit1"_s,     u"Edit2"_s, u"ComboBox1"_s, u"ComboBox2"_s,
                                     u"ComboBox3"_s, u"Edit3"_s, u"BitBtn1"_s,   u"BitBtn2"_s};
    // Forward with Tab, and all the way round to the first field again; back with Shift+Tab.
    const struct {
        Qt::KeyboardModifiers modifiers;
        QStringList expected;
    } walks[] = {{Qt::NoModifier, screenOrder.mid(1) << screenOrder.first()},
                 {Qt::ShiftModifier, QStringList(screenOrder.rbegin(), screenOrder.rend())}};
    for (const auto &walk : walks) {
        edit(dialog, u"Edit1"_s)->setFocus();
        QStringList visited;
        for (qsizetype i = 0; i < walk.expected.size(); ++i) {
            // Each press goes to whatever has the focus now; a null focus is recorded as an empty
            // name so the comparison shows where the walk left the dialog.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, walk.modifiers);
            visited << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        }
        EXPECT_EQ(visited, walk.expected) << "modifiers " << int(walk.modifiers);
    }
}

TEST_F(PlayerDialogTest, DeletingALocalPlayerAsksFirst)
{
    addPlayer(local, record(u"90001"_s, u"Jan"_s, u"Kowalski"_s, u"1"_s, u"MA"_s, u""_s));
    addPlayer(local, record(u"90002"_s, u"Anna"_s, u"Nowak"_s, u"1"_s, u"MA"_s, u""_s));
    // locate makes 90001 the current row, which the delete acts on.
    ASSERT_TRUE(local.locate(u"ID"_s, u"90001"_s));

    // No keeps both rows; the question names the current player and offers Yes and No.
    prompter.answerMessage(PromptButton::No);
    EXPECT_FALSE(startel::deleteLocalPlayerWithQuestion(nullptr, local));
    EXPECT_EQ(storedIds(local), (QStringList{u"90001"_s, u"90002"_s}));
    ASSERT_EQ(prompter.prompts().size(), 1);
    EXPECT_EQ(prompter.prompts()[0].text, u"Czy na pewno usuwasz Jan Kowalski"_s);
    EXPECT_EQ(prompter.prompts()[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompter.prompts()[0].icon, PromptIcon::Question);

    // Yes removes only the current row, 90001.
    prompter.answerMessage(PromptButton::Yes);
    EXPECT_TRUE(startel::deleteLocalPlayerWithQuestion(nullptr, local));
    EXPECT_EQ(storedIds(local), QStringList{u"90002"_s});
    EXPECT_TRUE(prompter.scriptUsed());
}

TEST_F(PlayerDialogTest, ControlDeleteAsksDeleteRecordWithOkAndCancel)
{
    addPlayer(federation, record(u"00001"_s, u"Jan"_s, u"Kowalski"_s, u"1"_s, u"MA"_s, u""_s));
    prompter.answerMessage(PromptButton::Cancel);
    // deleteRecordWithQuestion asks with OK and Cancel and a fixed text instead of the player's
    // name.
    EXPECT_FALSE(startel::deleteRecordWithQuestion(nullptr, federation));
    EXPECT_EQ(storedIds(federation), QStringList{u"00001"_s});
    ASSERT_EQ(prompter.prompts().size(), 1);
    EXPECT_EQ(prompter.prompts()[0].text, u"Usunąć rekord?"_s);
    EXPECT_EQ(prompter.prompts()[0].buttons, PromptButtons::OkCancel);

    prompter.answerMessage(PromptButton::Ok);
    EXPECT_TRUE(startel::deleteRecordWithQuestion(nullptr, federation));
    EXPECT_TRUE(storedIds(federation).isEmpty());

    // Nothing to delete: no question.
    EXPECT_FALSE(startel::deleteRecordWithQuestion(nullptr, federation));
    EXPECT_FALSE(startel::deleteLocalPlayerWithQuestion(nullptr, local));
    // Still the two prompts from above: neither call asked anything of an empty register.
    EXPECT_EQ(prompter.prompts().size(), 2);
}

TEST_F(PlayerDialogTest, FailedDeleteIsShownAsAnError)
{
    addPlayer(local, record(u"90001"_s, u"Jan"_s, u"Kowalski"_s, u"1"_s, u"MA"_s, u""_s));
    RegisterTable other;
    other.open(local.directory());
    other.beginBulk(); // another program holds the register
    // A short busy timeout makes the blocked delete give up quickly instead of waiting.
    local.setBusyTimeout(50);
    // The first answer says Yes to the question, the second dismisses the error message.
    prompter.answerMessage(PromptButton::Yes);
    prompter.answerMessage(PromptButton::Ok);
    EXPECT_FALSE(startel::deleteLocalPlayerWithQuestion(nullptr, local));
    ASSERT_EQ(prompter.prompts().size(), 2);
    EXPECT_EQ(prompter.prompts()[1].icon, PromptIcon::Error);
    EXPECT_FALSE(prompter.prompts()[1].text.isEmpty());
    // Releases the other table's hold; the player is still in the register.
    other.endBulk(false);
    EXPECT_EQ(storedIds(local), QStringList{u"90001"_s});
}

} // namespace
