/*
 * Runs regista::runImportCommand against a real register table in a temporary directory. In local
 * mode the source is a file picked through the scripted prompter; in the other mode it is
 * downloaded from an address first. The fixture opens the table and builds RecordRules seeded from
 * it. Its hooks record the loop's before/after calls, each status text and the report path.
 * ScriptedPrompter answers file dialogs, messages and dialogs in the order scripted and records
 * every prompt. DuringDownload acts on the download dialog while the download runs, which lets the
 * tests check modality, cancelling, timeouts and the fallback to a file dialog. The last test
 * covers receivedBytesText alone.
 */
#include "ImportCommand.h"
#include "ImportSummaryDialog.h"
#include "RecordRules.h"
#include "RegisterTable.h"
#include "RegisterTestSupport.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"
#include "TinyHttpServer.h"
#include "WidgetLookup.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace wirs::test;
using regista::ImportWindowHooks;

namespace {

// The header the import accepts, used by each source built here.
const QByteArray Header = "PID;IMIE;NAZWISKO;WK;OKREG;INFO;KLUB;ZNIZKA;SKLADKA\r\n";

// A missing label gives an empty string, so a later comparison fails instead of dereferencing
// null.
QString labelText(const QDialog &dialog, const QString &name)
{
    const QLabel *label = child<QLabel>(&dialog, name);
    return label ? label->text() : QString();
}

// Acts on the download dialog from inside the download, once the dialog is up and the first
// bytes are in, so that what the test does happens while the download really runs.
class DuringDownload {
public:
    // Polls every 10 ms and acts once the dialog is visible and its label no longer ends with the
    // zero-bytes text, that is, after the first byte arrived. `window` is held by reference and
    // must outlive this object.
    DuringDownload(const QWidget &window, std::function<void(QProgressDialog &)> act)
    {
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this, &window, act = std::move(act)] {
            auto *dialog = window.findChild<QProgressDialog *>(u"DownloadProgress"_s);
            if (!dialog || !dialog->isVisible() ||
                dialog->labelText().endsWith(regista::receivedBytesText(0)))
                return;
            // The timer stops before `act` runs, because `act` can spin the event loop and the
            // poll would otherwise fire again inside it.
            m_poll.stop();
            m_acted = true;
            act(*dialog);
        });
        m_poll.start(10);
    }

    bool acted() const { return m_acted; }

private:
    QTimer m_poll;
    bool m_acted = false;
};

// The centre of `widget` in the coordinates of its window, for clicks that go through the
// window system (and so meet its modality) rather than straight to the widget.
QPoint centreInWindow(const QWidget &widget)
{
    // Maps to the window's coordinates because the click is sent to the window handle, where
    // modality applies.
    return widget.mapTo(widget.window(), widget.rect().center());
}

class ImportCommandTest : public ::testing::Test {
protected:
    // The table is made and opened first, then the rules are built and seeded from it. RecordRules
    // sits in an optional so it can be emplaced at this point.
    void SetUp() override
    {
        const QString dir = env.makeDir(u"ZOZA"_s);
        wirs::RegisterTable::create(dir);
        table.open(dir);
        rules.emplace(wirs::readRegistaLists(wirs::SharedSettings(), wirs::registaModeFromArguments({})));
        rules->seedCounter(table);
        rules->attach(table, nullptr, nullptr);
        window.setWindowTitle(u"Baza"_s);
        // Each call appends to `events`, so the tests can see whether the loop ran, once and in
        // order, or not at all.
        hooks.beforeLoop = [this] { events << u"before"_s; };
        hooks.afterLoop = [this] { events << u"after"_s; };
        hooks.status = [this](const QString &text) { statusTexts << text; };
        // The report goes in the test directory, where its existence is checked after each run.
        hooks.reportPath = env.filePath(u"Regista.txt"_s);
    }

    // Passing the single argument "X" gives the mode the tests treat as local, which imports from
    // a picked file. An empty list gives the mode that downloads from `address`.
    regista::RegistaSetup setup(bool local, const QString &address = {}) const
    {
        regista::RegistaSetup result;
        result.mode = wirs::registaModeFromArguments(local ? QStringList{u"X"_s} : QStringList{});
        result.lists = wirs::readRegistaLists(wirs::SharedSettings(), result.mode);
        result.downloadAddress = address;
        return result;
    }

