/*
 * Tests how the start list window opens and saves start lists. Each test gets a temporary folder
 * with two empty player registers and a settings file naming them. It writes tournament and start
 * list files there, drives the window, and checks the title, the loaded rows, the header dialog,
 * the files written and the prompts raised. The scripted prompter answers dialogs and messages in
 * the order the test queues them, so that order must match the order in which the window asks.
 * Saving first shows the tournament header dialog, and files are written only once that dialog is
 * accepted.
 */
#include "FixedClock.h"
#include "ProcessFormats.h"
#include "RegisterTable.h"
#include "ScriptedPrompter.h"
#include "StartListWindow.h"
#include "StartListWriter.h"
#include "TestEnvironment.h"
#include "TournamentHeaderDialog.h"
#include "WidgetLookup.h"
#include "core/TestFiles.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using startel::test::indFile;
using startel::test::tinFile;

namespace {

// The header line every start list file here begins with. A test that needs a different header
// edits a copy of it, as the undated test does when it replaces the date with "?".
const QByteArray StartListHeader = "T1 \"Turniej\" ? 2003-05-28 ? LD m Jan Kowalski 01234 ?\r\n";

class StartListWindow : public ::testing::Test {
protected:
    // The registers and the settings that name them must exist before the window is constructed,
    // because the window opens the registers while it is being built.
    StartListWindow()
    {
        const QString federation = env.makeDir(u"BAZAI"_s);
        const QString local = env.makeDir(u"LOKALNA"_s);
        wirs::RegisterTable::create(federation);
        wirs::RegisterTable::create(local);
        // The [Kartoteki] section gives the federation folder under BazaZOZA and the local one
        // under BazaLokalna, with CRLF line ends.
        env.writeSettings(u"[Kartoteki]\r\nBazaZOZA="_s + federation + u"\r\nBazaLokalna="_s + local +
                          u"\r\n"_s);
        window = std::make_unique<startel::StartListWindow>();
    }

    QString file(const QString &name) const { return env.filePath(name); }
    // Window titles and messages show paths with native separators, so the expected strings must
    // be built the same way.
    QString native(const QString &name) const { return QDir::toNativeSeparators(file(name)); }
    void write(const QString &name, const QByteArray &bytes) { env.writeFile(file(name), bytes); }
    // Plain files only, sorted by name, so the expected lists can be written in a fixed order.
    QStringList files() const { return QDir(env.path()).entryList(QDir::Files, QDir::Name); }

    // Members are built in declaration order and destroyed in reverse. The window is declared
    // last, so it is destroyed first, while the temporary folder and the prompter still exist.
    wirs::test::TestEnvironment env;
    wirs::ScopedProcessFormats formats{wirs::Program::Startel};
    wirs::test::ScriptedPrompter prompter;
    // The header dialog is the window's child named Form3; the tests read and fill it through its
    // own named child widgets.
    wirs::TournamentHeaderDialog *headerDialog() const
    {
        return wirs::test::child<wirs::TournamentHeaderDialog>(window.get(), u"Form3"_s);
    }

