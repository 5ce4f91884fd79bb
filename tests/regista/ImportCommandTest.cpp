#include "ImportCommand.h"
#include "ImportSummaryDialog.h"
#include "RecordRules.h"
#include "RegisterTable.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"
#include "TinyHttpServer.h"
#include "WidgetLookup.h"

#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace wirs::test;
using regista::ImportWindowHooks;

namespace {

const QByteArray Header = "PID;IMIE;NAZWISKO;WK;OKREG;INFO;KLUB;ZNIZKA;SKLADKA\r\n";

QString labelText(const QDialog &dialog, const QString &name)
{
    const QLabel *label = child<QLabel>(&dialog, name);
    return label ? label->text() : QString();
}

class ImportCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString dir = env.makeDir(u"ZOZA"_s);
        wirs::RegisterTable::create(dir);
        table.open(dir);
        rules.emplace(wirs::readRegistaLists(wirs::SharedSettings(), wirs::registaModeFromArguments({})));
        rules->seedCounter(table);
        rules->attach(table, nullptr, nullptr);
        window.setWindowTitle(u"Baza"_s);
        hooks.beforeLoop = [this] { events << u"before"_s; };
        hooks.afterLoop = [this] { events << u"after"_s; };
        hooks.status = [this](const QString &text) { statusTexts << text; };
        hooks.reportPath = env.filePath(u"Regista.txt"_s);
    }

    regista::RegistaSetup setup(bool local, const QString &address = {}) const
    {
        regista::RegistaSetup result;
        result.mode = wirs::registaModeFromArguments(local ? QStringList{u"X"_s} : QStringList{});
        result.lists = wirs::readRegistaLists(wirs::SharedSettings(), result.mode);
        result.downloadAddress = address;
        return result;
    }

    QString writeSource(const QByteArray &body) const
    {
        const QString path = env.filePath(u"baza.csv"_s);
        env.writeFile(path, body);
        return path;
    }

    // An unused local port: a connection to it is refused.
    static QString refusedAddress()
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        return u"http://127.0.0.1:%1/zavav/download/baza.csv"_s.arg(server.serverPort());
    }

    TestEnvironment env;
    wirs::RegisterTable table;
    std::optional<regista::RecordRules> rules;
    QWidget window;
    ImportWindowHooks hooks;
    QStringList events;
    QStringList statusTexts;
    ScriptedPrompter prompter;
};

TEST_F(ImportCommandTest, LocalFileImportEndsWithTheSummary)
{
    prompter.answerOpenFile(writeSource(Header + "12;Jan;Nowak;0;MA;;;;\r\nx\r\n"));
    QStringList shown;
    prompter.answerDialog([&](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), u"RapForm"_s);
        EXPECT_EQ(dialog.windowTitle(), u"Import bazy danych"_s);
        shown << labelText(dialog, u"Label7"_s) << labelText(dialog, u"Label4"_s)
              << labelText(dialog, u"Label5"_s);
        const QLabel *warning = child<QLabel>(&dialog, u"Label8"_s);
        EXPECT_TRUE(warning && !warning->isHidden());
        EXPECT_TRUE(labelText(dialog, u"WebLabel1"_s).contains(u"Regista.txt"_s));
        // The window title came back before the summary.
        EXPECT_EQ(window.windowTitle(), u"Baza"_s);
        if (auto *close = child<QPushButton>(&dialog, u"BitBtn1"_s))
            close->click();
    });
    regista::runImportCommand(&window, table, *rules, setup(true), hooks);

    EXPECT_EQ(shown, (QStringList{u"2"_s, u"1"_s, u"0"_s}));
    EXPECT_EQ(events, (QStringList{u"before"_s, u"after"_s}));
    EXPECT_FALSE(statusTexts.contains(u"Sprawdzanie połączenia internetowego..."_s));
    EXPECT_TRUE(table.findById(u"00012"_s));
    EXPECT_TRUE(QFileInfo::exists(hooks.reportPath));
    EXPECT_TRUE(prompter.scriptUsed());
    ASSERT_FALSE(prompter.prompts().isEmpty());
    EXPECT_EQ(prompter.prompts().first().kind, ScriptedPrompter::Kind::OpenFile);
}

TEST_F(ImportCommandTest, SummaryOpensAndDeletesTheReport)
{
    prompter.answerOpenFile(writeSource(Header + "12;Jan;Nowak;0;MA;;;;\r\n"));
    prompter.answerDialog([&](QDialog &dialog) {
        EXPECT_TRUE(child<QLabel>(&dialog, u"Label8"_s)->isHidden());
        Q_EMIT child<QLabel>(&dialog, u"WebLabel1"_s)->linkActivated(u"report"_s);
        child<QPushButton>(&dialog, u"BitBtn2"_s)->click();
    });
    regista::runImportCommand(&window, table, *rules, setup(true), hooks);
    EXPECT_FALSE(QFileInfo::exists(hooks.reportPath));
    const auto &prompts = prompter.prompts();
    ASSERT_EQ(prompts.size(), 3);
    EXPECT_EQ(prompts[2].kind, ScriptedPrompter::Kind::Document);
    EXPECT_EQ(prompts[2].text, hooks.reportPath);
}

TEST_F(ImportCommandTest, FederationImportsTheDownloadWithoutAskingForAFile)
{
    TinyHttpServer server;
    server.serve("/zavav/download/baza.csv", Header + "12;Jan;Nowak;0;MA;;;;\r\n13;Ewa;Kot;0;DS;;;;\r\n");
    QString added;
    prompter.answerDialog([&](QDialog &dialog) { added = labelText(dialog, u"Label4"_s); });
    regista::runImportCommand(&window, table, *rules, setup(false, server.url("/zavav/download/baza.csv")), hooks);
    EXPECT_EQ(added, u"2"_s);
    EXPECT_TRUE(statusTexts.contains(u"Sprawdzanie połączenia internetowego..."_s));
    EXPECT_TRUE(statusTexts.endsWith(QString()));
    EXPECT_EQ(table.recordCount(), 2);
}

TEST_F(ImportCommandTest, UnreachableServiceFallsBackToTheFileDialog)
{
    prompter.answerOpenFile(QString()); // cancelled: nothing happens
    regista::runImportCommand(&window, table, *rules, setup(false, refusedAddress()), hooks);
    EXPECT_TRUE(prompter.scriptUsed());
    EXPECT_EQ(prompter.prompts().size(), 1);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(hooks.reportPath));
}

TEST_F(ImportCommandTest, BadFormatNamesItsSource)
{
    TinyHttpServer server;
    server.serve("/error", "<html>500</html>", "500 Internal Server Error", "Content-Type: text/html\r\n");
    prompter.answerMessage(wirs::PromptButton::Ok);
    regista::runImportCommand(&window, table, *rules, setup(false, server.url("/error")), hooks);

    const QString file =
        writeSource("ID;IMIE;NAZWISKO;WK;OKREG;INFO;KLUB;ZNIZKA;SKLADKA\r\n12;Jan;Nowak;0;MA\r\n");
    prompter.answerOpenFile(file);
    prompter.answerMessage(wirs::PromptButton::Ok);
    regista::runImportCommand(&window, table, *rules, setup(true), hooks);

    EXPECT_EQ(prompter.messageTexts(), (QStringList{u"Niepoprawny format pliku "_s + server.url("/error"),
                                                    u"Niepoprawny format pliku "_s + file}));
    EXPECT_EQ(prompter.prompts().first().icon, wirs::PromptIcon::Error);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(hooks.reportPath));
    EXPECT_EQ(table.recordCount(), 0);
}

} // namespace
