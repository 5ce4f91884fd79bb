/*
 * Drives TournamentHeaderDialog through its child widgets, found by object name, and checks the
 * dialog against its rules. The rules cover its fixed lists, the order in which OK validates
 * fields and where it leaves the focus, and the trimming and digit rules of the director
 * identifier. They also cover cancelling, the round trip of a TournamentHeader, and the refusal of
 * text that Windows-1250 cannot hold. The fixture's confirm() turns each OK click into one answer:
 * nullptr when the dialog accepted, otherwise the field holding the focus. HeaderForSave adds a
 * settings file and a ScriptedPrompter so that confirmForSave can run. Its dialog is answered by
 * callbacks that edit and click the form itself, and the settings bytes are compared before and
 * after.
 */
#include "TournamentHeaderDialog.h"
#include "FixedClock.h"
#include "ProcessFormats.h"
#include "ScriptedPrompter.h"
#include "SharedSettings.h"
#include "TestEnvironment.h"
#include "WidgetLookup.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using wirs::TournamentHeaderDialog;
using wirs::test::child;

namespace {

// Members are built in declaration order, so the process formats are in place before the dialog is
// constructed and are destroyed only after it.
class HeaderDialog : public ::testing::Test {
protected:
    // Everything filled as the checks want it.
    void fillValid()
    {
        // Index 0 in both combo boxes is enough, since any chosen item passes. The identifier is
        // five ASCII digits with no blanks.
        child<QLineEdit>(&form, u"Edit1"_s)->setText(u"T1"_s);
        child<QLineEdit>(&form, u"Edit2"_s)->setText(u"Turniej"_s);
        child<QComboBox>(&form, u"ComboBox1"_s)->setCurrentIndex(0);
        child<QComboBox>(&form, u"ComboBox2"_s)->setCurrentIndex(0);
        child<QLineEdit>(&form, u"Edit6"_s)->setText(u"Jan"_s);
        child<QLineEdit>(&form, u"Edit7"_s)->setText(u"Żak"_s);
        child<QLineEdit>(&form, u"Edit8"_s)->setText(u"01234"_s);
    }
    // Clicks OK; the widget that has the focus afterwards, or nullptr when the dialog closed.
    QWidget *confirm()
    {
        // Reset first: a dialog accepted by an earlier confirm() would otherwise still report
        // Accepted after a refused click, and the loops below reuse one form.
        form.setResult(QDialog::Rejected);
        QTest::mouseClick(child<QPushButton>(&form, u"BitBtn1"_s), Qt::LeftButton);
        return form.result() == QDialog::Accepted ? nullptr : form.focusWidget();
    }

