/*
 * Tests how the start list window behaves when a register is missing or read-only, when the
 * settings file cannot be written, and when the director leaves with unsaved changes or moves rows
 * past the list's end. The fixture fills the federation register with two players and the local
 * register with one, and writes the settings naming both. The window is built only by makeWindow,
 * so a test can damage a register or a folder first. Prompter answers are queued before the call
 * that raises them and are consumed in order. The destructor destroys the window before clearing
 * the alias map.
 */
#include "AliasMap.h"
#include "ProcessFormats.h"
#include "ReadOnlyFolder.h"
#include "RegisterTable.h"
#include "ScriptedPrompter.h"
#include "StartListWindow.h"
#include "TestEnvironment.h"
#include "WidgetLookup.h"
#include "core/TestFiles.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

// What a director meets when a register is missing or read-only, when the settings file cannot
// be written, and on the paths that leave a list: nothing is lost or damaged without a word.

using namespace Qt::StringLiterals;
using startel::test::indFile;
using startel::test::tinFile;
using wirs::PromptButton;
using wirs::test::child;

namespace {

// The same start list header as in the open/save tests.
const QByteArray StartListHeader = "T1 \"Turniej\" ? 2003-05-28 ? LD m Jan Kowalski 01234 ?\r\n";

void addPlayers(const QString &directory, const QList<QStringList> &players)
{
    wirs::RegisterTable table;
    table.open(directory);
    for (const QStringList &p : players) {
        // Each player is appended with its strings set to fields by index, then posted.
        // ASSERT_TRUE in this void helper returns only from the helper, not from the test that
        // called it.
        table.append();
        for (int i = 0; i < p.size(); ++i)
            table.setFieldText(i, p[i]);
        ASSERT_TRUE(table.post());
    }
}

// Every record of a register as it is stored, to compare before and after.
QStringList storedRows(const QString &directory)
{
    wirs::RegisterTable table;
    table.open(directory);
    QStringList rows;
    for (int p = 0; p < table.recordCount(); ++p) {
        QStringList fields;
        // All FieldCount fields of each record are joined with ';', so any change to any field
        // shows in the comparison.
        for (int f = 0; f < wirs::FieldCount; ++f)
            fields << table.textAt(p, f);
        rows << fields.join(u';');
    }
    return rows;
}

// English a director must never meet, from the engine, the platform or Qt.
bool looksEnglish(const QString &text)
{
    // Case-insensitive whole-word matches, so "Permission denied" is found inside a longer
    // message.
    static const QRegularExpression english(
        u"\\b(Cannot|closed dataset|must have a value|No space|Unknown error|Permission denied|"
        "violation|attempt to write|unable to open|readonly)\\b"_s,
        QRegularExpression::CaseInsensitiveOption);
    return english.match(text).hasMatch();
}

class StartListSafety : public ::testing::Test {
protected:
    StartListSafety()
    {
        federationDir = env.makeDir(u"ZOZA"_s);
        localDir = env.makeDir(u"LOKALNA"_s);
        wirs::RegisterTable::create(federationDir);
        wirs::RegisterTable::create(localDir);
        addPlayers(federationDir, {{u"00011"_s, u"Jan"_s, u"Kowalski"_s, u"1"_s, u"MA"_s},
                                   {u"00012"_s, u"Anna"_s, u"Kowalska"_s, u"0.5"_s, u"MA"_s}});
        // The local register's only player has ID 90001; the counter test below expects that value
        // to stay unchanged.
        addPlayers(localDir, {{u"90001"_s, u"Zenon"_s, u"Zieliński"_s, u"0"_s, u"DS"_s}});
        env.writeSettings(u"[Kartoteki]\r\nBazaZOZA="_s + federationDir + u"\r\nBazaLokalna="_s + localDir +
                          u"\r\n"_s);
    }
    ~StartListSafety() override
    {
        // The window is destroyed first, while the alias map it was built with still exists.
        window.reset();
        wirs::aliases::clear();
    }

