#include "TournamentHeaderDialog.h"
#include "ProcessFormats.h"
#include "ScriptedPrompter.h"
#include "SharedSettings.h"
#include "TestEnvironment.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using wirs::TournamentHeaderDialog;

namespace {

class HeaderDialog : public ::testing::Test {
protected:
    // Everything filled as the checks want it.
    void fillValid()
    {
        form.Edit1->setText(u"T1"_s);
        form.Edit2->setText(u"Turniej"_s);
        form.ComboBox1->setCurrentIndex(0);
        form.ComboBox2->setCurrentIndex(0);
        form.Edit6->setText(u"Jan"_s);
        form.Edit7->setText(u"Żak"_s);
        form.Edit8->setText(u"01234"_s);
    }
    // Clicks OK; the widget that has the focus afterwards, or nullptr when the dialog closed.
    QWidget *confirm()
    {
        form.setResult(QDialog::Rejected);
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        return form.result() == QDialog::Accepted ? nullptr : form.focusWidget();
    }

    wirs::ScopedProcessFormats formats{wirs::Program::Startel};
    TournamentHeaderDialog form;
};

TEST_F(HeaderDialog, StartsWithFixedListsAndNothingChosen)
{
    EXPECT_EQ(form.windowTitle(), u"Nagłowek turnieju"_s);
    EXPECT_EQ(form.size(), QSize(564, 251));
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QStringList districts;
    for (int i = 0; i < form.ComboBox1->count(); ++i)
        districts << form.ComboBox1->itemText(i);
    EXPECT_EQ(districts.join(u','), u"DS,KP,LB,LD,LU,MA,MP,OP,PD,PK,PM,SL,SW,WM,WP,ZG,ZP"_s);
    QStringList types;
    for (int i = 0; i < form.ComboBox2->count(); ++i)
        types << form.ComboBox2->itemText(i);
    EXPECT_EQ(types, QStringList({u"Międzynarodowa (M)"_s, u"Ogólnopolska (O)"_s, u"Regionalna (R)"_s,
                                  u"Klubowa (K)"_s}));
    EXPECT_FALSE(form.ComboBox1->isEditable());
    EXPECT_EQ(form.ComboBox1->currentIndex(), -1);
    EXPECT_EQ(form.ComboBox2->currentIndex(), -1);
    EXPECT_EQ(form.Edit9->text(), u"http://"_s);
    EXPECT_EQ(form.DateTimePicker1->displayFormat(), u"yyyy-MM-dd"_s);
    EXPECT_TRUE(form.BitBtn1->isDefault());
}

TEST_F(HeaderDialog, ChecksFieldsInOrderAndFocusesTheFirstThatFails)
{
    form.show();
    form.Edit9->clear();
    // Each step mends the field that failed; the next check in the order fails next.
    const std::function<void()> mend[] = {
        [&] { form.Edit1->setText(u" T1 "_s); },     [&] { form.Edit2->setText(u"Turniej"_s); },
        [&] { form.ComboBox1->setCurrentIndex(3); }, [&] { form.ComboBox2->setCurrentIndex(1); },
        [&] { form.Edit6->setText(u"Jan"_s); },      [&] { form.Edit7->setText(u"Żak"_s); },
        [&] { form.Edit8->setText(u" 01234 "_s); },
    };
    const QList<QWidget *> expected = {form.Edit1, form.Edit2, form.ComboBox1, form.ComboBox2,
                                       form.Edit6, form.Edit7, form.Edit8};
    form.Edit1->setText(u"   "_s); // blanks alone count as empty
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
    const struct {
        QString id;
        bool passes;
    } cases[] = {{u"1234"_s, false},       {u"1234a"_s, false},    {u"123456"_s, false}, {u"12 34"_s, false},
                 {u"０１２３４"_s, false}, {u"\t01234  "_s, true}, {u"99999"_s, true}};
    fillValid();
    for (const auto &c : cases) {
        form.Edit8->setText(c.id);
        EXPECT_EQ(confirm(), c.passes ? nullptr : static_cast<QWidget *>(form.Edit8)) << c.id.toStdString();
    }
}

TEST_F(HeaderDialog, CancelClosesWithoutChecking)
{
    for (const bool byEscape : {false, true}) {
        form.show();
        form.setResult(-1);
        if (byEscape)
            QTest::keyClick(&form, Qt::Key_Escape);
        else
            QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_FALSE(form.isVisible());
    }
}

TEST_F(HeaderDialog, ShowsValuesReadFromAStartList)
{
    wirs::TournamentHeader h;
    h.district = wirs::districtFromValue(u"?"_s);
    h.eventType = wirs::eventTypeFromValue(u"?"_s);
    form.setHeader(h);
    EXPECT_EQ(form.ComboBox2->currentText(), u"Klubowa (K)"_s);
    EXPECT_EQ(form.ComboBox1->currentIndex(), -1);
    form.Edit1->setText(u"T1"_s);
    form.Edit2->setText(u"Turniej"_s);
    EXPECT_EQ(confirm(), form.ComboBox1);

    h.eventType = wirs::eventTypeFromValue(u"m"_s);
    h.district = wirs::districtFromValue(u"ZP"_s);
    form.setHeader(h);
    EXPECT_EQ(form.ComboBox2->currentText(), u"Międzynarodowa (M)"_s);
    EXPECT_EQ(form.ComboBox1->currentText(), u"ZP"_s);
}

TEST_F(HeaderDialog, HeaderGoesInAndComesOutWhole)
{
    wirs::TournamentHeader h;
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

    form.clearHeader();
    wirs::TournamentHeader cleared = h;
    cleared.clear();
    EXPECT_EQ(form.header(), cleared);
}

class HeaderForSave : public HeaderDialog {
protected:
    QByteArray settingsBytes() const { return env.readFile(env.settingsPath()); }

