#include "AliasMap.h"
#include "ExitProgram.h"
#include "ProcessFormats.h"
#include "RegisterTable.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"
#include "main.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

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
    regista::TfmMain window({});
    EXPECT_EQ(window.windowTitle(), u"Baza nazwisk dla Wirsa"_s);
    EXPECT_FALSE(window.mode().local);
    EXPECT_EQ(window.alias(), u"BazaZOZA"_s);
    EXPECT_EQ(window.lists().districts.size(), 17);
    EXPECT_EQ(window.lists().coefficients.size(), 9);
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(federation).canonicalPath());
    EXPECT_FALSE(wirs::RegisterTable::databaseFile(federation).isEmpty());
    QFile marker(federation + u"/WERSJA.TXT"_s);
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    EXPECT_EQ(marker.readAll(), QByteArray("1.1\r\n"));
    EXPECT_TRUE(window.bnkBaza->isOpen());
    EXPECT_TRUE(prompter.prompts().isEmpty());

    window.close();
    EXPECT_FALSE(wirs::aliases::directory(u"BazaZOZA"_s).has_value());
}

TEST_F(RegistaStart, AnyArgumentChoosesTheLocalRegister)
{
    const QString local = env.makeDir(u"LOK"_s);
    settingsWithRegisters(env.filePath(u"ZOZA"_s), local);
    for (const QString &argument : {u"zoza"_s, u"lokalna"_s}) {
        regista::TfmMain window({argument});
        EXPECT_TRUE(window.mode().local);
        EXPECT_EQ(window.mode().text, argument.toUpper());
        EXPECT_EQ(window.alias(), u"BazaLok"_s);
        EXPECT_EQ(window.lists().coefficients.last(), u"5"_s);
        // "zoza" leaves out the country codes, any other argument takes them.
        EXPECT_EQ(window.lists().districts.size(), argument == u"zoza"_s ? 17 : 28) << argument.toStdString();
        EXPECT_EQ(window.registerDirectory(), local);
        window.close();
    }
}

TEST_F(RegistaStart, ADirectoryThatCannotBeCreatedEndsTheProgramWith255)
{
    env.writeFile(env.filePath(u"plik"_s), "x");
    settingsWithRegisters(env.filePath(u"plik/ZOZA"_s), env.filePath(u"LOK"_s));
    try {
        regista::TfmMain window({});
        FAIL() << "the window came up";
    } catch (const wirs::ExitProgram &exit) {
        EXPECT_EQ(exit.code, 255);
    }
    EXPECT_TRUE(prompter.prompts().isEmpty());
}

} // namespace
