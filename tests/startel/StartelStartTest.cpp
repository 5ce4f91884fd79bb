/*
 * Checks what constructing a start-list window does before any tournament is opened. It reads the
 * settings, loads the district and coefficient lists, opens the federation and local registers
 * through named aliases, and removes those aliases when it closes. The fixture creates both
 * register directories with one player each. Each test writes its own settings before constructing
 * the window, because the constructor reads them and may raise its messages there. The destructor
 * clears the alias registry so that no alias outlives a test.
 */
#include "AliasMap.h"
#include "ProcessFormats.h"
#include "RegisterTable.h"
#include "ScriptedPrompter.h"
#include "StartListWindow.h"
#include "TestEnvironment.h"
#include "TextConstants.h"

#include <QCloseEvent>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Appends one record with identifier, first name, surname and column 3. The ASSERT returns only
// from this helper.
void addPlayer(const QString &directory, const QString &id, const QString &surname)
{
    wirs::RegisterTable table;
    table.open(directory);
    table.append();
    table.setFieldText(0, id);
    table.setFieldText(1, u"Jan"_s);
    table.setFieldText(2, surname);
    table.setFieldText(3, u"1"_s);
    ASSERT_TRUE(table.post());
}

class StartelStart : public ::testing::Test {
protected:
    StartelStart()
    {
        federation = env.makeDir(u"ZOZA"_s);
        local = env.makeDir(u"LOKALNA"_s);
        wirs::RegisterTable::create(federation);
        wirs::RegisterTable::create(local);
        addPlayer(federation, u"00017"_s, u"Nowak"_s);
        addPlayer(local, u"90001"_s, u"Zieliński"_s);
    }
    ~StartelStart() override { wirs::aliases::clear(); }

    wirs::test::TestEnvironment env;
    wirs::ScopedProcessFormats formats{wirs::Program::Startel};
    wirs::test::ScriptedPrompter prompter;
    QString federation;
    QString local;
};

TEST_F(StartelStart, ReadsTheSettingsAndOpensBothRegistersThroughTheirAliases)
{
    env.writeSettings(u"[Kartoteki]\r\nBazaZOZA="_s + federation + u"\r\nBazaLokalna="_s + local +
                      u"\r\n[Listy]\r\nKraje=\r\n[Startel]\r\nDrukKlubu=1\r\n"_s);
    startel::StartListWindow window;
    EXPECT_EQ(window.windowTitle(), u"Lista startowa"_s);
    // The district list has the same 17 entries whether or not the empty key is present.
    EXPECT_EQ(window.lists().districts.size(), 17); // "Kraje" present but empty adds nothing
    EXPECT_EQ(window.lists().districtCount, 17);
    EXPECT_EQ(window.lists().coefficients.size(), 10);
    EXPECT_TRUE(window.printClub());
    // The alias for the local register is named BazaLok, not after its settings key BazaLokalna.
    EXPECT_EQ(window.aliasNames(), QStringList({u"BazaLok"_s, u"BazaZOZA"_s}));
    EXPECT_EQ(wirs::aliases::directory(u"BazaZOZA"_s), federation);
    EXPECT_EQ(window.federationRegister().fieldText(u"NAZWISKO"), u"Nowak"_s);
    EXPECT_EQ(window.localRegister().fieldText(u"NAZWISKO"), u"Zieliński"_s);

    window.close();
    // Closing the window removes both aliases it registered.
    EXPECT_FALSE(wirs::aliases::directory(u"BazaZOZA"_s).has_value());
    EXPECT_FALSE(wirs::aliases::directory(u"BazaLok"_s).has_value());
    EXPECT_TRUE(prompter.prompts().isEmpty());
}

TEST_F(StartelStart, AnAliasHeldByAnotherWindowWinsAndIsRemovedAtTheEnd)
{
    const QString other = env.makeDir(u"INNA"_s);
    wirs::RegisterTable::create(other);
    addPlayer(other, u"00099"_s, u"Wiśniewska"_s);
    // The alias is registered before the window exists, pointing at a third directory.
    ASSERT_TRUE(wirs::aliases::registerAlias(u"BazaZOZA"_s, other));
    env.writeSettings(u"[Kartoteki]\r\nBazaZOZA="_s + federation + u"\r\nBazaLokalna="_s + local + u"\r\n"_s);
    {
        startel::StartListWindow window;
        // The window reuses the existing alias, so it reads Wiśniewska from that directory instead
        // of Nowak from the configured one.
        EXPECT_EQ(window.federationRegister().fieldText(u"NAZWISKO"), u"Wiśniewska"_s);
        window.close();
    }
    // Even an alias registered outside the window is gone once the window has closed.
    EXPECT_FALSE(wirs::aliases::directory(u"BazaZOZA"_s).has_value());
}

TEST_F(StartelStart, AMissingRegisterIsReportedAndTheWindowStillComesUp)
{
    env.writeSettings(u"[Kartoteki]\r\nBazaZOZA="_s + env.filePath(u"BRAK"_s) + u"\r\nBazaLokalna="_s +
                      local + u"\r\n"_s);
    // The error message is raised inside the constructor, so its answer is queued first.
    prompter.answerMessage(wirs::PromptButton::Ok);
    startel::StartListWindow window;
    ASSERT_EQ(prompter.messageTexts().size(), 1);
    EXPECT_TRUE(prompter.messageTexts().first().contains(u"BRAK"_s))
        << prompter.messageTexts().first().toStdString();
    EXPECT_EQ(prompter.prompts().first().icon, wirs::PromptIcon::Error);
    // Only the federation register fails to open; the local one opens normally.
    EXPECT_FALSE(window.federationRegister().isOpen());
    EXPECT_TRUE(window.localRegister().isOpen());
}

} // namespace