    wirs::test::TestEnvironment env;
    wirs::test::ScriptedPrompter prompter;
};

TEST_F(HeaderForSave, DirectorComesFromSettingsAndGoesBackOnlyOnConfirm)
{
    env.writeSettings(u"[Sedzia]\r\nImie=Anna\r\nNazwisko=Nowak\r\nID=04321\r\n[Inne]\r\nx=1\r\n"_s);
    wirs::SharedSettings settings(env.settingsPath());
    fillValid();
    form.Edit8->setText(u"  "_s);
    form.Edit9->setText(QString());
    const QByteArray before = settingsBytes();

    QStringList shown;
    prompter.answerDialog([&](QDialog &) {
        shown = {form.Edit6->text(), form.Edit7->text(), form.Edit8->text(), form.Edit9->text()};
        form.Edit7->setText(u"Kowalska"_s);
        QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    });
    EXPECT_EQ(form.confirmForSave(settings), TournamentHeaderDialog::Confirmation::Cancelled);
    // Absent "WWW" gives the federation's address.
    EXPECT_EQ(shown, QStringList({u"Anna"_s, u"Nowak"_s, u"04321"_s, u"http://www.pzbs.pl"_s}));
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_EQ(form.Edit7->text(), u"Kowalska"_s); // what was typed stays

    prompter.answerDialog([&](QDialog &) {
        form.Edit6->setText(u" Ewa "_s);
        form.Edit9->setText(u"http://t.pl"_s);
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    });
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

TEST_F(HeaderForSave, DirectorInTheDialogIsKept)
{
    env.writeSettings(u"[Sedzia]\r\nImie=Anna\r\nNazwisko=Nowak\r\nID=04321\r\nWWW=http://s.pl\r\n"_s);
    wirs::SharedSettings settings(env.settingsPath());
    fillValid();
    form.Edit9->setText(u"http://mine.pl"_s);
    prompter.answerDialog([&](QDialog &) {
        EXPECT_EQ(form.Edit6->text(), u"Jan"_s);
        EXPECT_EQ(form.Edit8->text(), u"01234"_s);
        EXPECT_EQ(form.Edit9->text(), u"http://mine.pl"_s);
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    });
    EXPECT_EQ(form.confirmForSave(settings), TournamentHeaderDialog::Confirmation::Confirmed);
    EXPECT_EQ(settings.readText(u"Sedzia"_s, u"ID"_s, {}), u"01234"_s);
}

TEST_F(HeaderForSave, SettingsThatCannotBeWrittenAreReported)
{
    wirs::SharedSettings settings(env.makeDir(u"WINWIRS.INI"_s));
    fillValid();
    prompter.answerDialog([&](QDialog &) { QTest::mouseClick(form.BitBtn1, Qt::LeftButton); });
    EXPECT_EQ(form.confirmForSave(settings), TournamentHeaderDialog::Confirmation::SettingsNotWritten);
    EXPECT_FALSE(settings.errorString().isEmpty());
}

} // namespace