    // Declared before form so that it outlives the dialog.
    wirs::ScopedProcessFormats formats{wirs::Program::Startel};
    TournamentHeaderDialog form;
};

TEST_F(HeaderDialog, StartsWithFixedListsAndNothingChosen)
{
    EXPECT_EQ(form.windowTitle(), u"Nagłowek turnieju"_s);
    EXPECT_EQ(form.size(), QSize(564, 251));
    // Without a title-bar close button the dialog is left only through its buttons or Escape, the
    // paths the other tests drive.
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QStringList districts;
    for (int i = 0; i < child<QComboBox>(&form, u"ComboBox1"_s)->count(); ++i)
        districts << child<QComboBox>(&form, u"ComboBox1"_s)->itemText(i);
    // Seventeen district codes in alphabetical order, and the box is not editable, so no other
    // code can be chosen.
    EXPECT_EQ(districts.join(u','), u"DS,KP,LB,LD,LU,MA,MP,OP,PD,PK,PM,SL,SW,WM,WP,ZG,ZP"_s);
    QStringList types;
    for (int i = 0; i < child<QComboBox>(&form, u"ComboBox2"_s)->count(); ++i)
        types << child<QComboBox>(&form, u"ComboBox2"_s)->itemText(i);
    EXPECT_EQ(types, QStringList({u"Międzynarodowa (M)"_s, u"Ogólnopolska (O)"_s, u"Regionalna (R)"_s,
                                  u"Klubowa (K)"_s}));
    EXPECT_FALSE(child<QComboBox>(&form, u"ComboBox1"_s)->isEditable());
    // Both lists start with no selection, so a header never filled in fails the district check.
    EXPECT_EQ(child<QComboBox>(&form, u"ComboBox1"_s)->currentIndex(), -1);
    EXPECT_EQ(child<QComboBox>(&form, u"ComboBox2"_s)->currentIndex(), -1);
    EXPECT_EQ(child<QLineEdit>(&form, u"Edit9"_s)->text(), u"http://"_s);
    EXPECT_EQ(child<QDateEdit>(&form, u"DateTimePicker1"_s)->displayFormat(), u"yyyy-MM-dd"_s);
    EXPECT_TRUE(child<QPushButton>(&form, u"BitBtn1"_s)->isDefault());
}

TEST_F(HeaderDialog, ChecksFieldsInOrderAndFocusesTheFirstThatFails)
{
    form.show();
    // Emptied so that the final confirm also shows that an empty web address does not block
    // acceptance.
    child<QLineEdit>(&form, u"Edit9"_s)->clear();
    // Each step mends the field that failed; the next check in the order fails next.
    const std::function<void()> mend[] = {
        [&] { child<QLineEdit>(&form, u"Edit1"_s)->setText(u" T1 "_s); },
        [&] { child<QLineEdit>(&form, u"Edit2"_s)->setText(u"Turniej"_s); },
        [&] { child<QComboBox>(&form, u"ComboBox1"_s)->setCurrentIndex(3); },
        [&] { child<QComboBox>(&form, u"ComboBox2"_s)->setCurrentIndex(1); },
        [&] { child<QLineEdit>(&form, u"Edit6"_s)->setText(u"Jan"_s); },
        [&] { child<QLineEdit>(&form, u"Edit7"_s)->setText(u"Żak"_s); },
        [&] { child<QLineEdit>(&form, u"Edit8"_s)->setText(u" 01234 "_s); },
    };
    const QList<QWidget *> expected = {
        child<QLineEdit>(&form, u"Edit1"_s),     child<QLineEdit>(&form, u"Edit2"_s),
        child<QComboBox>(&form, u"ComboBox1"_s), child<QComboBox>(&form, u"ComboBox2"_s),
        child<QLineEdit>(&form, u"Edit6"_s),     child<QLineEdit>(&form, u"Edit7"_s),
        child<QLineEdit>(&form, u"Edit8"_s)};
    child<QLineEdit>(&form, u"Edit1"_s)->setText(u"   "_s); // blanks alone count as empty
    // Step n expects the n-th field in validation order to be refused and to hold the focus. The
    // dialog stays on screen, then the step mends that field. The mends pad the identifier field
    // (" T1 ") and the director identifier (" 01234 ") with blanks, so both checks are shown to
    // trim before testing.
    for (int step = 0; step < expected.size(); ++step) {
        EXPECT_EQ(confirm(), expected[step]) << "step " << step;
        EXPECT_TRUE(form.isVisible());
        mend[step]();
    }
    // Subtitle, place and web address are never checked.
    EXPECT_EQ(confirm(), nullptr);
}

TEST_F(HeaderDialog, DirectorIdentifierMustBeFiveDigits)
{
    // Refused: four digits, a letter, six digits, an inner blank, and fullwidth digits, which are
    // digits to Unicode but not ASCII ones. Accepted: five ASCII digits, even with tabs and blanks
    // around them.
    const struct {
        QString id;
        bool passes;
    } cases[] = {{u"1234"_s, false},       {u"1234a"_s, false},    {u"123456"_s, false}, {u"12 34"_s, false},
                 {u"０１２３４"_s, false}, {u"\t01234  "_s, true}, {u"99999"_s, true}};
    fillValid();
    for (const auto &c : cases) {
        child<QLineEdit>(&form, u"Edit8"_s)->setText(c.id);
        // Accepted cases give nullptr. Refused cases must leave the focus in the identifier field,
        // whatever the earlier case did.
        EXPECT_EQ(confirm(), c.passes ? nullptr : static_cast<QWidget *>(child<QLineEdit>(&form, u"Edit8"_s)))
            << c.id.toStdString();
    }
}

TEST_F(HeaderDialog, CancelClosesWithoutChecking)
{
    // Both ways out are tried on one dialog. The result is preset to -1, which is neither Accepted
    // nor Rejected, so reading Rejected afterwards proves that the cancel itself set it.
    for (const bool byEscape : {false, true}) {
        form.show();
        form.setResult(-1);
        if (byEscape)
            QTest::keyClick(&form, Qt::Key_Escape);
        else
            QTest::mouseClick(child<QPushButton>(&form, u"BitBtn2"_s), Qt::LeftButton);
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_FALSE(form.isVisible());
    }
}

TEST_F(HeaderDialog, ShowsValuesReadFromAStartList)
{
    wirs::TournamentHeader h;
    // Values outside both lists: the district stays unchosen, while the unknown event type ends up
    // shown as the club type, the last item.
    h.district = wirs::districtFromValue(u"?"_s);
    h.eventType = wirs::eventTypeFromValue(u"?"_s);
    form.setHeader(h);
    EXPECT_EQ(child<QComboBox>(&form, u"ComboBox2"_s)->currentText(), u"Klubowa (K)"_s);
    EXPECT_EQ(child<QComboBox>(&form, u"ComboBox1"_s)->currentIndex(), -1);
    child<QLineEdit>(&form, u"Edit1"_s)->setText(u"T1"_s);
    child<QLineEdit>(&form, u"Edit2"_s)->setText(u"Turniej"_s);
    // With only the two text fields filled, the first refusal is the unchosen district, even
    // though the event type is now set.
    EXPECT_EQ(confirm(), child<QComboBox>(&form, u"ComboBox1"_s));

    // A lower-case letter still selects its event type.
    h.eventType = wirs::eventTypeFromValue(u"m"_s);
    h.district = wirs::districtFromValue(u"ZP"_s);
    form.setHeader(h);
    EXPECT_EQ(child<QComboBox>(&form, u"ComboBox2"_s)->currentText(), u"Międzynarodowa (M)"_s);
    EXPECT_EQ(child<QComboBox>(&form, u"ComboBox1"_s)->currentText(), u"ZP"_s);
}

TEST_F(HeaderDialog, HeaderGoesInAndComesOutWhole)
{
    wirs::TournamentHeader h;
    // Every field gets a distinct non-default value, including an inner blank and Polish letters,
    // so a field dropped or swapped on the way in or out breaks the equality.
    h.id = u"T 1"_s;
    h.name = u"Turniej Ćwiczebny"_s;
    h.subtitle = u"sub"_s;
    h.date = QDate(2003, 5, 28);
    h.place = u"Łódź"_s;
    h.district = u"LD"_s;
    h.eventType = u'O';
    h.directorFirstName = u"Jan"_s;
    h.directorSurname = u"Żak"_s;
    h.directorId = u"01234"_s;
    h.web = u"http://x.pl"_s;
    form.setHeader(h);
    EXPECT_EQ(form.header(), h);

    // clearHeader must leave the dialog showing exactly what TournamentHeader::clear leaves in a
    // copy of the header.
    form.clearHeader();
    wirs::TournamentHeader cleared = h;
    cleared.clear();
    EXPECT_EQ(form.header(), cleared);
}

TEST_F(HeaderDialog, TextBoxesRefuseWhatWindows1250CannotHold)
{
    // Shown so that setFocus takes effect on each edit.
    form.show();
    for (const QString &name :
         {u"Edit1"_s, u"Edit2"_s, u"Edit3"_s, u"Edit4"_s, u"Edit6"_s, u"Edit7"_s, u"Edit8"_s, u"Edit9"_s}) {
        QLineEdit *edit = child<QLineEdit>(&form, name);
        edit->clear();
        edit->setFocus();
        // Each character as a key press carrying it, as a keyboard layout or an input method
        // sends letters that have no key code of their own.
        for (const QChar c : u"Łódź ☃ 日本"_s)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        // The snowman and the two Japanese characters are refused while the blanks around them are
        // kept, leaving the Polish word and two spaces.
        EXPECT_EQ(edit->text(), u"Łódź  "_s) << name.toStdString();
        // insert goes around key events, as pasting does, and none of the Cyrillic word is taken.
        edit->insert(u"Жук"_s);
        EXPECT_EQ(edit->text(), u"Łódź  "_s) << name.toStdString() << ": pasted";
        // Both of these characters exist in Windows-1250, so they are appended.
        edit->insert(u"ß€"_s);
        EXPECT_EQ(edit->text(), u"Łódź  ß€"_s) << name.toStdString();
    }
}

// Adds a test environment holding the settings file that confirmForSave reads and writes, and a
// prompter that answers the dialog confirmForSave shows.
class HeaderForSave : public HeaderDialog {
protected:
    // Raw bytes, so the tests can compare whole files and exact CRLF lines.
    QByteArray settingsBytes() const { return env.readFile(env.settingsPath()); }