    void makeWindow() { window = std::make_unique<startel::StartListWindow>(); }
    QString file(const QString &name) const { return env.filePath(name); }
    startel::StartListEditor &editor() { return window->editor(); }
    QToolButton *saveButton() { return child<QToolButton>(window.get(), u"SpeedButton2"_s); }

    // Pairs 1 to 3: the federation's two players, then 00013 that neither register holds.
    void openPairs()
    {
        // Rows 3 and 6 hold IDs 00013 and 00014, which neither register holds; rows 4 and 5 are
        // empty.
        env.writeFile(file(u"T.INF"_s), indFile({1, 2, 3}));
        env.writeFile(file(u"T.LU2"_s), StartListHeader + "1 Jan Kowalski 1.0 MA ? ? 00011\r\n"
                                                          "1 Anna Kowalska 0.5 MA ? ? 00012\r\n"
                                                          "2 Piotr Nowak 1.0 SL ? ? 00013\r\n"
                                                          "2 ? ? ? ? ? ? ?\r\n"
                                                          "3 ? ? ? ? ? ? ?\r\n"
                                                          "3 Ewa Lis 1.0 SL ? ? 00014\r\n");
        window->openTournament(file(u"T.INF"_s));
        ASSERT_TRUE(editor().isOpen());
    }

    void openTeams()
    {
        // The window must find two teams, or the team tests below have nothing to edit.
        env.writeFile(file(u"D.TIN"_s), tinFile(2, 2, {7, 3}));
        env.writeFile(file(u"D.LU3"_s), StartListHeader + "? 3 ? ? ? ? ? ? ? 3 ? ? ? ? ? ? ?\r\n"
                                                          "? 7 ? ? ? ? ? ? ? 7 ? ? ? ? ? ? ?\r\n");
        window->openTournament(file(u"D.TIN"_s));
        ASSERT_EQ(editor().teamCount(), 2);
    }

