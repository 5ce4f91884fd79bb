/*
 * Checks the window shown while register tables are converted, then the Regista start over a
 * directory whose BAZAI.DB table has an older column layout. The fixture points the settings at a
 * fresh directory and writes a one-row SQLite table there. Afterwards it restores the working
 * directory and clears the alias map. One test expects the start to convert the table with no
 * prompt, open the register window on it and leave a database in a BACKUP folder. The other blocks
 * that folder and expects one error naming it and exit code 255.
 */
#include "ConversionWindow.h"
#include "AliasMap.h"
#include "ProcessFormats.h"
#include "RegistaStart.h"
#include "RegisterTable.h"
#include "RegisterWindow.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

TEST(ConversionWindow, ShowsBothCountsAndABar)
{
    regista::ConversionWindow window;
    EXPECT_EQ(window.objectName(), u"KonwersjaForm"_s);
    EXPECT_EQ(window.size(), QSize(427, 133));
    // Neither a close nor a minimise button is offered.
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

    auto *total = window.findChild<QLabel *>(u"Label4"_s);
    auto *done = window.findChild<QLabel *>(u"Label5"_s);
    auto *bar = window.findChild<QProgressBar *>(u"ProgressBar1"_s);
    ASSERT_TRUE(total && done && bar);
    for (const QLabel *count : {total, done}) {
        EXPECT_TRUE(count->font().bold());
        EXPECT_EQ(count->font().pixelSize(), 16);
    }
    QStringList texts;
    for (const QLabel *label : window.findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(u"Program wykona teraz konwersję baz danych do najnowszej wersji "_s));
    EXPECT_TRUE(texts.contains(u"Rekordów do konwersji:"_s));
    EXPECT_TRUE(texts.contains(u"Poprawionych:"_s));

    // The callback takes (done, total). The first call fills the total label with 250 and the done
    // label with 0. The second moves the done label and the bar to 100 of 250.
    const auto progress = window.progressCallback();
    progress(0, 250);
    EXPECT_EQ(total->text(), u"250"_s);
    EXPECT_EQ(done->text(), u"0"_s);
    progress(100, 250);
    EXPECT_EQ(done->text(), u"100"_s);
    EXPECT_EQ(bar->maximum(), 250);
    EXPECT_EQ(bar->value(), 100);
}

// The start of Regista over a register directory holding a table of an older layout.
class RegistaConversionStart : public ::testing::Test {
protected:
    // The working directory is saved before anything runs, and the destructor sets it back.
    RegistaConversionStart() : previousDir(QDir::currentPath())
    {
        // Members are built before this body runs, so `env` already holds its temporary directory
        // here.
        federation = env.makeDir(u"ZOZA"_s);
        env.writeSettings(u"[Kartoteki]\r\nBazaZOZA="_s + federation + u"\r\n"_s);
        sqlite3 *db = nullptr;
        sqlite3_open(QDir(federation).filePath(u"BAZAI.DB"_s).toUtf8().constData(), &db);
        // One row with ID '00017' in a seven-column table, so the conversion has existing data to
        // carry over.
        sqlite3_exec(db,
                     "CREATE TABLE BAZAI(ID TEXT NOT NULL PRIMARY KEY, IMIE TEXT NOT NULL,"
                     " NAZWISKO TEXT NOT NULL, WK REAL NOT NULL, OKREG TEXT, INFO TEXT, KLUB TEXT);"
                     "INSERT INTO BAZAI VALUES('00017','Jan','Kowalski',1.5,'DS','K','AZS');",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ~RegistaConversionStart() override
    {
        QDir::setCurrent(previousDir);
        wirs::aliases::clear();
    }

    wirs::test::TestEnvironment env;
    wirs::ScopedProcessFormats formats{wirs::Program::Regista};
    wirs::test::ScriptedPrompter prompter;
    QString previousDir;
    QString federation;
};

TEST_F(RegistaConversionStart, ConvertsBeforeTheWindowOpensTheRegister)
{
    wirs::ProgramWindows windows = regista::createRegistaWindows({});
    ASSERT_TRUE(windows.mainWindow);
    EXPECT_TRUE(prompter.prompts().isEmpty());
    // The cast holds only while the Regista start makes a RegisterWindow its main window.
    auto &window = static_cast<regista::RegisterWindow &>(*windows.mainWindow);
    const wirs::RegisterTable &table = window.registerTable();
    ASSERT_TRUE(table.isOpen());
    // After conversion the table stores the current number of fields, not the seven it was written
    // with.
    EXPECT_EQ(table.storedFieldCount(), wirs::FieldCount);
    ASSERT_EQ(table.recordCount(), 1);
    // Column 2 holds the surname, so the row kept its values through the conversion.
    EXPECT_EQ(table.textAt(0, 2), u"Kowalski"_s);
    // A database found under BACKUP shows the old table was copied aside before conversion.
    EXPECT_FALSE(wirs::RegisterTable::databaseFile(QDir(federation).filePath(u"BACKUP"_s)).isEmpty());
    window.close();
}

TEST_F(RegistaConversionStart, BackupFolderThatCannotBeMadeIsShownAndEndsWith255)
{
    // A plain file named BACKUP stands where the folder must be made, so making it fails.
    env.writeFile(QDir(federation).filePath(u"BACKUP"_s), "a file in the folder's place");
    // One Ok answer is scripted for the single error message the failed start shows.
    prompter.answerMessage(wirs::PromptButton::Ok);
    wirs::ProgramWindows windows = regista::createRegistaWindows({});
    EXPECT_FALSE(windows.mainWindow);
    EXPECT_EQ(windows.exitCode, 255);
    ASSERT_EQ(prompter.prompts().size(), 1);
    EXPECT_EQ(prompter.prompts().front().icon, wirs::PromptIcon::Error);
    EXPECT_TRUE(prompter.prompts().front().text.contains(
        QDir::toNativeSeparators(QDir(federation).filePath(u"BACKUP"_s))));
}

} // namespace
