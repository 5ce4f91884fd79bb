#include "RegistaStart.h"
#include "AliasMap.h"
#include "ProcessFormats.h"
#include "ReadOnlyFolder.h"
#include "RegisterTable.h"
#include "RegisterWindow.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"
#include "TestPrinting.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class RegistaStart : public ::testing::Test {
protected:
    RegistaStart() : previousDir(QDir::currentPath()) {}
    ~RegistaStart() override
    {
        QDir::setCurrent(previousDir);
        wirs::aliases::clear();
    }

    void settingsWithRegisters(const QString &federation, const QString &local)
    {
        env.writeSettings(u"[Kartoteki]\r\nBazaZOZA="_s + federation + u"\r\nBazaLokalna="_s + local +
                          u"\r\n"_s);
    }

    wirs::test::TestEnvironment env;
    wirs::ScopedProcessFormats formats{wirs::Program::Regista};
    wirs::test::ScriptedPrompter prompter;
    QString previousDir;
};

TEST_F(RegistaStart, FederationModeCreatesAMissingRegisterInItsNewDirectory)
{
    const QString federation = env.filePath(u"nowe/ZOZA"_s);
    settingsWithRegisters(federation, env.filePath(u"LOK"_s));
    wirs::ProgramWindows windows = regista::createRegistaWindows({});
    ASSERT_TRUE(windows.mainWindow);
    auto &window = static_cast<regista::RegisterWindow &>(*windows.mainWindow);
    EXPECT_EQ(window.windowTitle(), u"Baza nazwisk dla Wirsa"_s);
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(federation).canonicalPath());
    EXPECT_FALSE(wirs::RegisterTable::databaseFile(federation).isEmpty());
    QFile marker(federation + u"/WERSJA.TXT"_s);
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    EXPECT_EQ(marker.readAll(), QByteArray("1.1\r\n"));
    EXPECT_TRUE(window.registerTable().isOpen());
    EXPECT_TRUE(prompter.prompts().isEmpty());

    window.close();
    EXPECT_FALSE(wirs::aliases::directory(u"BazaZOZA"_s).has_value());
}

// No argument: the federation register. Any argument: the local register; "zoza" leaves out
// the country codes, any other argument takes them.
TEST_F(RegistaStart, TheArgumentChoosesTheRegisterAndItsLists)
{
    struct Case {
        QStringList arguments;
        QString modeText;
        bool local;
        QString alias;
        qsizetype districts;
        qsizetype coefficients;
        QString lastCoefficient;
    };
    const Case cases[] = {
        {{}, u"ZOZA"_s, false, u"BazaZOZA"_s, 17, 9, u"18"_s},
        {{u"zoza"_s}, u"ZOZA"_s, true, u"BazaLok"_s, 17, 10, u"5"_s},
        {{u"lokalna"_s}, u"LOKALNA"_s, true, u"BazaLok"_s, 28, 10, u"5"_s},
    };
    const QString federation = env.makeDir(u"ZOZA"_s);
    const QString local = env.makeDir(u"LOK"_s);
    settingsWithRegisters(federation, local);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const regista::RegistaSetup setup = regista::readRegistaSetup(c.arguments);
        EXPECT_EQ(setup.mode.local, c.local);
        EXPECT_EQ(setup.mode.text, c.modeText);
        EXPECT_EQ(setup.alias, c.alias);
        EXPECT_EQ(setup.directory, c.local ? local : federation);
        EXPECT_EQ(setup.lists.districts.size(), c.districts);
        EXPECT_EQ(setup.lists.coefficients.size(), c.coefficients);
        EXPECT_EQ(setup.lists.coefficients.last(), c.lastCoefficient);
    }
}

// "LimitPobierania" of [Kartoteki] bounds the download, in seconds; anything but a positive
// whole number leaves the download its own limit.
TEST_F(RegistaStart, TheDownloadLimitIsReadFromKartoteki)
{
    struct Case {
        QString settings;
        std::optional<std::chrono::seconds> limit;
    };
    const Case cases[] = {
        {QString(), std::nullopt},
        {u"[Kartoteki]\r\nLimitPobierania=90\r\n"_s, 90s},
        {u"[Kartoteki]\r\nBazaZOZA=C:\\BAZAI\r\nLimitPobierania = 45 \r\n"_s, 45s},
        {u"[kartoteki]\r\nlimitpobierania=1\r\n"_s, 1s},
        {u"[Kartoteki]\r\nLimitPobierania=\r\n"_s, std::nullopt},
        {u"[Kartoteki]\r\nLimitPobierania=dziesięć\r\n"_s, std::nullopt},
        {u"[Kartoteki]\r\nLimitPobierania=10s\r\n"_s, std::nullopt},
        {u"[Kartoteki]\r\nLimitPobierania=1.5\r\n"_s, std::nullopt},
        {u"[Kartoteki]\r\nLimitPobierania=0\r\n"_s, std::nullopt},
        {u"[Kartoteki]\r\nLimitPobierania=-5\r\n"_s, std::nullopt},
        {u"[Kartoteki]\r\nLimitPobierania=99999999999\r\n"_s, std::nullopt},
        {u"[ZavavURL]\r\nLimitPobierania=90\r\n"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settings.toStdString());
        env.writeSettings(c.settings);
        EXPECT_EQ(regista::readRegistaSetup({}).downloadTimeout, c.limit);
    }
}

// An empty register folder that cannot be written gets no register; the director is told so
// once, not once by the start and again by the window.
TEST_F(RegistaStart, AnEmptyFolderThatCannotBeWrittenIsReportedOnce)
{
    const QString federation = env.makeDir(u"ZOZA"_s);
    settingsWithRegisters(federation, env.filePath(u"LOK"_s));
    prompter.answerMessage(wirs::PromptButton::Ok);
    wirs::ProgramWindows windows;
    {
        wirs::test::ReadOnlyFolder readOnly(env.path(), federation);
        wirs::test::OrdinaryUser user;
        windows = regista::createRegistaWindows({});
    }
    ASSERT_TRUE(windows.mainWindow);
    ASSERT_EQ(prompter.messageTexts().size(), 1);
    EXPECT_TRUE(prompter.messageTexts()[0].startsWith(u"Nie można utworzyć tabeli"_s))
        << prompter.messageTexts()[0].toStdString();
    EXPECT_FALSE(static_cast<regista::RegisterWindow &>(*windows.mainWindow).registerTable().isOpen());
}

TEST_F(RegistaStart, ADirectoryThatCannotBeCreatedEndsTheProgramWith255)
{
    env.writeFile(env.filePath(u"plik"_s), "x");
    settingsWithRegisters(env.filePath(u"plik/ZOZA"_s), env.filePath(u"LOK"_s));
    const wirs::ProgramWindows windows = regista::createRegistaWindows({});
    EXPECT_FALSE(windows.mainWindow);
    EXPECT_EQ(windows.exitCode, 255);
    EXPECT_TRUE(prompter.prompts().isEmpty());
}

} // namespace