    void answerHeader()
    {
        // Fills every header field and accepts with BitBtn1; it must be queued before the call
        // that shows the header dialog.
        prompter.answerDialog([](QDialog &dialog) {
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

    wirs::test::TestEnvironment env;
    wirs::ScopedProcessFormats formats{wirs::Program::Startel};
    wirs::test::ScriptedPrompter prompter;
    QString federationDir, localDir;
    std::unique_ptr<startel::StartListWindow> window;
};

// --- a register that could not be opened ------------------------------------------------------

TEST_F(StartListSafety, AMissingFederationRegisterEntersNobodyIntoTheLocalOneAndSaysSoOnce)
{
    const QStringList localBefore = storedRows(localDir);
    // The federation folder is removed before the window exists, so the window meets a missing
    // register at start.
    QDir(federationDir).removeRecursively();
    prompter.answerMessage(PromptButton::Ok); // the register that cannot be opened, at start
    makeWindow();
    ASSERT_EQ(prompter.messageTexts().size(), 1);
    EXPECT_FALSE(window->federationRegister().isOpen());

    prompter.answerMessage(PromptButton::Ok);
    openPairs();
    // Opening the list adds exactly one more message, not one per row.
    ASSERT_EQ(prompter.messageTexts().size(), 2);
    EXPECT_EQ(prompter.messageTexts()[1], u"Baza ZOZA nie jest otwarta: listy startowej nie sprawdzono z tą "
                                          u"bazą i nikogo nie dopisano do bazy lokalnej."_s);
    EXPECT_EQ(storedRows(localDir), localBefore);
    // Nobody was added to the local register, so the counter stays at its only player's ID.
    EXPECT_EQ(window->localCounter(), 90001);
    EXPECT_EQ(editor().row(3)[startel::ID], u"00013"_s);
    for (const QString &text : prompter.messageTexts())
        EXPECT_FALSE(looksEnglish(text)) << text.toStdString();
}

// Without a register to take them, the players are refused in one message, not one per row.
TEST_F(StartListSafety, ALocalRegisterThatCannotBeWrittenRefusesTheLoadsPlayersInOneMessage)
{
    {
        // Both guards are scoped to the window's construction only. The local register the window
        // opens inside this block keeps reporting read-only after the block ends.
        wirs::test::ReadOnlyFolder readOnly(env.path(), localDir);
        wirs::test::OrdinaryUser user;
        makeWindow();
    }
    EXPECT_TRUE(window->localRegister().isReadOnly());
    prompter.answerMessage(PromptButton::Ok);
    openPairs();
    ASSERT_EQ(prompter.messageTexts().size(), 1);
    const QString message = prompter.messageTexts()[0];
    EXPECT_TRUE(
        message.startsWith(u"Nie można zapisać zawodników w bazie lokalnej: Baza zawodników jest tylko "
                           u"do odczytu"_s))
        << message.toStdString();
    // The message lists each refused row with its ID: rows 3 and 6, the two IDs neither register
    // holds.
    EXPECT_TRUE(message.endsWith(u"Wiersz 3 (00013), Wiersz 6 (00014)"_s)) << message.toStdString();
    // The local register still holds only its one player.
    EXPECT_EQ(window->localRegister().recordCount(), 1);

    // "Dodaj" says the same before the director types anything.
    prompter.answerMessage(PromptButton::Ok);
    window->addLocalPlayer();
    ASSERT_EQ(prompter.messageTexts().size(), 2);
    EXPECT_TRUE(prompter.messageTexts()[1].startsWith(u"Baza zawodników jest tylko do odczytu"_s))
        << prompter.messageTexts()[1].toStdString();
    EXPECT_TRUE(prompter.scriptUsed());
}

// --- a team name typed and not yet stored ------------------------------------------------------

TEST_F(StartListSafety, ATypedTeamNameEnablesSavingAtOnceAndSurvivesEveryWayOut)
{
    makeWindow();
    const struct {
        const char *way;
        std::function<void(startel::StartListWindow &)> leave;
    } ways[] = {
        {"close box", [](startel::StartListWindow &w) { w.close(); }},
        {"Koniec button",
         [](startel::StartListWindow &w) {
             QTest::mouseClick(child<QToolButton>(&w, u"SpeedButton3"_s), Qt::LeftButton);
         }},
        {"Koniec menu", [](startel::StartListWindow &w) { child<QAction>(&w, u"Koniec1"_s)->trigger(); }},
        {"open command", [](startel::StartListWindow &w) { w.openCommand(); }},
    };
    // Each way of leaving gets a fresh team list and the same typed name.
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        openTeams();
        window->show();
        // Saving starts disabled, so the typed name alone must be what enables it.
        ASSERT_FALSE(saveButton()->isEnabled());
        auto *name = child<QLineEdit>(window.get(), u"Edit2"_s);
        name->setFocus();
        QTest::keyClicks(name, u"Orly"_s);
        EXPECT_TRUE(saveButton()->isEnabled());

        // The question comes, and staying keeps the window, the list and the name.
        prompter.clear();
        prompter.answerMessage(PromptButton::Cancel);
        way.leave(*window);
        EXPECT_EQ(prompter.messageTexts(), QStringList{u"Dane nie są zapisane. Zapisać?"_s});
        EXPECT_TRUE(window->isVisible());
        ASSERT_TRUE(editor().isOpen());
        EXPECT_EQ(window->startList().teamNames[editor().shownTeam()], u"Orly"_s);
        EXPECT_TRUE(prompter.scriptUsed());
        // Clearing the modified flag stops the next pass's open from asking about unsaved data.
        editor().setModified(false);
    }
}

TEST_F(StartListSafety, ATeamNameSavedWithTheQuestionReachesTheFile)
{
    makeWindow();
    openTeams();
    auto *name = child<QLineEdit>(window.get(), u"Edit2"_s);
    name->setFocus();
    QTest::keyClicks(name, u"Orly"_s);
    // Yes saves, and the save shows the header dialog, so the header answer is queued after the
    // Yes.
    prompter.answerMessage(PromptButton::Yes);
    answerHeader();
    window->close();
    EXPECT_TRUE(prompter.scriptUsed());
    EXPECT_TRUE(env.readFile(file(u"D.LU3"_s)).contains("Orly"))
        << env.readFile(file(u"D.LU3"_s)).toStdString();
}

// --- "Przesuń w dół" and the last row ----------------------------------------------------------

TEST_F(StartListSafety, MovingDownAsksBeforeAFilledLastRowGoes)
{
    makeWindow();
    openPairs();
    prompter.clear();
    auto *moveDown = child<QAction>(window.get(), u"Przesuwdd1"_s);

    // Rows are numbered from 1; moving down from row 1 shifts every row one place, pushing the
    // last one out.
    editor().setCurrentRow(1);
    prompter.answerMessage(PromptButton::No);
    moveDown->trigger();
    EXPECT_EQ(prompter.messageTexts(),
              QStringList{u"Ostatni wiersz listy zostanie usunięty: Ewa Lis. Kontynuować?"_s});
    // Answering No leaves every row where it was.
    EXPECT_EQ(editor().row(1)[startel::Nazwisko], u"Kowalski"_s);
    EXPECT_EQ(editor().row(6)[startel::Nazwisko], u"Lis"_s);

    prompter.answerMessage(PromptButton::Yes);
    moveDown->trigger();
    EXPECT_TRUE(editor().row(1)[startel::Nazwisko].isEmpty());
    EXPECT_EQ(editor().row(2)[startel::Nazwisko], u"Kowalski"_s);
    EXPECT_TRUE(editor().row(6)[startel::Nazwisko].isEmpty()); // row 5 was empty

    // An empty last row goes without a word.
    prompter.clear();
    // The last row is now the empty one shifted down from row 5, so it is dropped without a
    // question and Kowalski moves from row 2 to row 3.
    moveDown->trigger();
    EXPECT_TRUE(prompter.prompts().isEmpty());
    EXPECT_EQ(editor().row(3)[startel::Nazwisko], u"Kowalski"_s);
}

// --- a settings file that cannot be written ---------------------------------------------------

TEST_F(StartListSafety, ASettingsFileThatCannotBeWrittenDoesNotStopTheSave)
{
    makeWindow();
    openPairs();
    // The director's data go back to a settings file that now cannot be written.
    const QByteArray settings = env.readFile(env.settingsPath());
    // A file stands where its folder would have to be.
    const QString blocked = file(u"T.INF/WINWIRS.INI"_s);
    // WINWIRS_INI names the settings file the save writes to. It is set back right after the save,
    // before any check, so a failed ASSERT below cannot leave it pointing at the blocked path.
    qputenv("WINWIRS_INI", blocked.toLocal8Bit());
    answerHeader();
    prompter.answerMessage(PromptButton::Ok);
    const bool saved = window->saveStartList();
    qputenv("WINWIRS_INI", env.settingsPath().toLocal8Bit());
    EXPECT_TRUE(saved);
    // The first prompt is the header dialog; the second is the warning about the settings file.
    ASSERT_EQ(prompter.prompts().size(), 2);
    EXPECT_EQ(prompter.prompts()[1].icon, wirs::PromptIcon::Warning);
    EXPECT_TRUE(prompter.prompts()[1].text.contains(QDir::toNativeSeparators(blocked)))
        << prompter.prompts()[1].text.toStdString();
    EXPECT_TRUE(prompter.prompts()[1].text.endsWith(u"Lista startowa zostanie zapisana mimo to."_s));
    EXPECT_TRUE(env.readFile(file(u"T.LU2"_s)).contains("Kowalski"));
    EXPECT_FALSE(editor().isModified());
    // The real settings file is left exactly as it was before the save.
    EXPECT_EQ(env.readFile(env.settingsPath()), settings);
}

} // namespace