    // Always writes the same baza.csv path, replacing whatever a previous call wrote.
    QString writeSource(const QByteArray &body) const
    {
        const QString path = env.filePath(u"baza.csv"_s);
        env.writeFile(path, body);
        return path;
    }

    // An unused local port: a connection to it is refused.
    static QString refusedAddress()
    {
        // The server closes when the function returns, so nothing listens on the port by the time
        // it is used.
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
    // One good record and one malformed line "x", so the summary has something rejected to report.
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

    // The two data lines give 2, 1 and 0 in the three labels. The single stored record has ID 12
    // padded to "00012".
    EXPECT_EQ(shown, (QStringList{u"2"_s, u"1"_s, u"0"_s}));
    EXPECT_EQ(events, (QStringList{u"before"_s, u"after"_s}));
    // A local import never posts the connection-check status.
    EXPECT_FALSE(statusTexts.contains(u"Sprawdzanie połączenia internetowego..."_s));
    EXPECT_TRUE(table.findById(u"00012"_s));
    EXPECT_TRUE(QFileInfo::exists(hooks.reportPath));
    EXPECT_TRUE(prompter.scriptUsed());
    ASSERT_FALSE(prompter.prompts().isEmpty());
    // The first prompt is the open-file dialog, before the summary.
    EXPECT_EQ(prompter.prompts().first().kind, ScriptedPrompter::Kind::OpenFile);
}

TEST_F(ImportCommandTest, SummaryOpensAndDeletesTheReport)
{
    // Only a valid line this time, so the warning label that was shown for "x" above stays hidden.
    prompter.answerOpenFile(writeSource(Header + "12;Jan;Nowak;0;MA;;;;\r\n"));
    prompter.answerDialog([&](QDialog &dialog) {
        EXPECT_TRUE(child<QLabel>(&dialog, u"Label8"_s)->isHidden());
        // The link asks the prompter to open the report, recorded as a Document prompt. BitBtn2
        // then closes the summary and the report is gone afterwards.
        Q_EMIT child<QLabel>(&dialog, u"WebLabel1"_s)->linkActivated(u"report"_s);
        child<QPushButton>(&dialog, u"BitBtn2"_s)->click();
    });
    regista::runImportCommand(&window, table, *rules, setup(true), hooks);
    EXPECT_FALSE(QFileInfo::exists(hooks.reportPath));
    const auto &prompts = prompter.prompts();
    // Open file, summary dialog and document, in that order.
    ASSERT_EQ(prompts.size(), 3);
    EXPECT_EQ(prompts[2].kind, ScriptedPrompter::Kind::Document);
    EXPECT_EQ(prompts[2].text, hooks.reportPath);
}

TEST_F(ImportCommandTest, FederationImportsTheDownloadWithoutAskingForAFile)
{
    TinyHttpServer server;
    server.serve("/zavav/download/baza.csv", Header + "12;Jan;Nowak;0;MA;;;;\r\n13;Ewa;Kot;0;DS;;;;\r\n");
    QString added;
    // No open-file answer is scripted: the download alone is the source.
    prompter.answerDialog([&](QDialog &dialog) { added = labelText(dialog, u"Label4"_s); });
    regista::runImportCommand(&window, table, *rules, setup(false, server.url("/zavav/download/baza.csv")),
                              hooks);
    EXPECT_EQ(added, u"2"_s);
    EXPECT_TRUE(statusTexts.contains(u"Sprawdzanie połączenia internetowego..."_s));
    // The last status is empty, so the connection-check text is cleared once the import ends.
    EXPECT_TRUE(statusTexts.endsWith(QString()));
    EXPECT_EQ(table.recordCount(), 2);
}

TEST_F(ImportCommandTest, UnreachableServiceFallsBackToTheFileDialog)
{
    prompter.answerOpenFile(QString()); // cancelled: nothing happens
    // A refused connection leads to the open-file dialog. Cancelling it ends the command before
    // the loop, so no events and no report.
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

    // "ID" in place of "PID" in the header and a short record, so the local file is rejected too.
    const QString file =
        writeSource("ID;IMIE;NAZWISKO;WK;OKREG;INFO;KLUB;ZNIZKA;SKLADKA\r\n12;Jan;Nowak;0;MA\r\n");
    prompter.answerOpenFile(file);
    prompter.answerMessage(wirs::PromptButton::Ok);
    regista::runImportCommand(&window, table, *rules, setup(true), hooks);

    // Each message names its own source: the address for the download, the path for the file.
    EXPECT_EQ(prompter.messageTexts(), (QStringList{u"Niepoprawny format pliku "_s + server.url("/error"),
                                                    u"Niepoprawny format pliku "_s + file}));
    EXPECT_EQ(prompter.prompts().first().icon, wirs::PromptIcon::Error);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(hooks.reportPath));
    EXPECT_EQ(table.recordCount(), 0);
}