    std::unique_ptr<startel::StartListWindow> window;
};

TEST_F(StartListWindow, CommandLineStartListOpensItsTournament)
{
    write(u"Para.inf"_s, indFile({4, 2}));
    write(u"Para.lu2"_s,
          StartListHeader + "2 Ewa Nowak ? ? ? ? ? 2 ? ? ? ? ? ? ? 4 ? ? ? ? ? ? ? 4 ? ? ? ? ? ? ?");

    // A bare tournament file on the command line opens no start list, so the title carries no
    // path.
    window->openFromCommandLine({u"Startel"_s, file(u"Para.inf"_s)});
    EXPECT_FALSE(window->startList().isOpen());
    EXPECT_EQ(window->windowTitle(), u"Lista startowa"_s);

    // The .lu2 argument opens the tournament file with the same base name, and the title shows
    // that tournament file, not the list.
    window->openFromCommandLine({u"Startel"_s, file(u"Para.lu2"_s)});
    ASSERT_TRUE(window->startList().isOpen());
    EXPECT_EQ(window->windowTitle(), u"Lista startowa: "_s + native(u"Para.inf"_s));
    // Two entries give four rows here; the single line in the file fills the first row.
    EXPECT_EQ(window->startList().rows.size(), 4);
    EXPECT_EQ(window->startList().rows[0][startel::Nazwisko], u"Nowak"_s);
    EXPECT_EQ(wirs::test::child<QLineEdit>(headerDialog(), u"Edit2"_s)->text(), u"Turniej"_s);
    // The header's lowercase "m" is read back as event type 'M'.
    EXPECT_EQ(headerDialog()->header().eventType, u'M');
    EXPECT_TRUE(prompter.prompts().isEmpty());
}

// A start list without a date takes today's, and today is the clock's, whatever day the test runs.
TEST_F(StartListWindow, AStartListWithoutADateIsDatedToday)
{
    // The fixed clock must still be in scope when the file is opened, since the date is filled in
    // at that moment.
    const wirs::test::FixedClock clock(QDate(2024, 3, 9));
    QByteArray header = StartListHeader;
    header.replace("2003-05-28", "?");
    write(u"Para.inf"_s, indFile({4, 2}));
    write(u"Para.lu2"_s, header + "2 Ewa Nowak ? ? ? ? ? 2 ? ? ? ? ? ? ? 4 ? ? ? ? ? ? ? 4 ? ? ? ? ? ? ?");
    window->openFromCommandLine({u"Startel"_s, file(u"Para.lu2"_s)});
    ASSERT_TRUE(window->startList().isOpen());
    EXPECT_EQ(headerDialog()->header().date, QDate(2024, 3, 9));
}

TEST_F(StartListWindow, StartListOfAnotherTournamentIsReportedAndNothingStaysOpen)
{
    write(u"T.IND"_s, indFile({7}));
    // The list's start number "07" is compared as text with the tournament's "7", so it does not
    // match.
    write(u"T.LU1"_s, StartListHeader + "07 a b c d e f g");
    // The answer is queued before the call that shows the error message.
    prompter.answerMessage(wirs::PromptButton::Ok);
    window->openTournament(file(u"T.IND"_s));
    ASSERT_EQ(prompter.prompts().size(), 1);
    EXPECT_EQ(prompter.prompts()[0].icon, wirs::PromptIcon::Error);
    EXPECT_EQ(prompter.prompts()[0].text, u"Lista startowa \""_s + native(u"T.LU1"_s) +
                                              u"\" nie należy do turnieju \""_s + native(u"T.IND"_s) +
                                              u"\": w wierszu 1 jest numer startowy \"07\" zamiast \"7\"."_s);
    EXPECT_FALSE(window->startList().isOpen());
    EXPECT_TRUE(window->startList().rows.isEmpty());
    // With no list open, saving returns false.
    EXPECT_FALSE(window->saveStartList());
}

TEST_F(StartListWindow, UnusableTeamsTournamentIsReported)
{
    write(u"D.TIN"_s, tinFile(1, 0, {1}));
    prompter.answerMessage(wirs::PromptButton::Ok);
    window->openTournament(file(u"D.TIN"_s));
    // The teams tournament file built here is rejected with one message, and no list stays open.
    EXPECT_EQ(prompter.messageTexts(), QStringList{u"Niedobre dane o turnieju!"_s});
    EXPECT_FALSE(window->startList().isOpen());
}

TEST_F(StartListWindow, InfoFileOnlyNamesItself)
{
    write(u"T.INFO"_s, indFile({1}));
    // A file with the .INFO extension only sets the title: no list opens and nothing is asked.
    window->openTournament(file(u"T.INFO"_s));
    EXPECT_EQ(window->windowTitle(), u"Lista startowa: "_s + native(u"T.INFO"_s));
    EXPECT_FALSE(window->startList().isOpen());
    EXPECT_TRUE(prompter.prompts().isEmpty());
}

TEST_F(StartListWindow, SaveWritesNothingUntilTheHeaderIsConfirmed)
{
    write(u"T.INF"_s, indFile({3, 8}));
    window->openTournament(file(u"T.INF"_s));
    ASSERT_TRUE(window->startList().isOpen());
    wirs::TournamentHeaderDialog &form = *headerDialog();

    // First showing: BitBtn2 closes the dialog without accepting it, so the save must be refused.
    prompter.answerDialog([&](QDialog &) {
        wirs::test::child<QLineEdit>(&form, u"Edit1"_s)->setText(u"T1"_s);
        QTest::mouseClick(wirs::test::child<QPushButton>(&form, u"BitBtn2"_s), Qt::LeftButton);
    });
    EXPECT_FALSE(window->saveStartList());
    // Only the tournament and the settings file exist, which shows that nothing was written before
    // the header was confirmed.
    EXPECT_EQ(files(), QStringList({u"T.INF"_s, u"WINWIRS.INI"_s}));
    // A snapshot of the settings, to show that the accepted save rewrites them.
    const QByteArray settingsBefore = env.readFile(env.settingsPath());

    // Second showing: the same dialog object is shown again, so the text typed before the cancel
    // is still there.
    prompter.answerDialog([&](QDialog &dialog) {
        EXPECT_EQ(wirs::test::child<QLineEdit>(&form, u"Edit1"_s)->text(),
                  u"T1"_s); // kept from the cancelled showing
        wirs::test::child<QLineEdit>(&form, u"Edit2"_s)->setText(u"Zimowy"_s);
        wirs::test::child<QComboBox>(&form, u"ComboBox1"_s)->setCurrentIndex(0);
        wirs::test::child<QComboBox>(&form, u"ComboBox2"_s)->setCurrentIndex(3);
        wirs::test::child<QLineEdit>(&form, u"Edit6"_s)->setText(u"Jan"_s);
        wirs::test::child<QLineEdit>(&form, u"Edit7"_s)->setText(u"Żak"_s);
        wirs::test::child<QLineEdit>(&form, u"Edit8"_s)->setText(u"01234"_s);
        // BitBtn1 accepts the dialog.
        QTest::mouseClick(wirs::test::child<QPushButton>(&form, u"BitBtn1"_s), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    ASSERT_TRUE(window->saveStartList());
    // An accepted save writes T.BAI, T.LU2 and T.LUC beside the tournament file.
    EXPECT_EQ(files(), QStringList({u"T.BAI"_s, u"T.INF"_s, u"T.LU2"_s, u"T.LUC"_s, u"WINWIRS.INI"_s}));
    // The header is written one field per line, with a tab and a "* " caption after each value and
    // CRLF line ends.
    EXPECT_TRUE(
        env.readFile(file(u"T.LU2"_s)).startsWith("T1\t* ID Turnieju\r\n\"Zimowy\"\t* Nazwa Turnieju\r\n"));
    // The saved file matches byte for byte what the writer produces from the window's list.
    EXPECT_EQ(env.readFile(file(u"T.LU2"_s)), startel::startListFileBytes(window->startList()));
    EXPECT_NE(env.readFile(env.settingsPath()), settingsBefore);
    // The director ID typed into Edit8 is stored in the settings file.
    EXPECT_TRUE(env.readFile(env.settingsPath()).contains("ID=01234"));
    EXPECT_TRUE(prompter.scriptUsed());
}

TEST_F(StartListWindow, FailedSaveNamesTheFile)
{
    write(u"T.IND"_s, indFile({1}));
    window->openTournament(file(u"T.IND"_s));
    // A folder named T.LZA blocks the save from creating that file.
    env.makeDir(u"T.LZA"_s);
    wirs::TournamentHeaderDialog &form = *headerDialog();
    prompter.answerDialog([&](QDialog &) {
        wirs::test::child<QLineEdit>(&form, u"Edit1"_s)->setText(u"T1"_s);
        wirs::test::child<QLineEdit>(&form, u"Edit2"_s)->setText(u"Zimowy"_s);
        wirs::test::child<QComboBox>(&form, u"ComboBox1"_s)->setCurrentIndex(0);
        wirs::test::child<QComboBox>(&form, u"ComboBox2"_s)->setCurrentIndex(0);
        wirs::test::child<QLineEdit>(&form, u"Edit6"_s)->setText(u"Jan"_s);
        wirs::test::child<QLineEdit>(&form, u"Edit7"_s)->setText(u"Żak"_s);
        wirs::test::child<QLineEdit>(&form, u"Edit8"_s)->setText(u"01234"_s);
        QTest::mouseClick(wirs::test::child<QPushButton>(&form, u"BitBtn1"_s), Qt::LeftButton);
    });
    // The message answer is queued after the dialog answer, because the header dialog comes first
    // and the error after it.
    prompter.answerMessage(wirs::PromptButton::Ok);
    EXPECT_FALSE(window->saveStartList());
    ASSERT_EQ(prompter.messageTexts().size(), 1);
    EXPECT_TRUE(prompter.messageTexts()[0].startsWith(u"Nie można zapisać pliku \""_s + native(u"T.LZA"_s)))
        << prompter.messageTexts()[0].toStdString();
    // No T.BAI is left behind after the failed save.
    EXPECT_FALSE(QFile::exists(file(u"T.BAI"_s)));
}

} // namespace