    wirs::test::TestEnvironment env;
    wirs::test::ScriptedPrompter prompter;
};

TEST_F(HeaderForSave, DirectorComesFromSettingsAndGoesBackOnlyOnConfirm)
{
    // The unrelated section [Inne] must come through the save untouched. There is no WWW key, so
    // the default address applies.
    env.writeSettings(u"[Sedzia]\r\nImie=Anna\r\nNazwisko=Nowak\r\nID=04321\r\n[Inne]\r\nx=1\r\n"_s);
    wirs::SharedSettings settings(env.settingsPath());
    fillValid();
    // With the identifier blank, all three director fields are shown from the settings, replacing
    // the names fillValid typed. The next test shows that a complete director in the form is kept
    // instead.
    child<QLineEdit>(&form, u"Edit8"_s)->setText(u"  "_s);
    child<QLineEdit>(&form, u"Edit9"_s)->setText(QString());
    // Snapshot taken to prove that the cancelled round writes nothing.
    const QByteArray before = settingsBytes();

    QStringList shown;
    // The dialog that confirmForSave shows is the form itself: the callback reads the values it
    // shows and edits its fields before pressing Cancel.
    prompter.answerDialog([&](QDialog &) {
        shown = {child<QLineEdit>(&form, u"Edit6"_s)->text(), child<QLineEdit>(&form, u"Edit7"_s)->text(),
                 child<QLineEdit>(&form, u"Edit8"_s)->text(), child<QLineEdit>(&form, u"Edit9"_s)->text()};
        child<QLineEdit>(&form, u"Edit7"_s)->setText(u"Kowalska"_s);
        QTest::mouseClick(child<QPushButton>(&form, u"BitBtn2"_s), Qt::LeftButton);
    });
    EXPECT_EQ(form.confirmForSave(settings), TournamentHeaderDialog::Confirmation::Cancelled);
    // Absent "WWW" gives the federation's address.
    EXPECT_EQ(shown, QStringList({u"Anna"_s, u"Nowak"_s, u"04321"_s, u"http://www.pzbs.pl"_s}));
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_EQ(child<QLineEdit>(&form, u"Edit7"_s)->text(), u"Kowalska"_s); // what was typed stays

    prompter.answerDialog([&](QDialog &) {
        child<QLineEdit>(&form, u"Edit6"_s)->setText(u" Ewa "_s);
        child<QLineEdit>(&form, u"Edit9"_s)->setText(u"http://t.pl"_s);
        QTest::mouseClick(child<QPushButton>(&form, u"BitBtn1"_s), Qt::LeftButton);
    });
    // Confirming writes the director back from the form. The first name carries blanks, the
    // surname is the one typed during the cancelled round, and the identifier is the one shown
    // from the settings. The web address is new, and the other section is still there.
    EXPECT_EQ(form.confirmForSave(settings), TournamentHeaderDialog::Confirmation::Confirmed);
    const QString section = u"Sedzia"_s;
    // Written as it stands, blanks included (reading an INI value trims it again).
    EXPECT_TRUE(settingsBytes().contains("Imie= Ewa \r\n")) << settingsBytes().toStdString();
    EXPECT_EQ(settings.readText(section, u"Nazwisko"_s, {}), u"Kowalska"_s);
    EXPECT_EQ(settings.readText(section, u"ID"_s, {}), u"04321"_s);
    EXPECT_EQ(settings.readText(section, u"WWW"_s, {}), u"http://t.pl"_s);
    EXPECT_EQ(settings.readText(u"Inne"_s, u"x"_s, {}), u"1"_s);
    EXPECT_TRUE(prompter.scriptUsed());
}

// Here the form's director is complete, so neither the identifier nor the WWW value from the
// settings replaces what was typed. Confirming overwrites the stored identifier.
TEST_F(HeaderForSave, DirectorInTheDialogIsKept)
{
    env.writeSettings(u"[Sedzia]\r\nImie=Anna\r\nNazwisko=Nowak\r\nID=04321\r\nWWW=http://s.pl\r\n"_s);
    wirs::SharedSettings settings(env.settingsPath());
    fillValid();
    child<QLineEdit>(&form, u"Edit9"_s)->setText(u"http://mine.pl"_s);
    prompter.answerDialog([&](QDialog &) {
        EXPECT_EQ(child<QLineEdit>(&form, u"Edit6"_s)->text(), u"Jan"_s);
        EXPECT_EQ(child<QLineEdit>(&form, u"Edit8"_s)->text(), u"01234"_s);
        EXPECT_EQ(child<QLineEdit>(&form, u"Edit9"_s)->text(), u"http://mine.pl"_s);
        QTest::mouseClick(child<QPushButton>(&form, u"BitBtn1"_s), Qt::LeftButton);
    });
    EXPECT_EQ(form.confirmForSave(settings), TournamentHeaderDialog::Confirmation::Confirmed);
    EXPECT_EQ(settings.readText(u"Sedzia"_s, u"ID"_s, {}), u"01234"_s);
}

TEST_F(HeaderForSave, SettingsThatCannotBeWrittenAreReported)
{
    // The settings path is made a directory, so writing fails. confirmForSave reports
    // SettingsNotWritten and the settings object is left with an error text.
    wirs::SharedSettings settings(env.makeDir(u"WINWIRS.INI"_s));
    fillValid();
    prompter.answerDialog(
        [&](QDialog &) { QTest::mouseClick(child<QPushButton>(&form, u"BitBtn1"_s), Qt::LeftButton); });
    EXPECT_EQ(form.confirmForSave(settings), TournamentHeaderDialog::Confirmation::SettingsNotWritten);
    EXPECT_FALSE(settings.errorString().isEmpty());
}

// A new header is dated today, and today is the clock's: a test can fix it.
TEST(HeaderDialogDate, ANewHeaderIsDatedByTheClock)
{
    // The clock must exist before the header and the dialog are built, as each takes its date at
    // construction.
    const wirs::test::FixedClock clock(QDate(2024, 3, 9));
    EXPECT_EQ(wirs::TournamentHeader().date, QDate(2024, 3, 9));
    TournamentHeaderDialog dialog;
    EXPECT_EQ(child<QDateEdit>(&dialog, u"DateTimePicker1"_s)->date(), QDate(2024, 3, 9));
    EXPECT_EQ(dialog.header().date, QDate(2024, 3, 9));
}

} // namespace