TEST_F(ImportCommandTest, TheDownloadHoldsTheWindowAndASecondImportDoesNothing)
{
    TinyHttpServer server;
    // Sent slowly so the download dialog is up long enough for `during` to act on it.
    server.serveSlowly("/zavav/download/baza.csv", Header + "12;Jan;Nowak;0;MA;;;;\r\n", 20ms);
    const QString address = server.url("/zavav/download/baza.csv");
    auto *importButton = new QPushButton(u"Import"_s, &window);
    int clicks = 0;
    QObject::connect(importButton, &QPushButton::clicked, importButton, [&] { ++clicks; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The button has focus, so Space would click it if the key reached the window.
    importButton->setFocus();

    bool modal = false;
    QString label;
    DuringDownload during(window, [&](QProgressDialog &dialog) {
        // The dialog must be window-modal and the active modal widget, which is what keeps input
        // away from the window.
        modal = dialog.windowModality() == Qt::WindowModal && QApplication::activeModalWidget() == &dialog;
        label = dialog.labelText();
        // Neither a click nor a key gets through to the window...
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centreInWindow(*importButton));
        QTest::keyClick(window.windowHandle(), Qt::Key_Space);
        // ...and the command, started all the same, returns at once.
        regista::runImportCommand(&window, table, *rules, setup(false, address), hooks);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(window.findChildren<QProgressDialog *>(u"DownloadProgress"_s).size(), 1);
    });
    QString added;
    prompter.answerDialog([&](QDialog &dialog) { added = labelText(dialog, u"Label4"_s); });
    regista::runImportCommand(&window, table, *rules, setup(false, address), hooks);

    EXPECT_TRUE(during.acted());
    EXPECT_TRUE(modal);
    EXPECT_TRUE(label.startsWith(u"Pobieranie z "_s + address + u"\nPobrano "_s)) << label.toStdString();
    EXPECT_EQ(clicks, 0);
    // One request and one before/after pair show the nested command did nothing.
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(events, (QStringList{u"before"_s, u"after"_s}));
    EXPECT_EQ(added, u"1"_s);
    EXPECT_TRUE(prompter.scriptUsed());
    // Only the summary was prompted, so no file dialog and no message came up.
    EXPECT_EQ(prompter.prompts().size(), 1);
    EXPECT_FALSE(window.findChild<QProgressDialog *>(u"DownloadProgress"_s));

    // The window takes the same click and key again once the download is over.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centreInWindow(*importButton));
    QTest::keyClick(window.windowHandle(), Qt::Key_Space);
    // With the dialog gone, the click and the Space key each reach the button: 2 clicks.
    EXPECT_EQ(clicks, 2);
}

TEST_F(ImportCommandTest, PrzerwijEndsTheDownloadAndLeavesTheRegisterAsItWas)
{
    // An existing record, so an aborted import can be checked to leave it as it was.
    addRecord(table, {u"00012"_s, u"Jan"_s, u"Nowak"_s, u"0"_s, u"MA"_s});
    const std::optional<wirs::PlayerRecord> before = table.findById(u"00012"_s);
    ASSERT_TRUE(before);
    TinyHttpServer server;
    // Both lines would change the register: one updates Jan Nowak, the other adds Ewa Kot.
    server.serveSlowly("/zavav/download/baza.csv",
                       Header + "12;Jan;Nowak;1.5;DS;K;Klub;;\r\n13;Ewa;Kot;0;DS;;;;\r\n", 50ms);
    QString buttonText;
    DuringDownload during(window, [&](QProgressDialog &dialog) {
        auto *cancel = child<QPushButton>(&dialog, u"DownloadCancel"_s);
        if (!cancel)
            return;
        buttonText = cancel->text();
        // Through the window system: the modal dialog itself still takes clicks.
        QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, centreInWindow(*cancel));
    });
    regista::runImportCommand(&window, table, *rules, setup(false, server.url("/zavav/download/baza.csv")),
                              hooks);

    EXPECT_TRUE(during.acted());
    EXPECT_EQ(buttonText, u"Przerwij"_s);
    // Neither line was applied: Nowak keeps his values and Kot was never added.
    EXPECT_EQ(table.recordCount(), 1);
    EXPECT_EQ(table.findById(u"00012"_s), before);
    EXPECT_FALSE(table.findById(u"00013"_s));
    // Nothing more: no file dialog, no note, no report.
    EXPECT_TRUE(prompter.prompts().isEmpty());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(hooks.reportPath));
    ASSERT_FALSE(statusTexts.isEmpty());
    // The status line is still cleared after a cancelled download.
    EXPECT_EQ(statusTexts.last(), QString());
}

TEST_F(ImportCommandTest, ATooSlowServiceIsNamedAndTheFileDialogFollows)
{
    TinyHttpServer server;
    // Only the 53-byte header is sent slowly. At one byte per 50 ms that takes about 2.65 s, past
    // the 1 s limit set below.
    server.serveSlowly("/zavav/download/baza.csv", Header, 50ms);
    const QString address = server.url("/zavav/download/baza.csv");
    regista::RegistaSetup slow = setup(false, address);
    slow.downloadTimeout = 1s;
    prompter.answerMessage(wirs::PromptButton::Ok);
    prompter.answerOpenFile(QString()); // cancelled: nothing more happens
    regista::runImportCommand(&window, table, *rules, slow, hooks);

    EXPECT_EQ(prompter.messageTexts(),
              QStringList{u"Pobieranie z "_s + address + u" trwało dłużej niż 1 s i zostało przerwane."_s});
    const auto &prompts = prompter.prompts();
    ASSERT_EQ(prompts.size(), 2);
    // The timeout is a warning, not an error, and the open-file dialog follows it.
    EXPECT_EQ(prompts[0].icon, wirs::PromptIcon::Warning);
    EXPECT_EQ(prompts[1].kind, ScriptedPrompter::Kind::OpenFile);
    EXPECT_TRUE(prompter.scriptUsed());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(table.recordCount(), 0);
}

// Groups of three digits are split by U+00A0. The noun takes one form for exactly 1 and another
// when the number ends in 2–4 but not 12–14: 22 and 1 000 003 qualify, 12, 14 and 112 do not.
// Every other number, including 0, 5 and 21, takes the third form.
TEST(ReceivedBytesText, GroupsTheDigitsAndTakesTheNounsForm)
{
    const QString space(QChar(0x00A0));
    const struct {
        qint64 bytes;
        QString text;
    } cases[] = {
        {0, u"Pobrano 0 bajtów"_s},
        {1, u"Pobrano 1 bajt"_s},
        {2, u"Pobrano 2 bajty"_s},
        {4, u"Pobrano 4 bajty"_s},
        {5, u"Pobrano 5 bajtów"_s},
        {12, u"Pobrano 12 bajtów"_s},
        {14, u"Pobrano 14 bajtów"_s},
        {21, u"Pobrano 21 bajtów"_s},
        {22, u"Pobrano 22 bajty"_s},
        {112, u"Pobrano 112 bajtów"_s},
        {999, u"Pobrano 999 bajtów"_s},
        {1000, u"Pobrano 1"_s + space + u"000 bajtów"_s},
        {1234567, u"Pobrano 1"_s + space + u"234"_s + space + u"567 bajtów"_s},
        {1000003, u"Pobrano 1"_s + space + u"000"_s + space + u"003 bajty"_s},
        {123456789, u"Pobrano 123"_s + space + u"456"_s + space + u"789 bajtów"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(regista::receivedBytesText(c.bytes), c.text) << c.bytes;
}

} // namespace
