/*
 * Drives ClassificationWindow end to end. Each test writes registers, result files (.pdx) and
 * series definitions (.ddf, in Windows-1250) into a TestEnvironment, then works the window through
 * its menu actions and tool buttons, found by object name. A ScriptedPrompter supplies file names,
 * message answers and dialog callbacks, and records each prompt for later checks. The fixture
 * clears the alias map on entry and again after the window is destroyed. Checks read the
 * classification back through the view's model, which a QAbstractItemModelTester watches from
 * open() on, and read the tournament list through its table items. Results are then compared with
 * the definition written on close, with the bytes of the shared export functions and with the
 * texts of the messages shown.
 */
#include "CyklarPrinters.h"
#include "CyklarRegisters.h"

#include "AboutBox.h"
#include "AliasMap.h"
#include "ClassificationExport.h"
#include "ClassificationWindow.h"
#include "Cp1250.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"
#include "TextConstants.h"
#include "WidgetLookup.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using cyklar::Classification;
using cyklar::ClassificationWindow;
using wirs::test::ScriptedPrompter;

namespace {

class ClassificationWindowTest : public ::testing::Test {
protected:
    // Two register folders are made and named in the settings under the keys BazaZOZA and
    // BazaLokalna, so the window opens both. The records mix letter case and a Polish letter for
    // the name sort. Their last field is the info value sorted below ("", K, M, J).
    ClassificationWindowTest()
    {
        // The alias map outlives each fixture, so it is cleared on entry as well as on exit.
        wirs::aliases::clear();
        const QString federationDir = env.makeDir(u"ZOZA"_s);
        const QString localDir = env.makeDir(u"LOK"_s);
        cyklar::test::makeRegister(federationDir,
                                   {{u"00001"_s, u"Jan"_s, u"Kowalski"_s, u"2.5"_s, u"MA"_s, u"K"_s},
                                    {u"00002"_s, u"ewa"_s, u"abacka"_s, u"1"_s, u"SL"_s, u"M"_s},
                                    {u"00003"_s, u"Piotr"_s, u"Łoś"_s, u"0"_s, u"DS"_s, u""_s}});
        cyklar::test::makeRegister(localDir,
                                   {{u"90001"_s, u"Anna"_s, u"Zając"_s, u"0.5"_s, u"GBR"_s, u"J"_s}});
        env.writeSettings(u"[Kartoteki]\r\nBazaZOZA=%1\r\nBazaLokalna=%2\r\n"_s.arg(federationDir, localDir));
    }

    ~ClassificationWindowTest() override
    {
        // The window goes first, so the map is left empty even of entries made while it is
        // destroyed.
        window.reset();
        wirs::aliases::clear();
    }

    ClassificationWindow &open()
    {
        // Each call replaces the window. The model tester is attached to the new view's model and
        // makes any broken model rule a fatal failure for the rest of the test.
        window = std::make_unique<ClassificationWindow>();
        window->show();
        tester = std::make_unique<QAbstractItemModelTester>(
            classificationView()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        return *window;
    }

    QTableView *classificationView() const { return wirs::test::child<QTableView>(window.get(), u"Lista"_s); }
    QTableWidget *tournamentList() const { return wirs::test::child<QTableWidget>(window.get(), u"Memo1"_s); }

    QString result(const QString &name, const QByteArray &bytes) const
    {
        // Writes the bytes as "<name>.pdx" and returns the path. The tests use a first line with
        // the tournament's name, then "identifier,points" lines, all CRLF-ended.
        const QString path = env.filePath(name + u".pdx"_s);
        env.writeFile(path, bytes);
        return path;
    }

    QString definition(const QString &name, const QStringList &resultFiles,
                       const QStringList &regulamin = {}) const
    {
        // Writes IleT, then Nazwa<i>=T<i> and Plik<i>=<path> for each tournament i from 1, then
        // the [Regulamin] lines given. The text is joined with CRLF and encoded as Windows-1250,
        // so tournaments are always named T1, T2 and so on in order.
        QStringList lines{u"[Turnieje]"_s, u"IleT=%1"_s.arg(resultFiles.size())};
        for (int i = 0; i < resultFiles.size(); ++i)
            lines << u"Nazwa%1=T%1"_s.arg(i + 1) << u"Plik%1=%2"_s.arg(i + 1).arg(resultFiles[i]);
        lines << u"[Regulamin]"_s << regulamin;
        const QString path = env.filePath(name);
        env.writeFile(path, wirs::cp1250::fromUnicode(lines.join(u"\r\n"_s) + u"\r\n"_s));
        return path;
    }

    // A series of two tournaments: totals 00001 = 15, 00002 = 7, 00003 = 7, 90001 = 20.
    QString standardSeries()
    {
        // 00002 and 00003 tie on 7 with their points in different tournaments, a tie the insertion
        // test later breaks.
        return definition(u"seria.ddf"_s, {result(u"t1"_s, "Pierwszy\r\n00001,10\r\n00002,7\r\n90001,12\r\n"),
                                           result(u"t2"_s, "Drugi\r\n00001,5\r\n00003,7\r\n90001,8\r\n")});
    }

    void trigger(const QString &name)
    {
        // A missing or disabled command fails the test here instead of silently doing nothing.
        QAction *action = window->findChild<QAction *>(name);
        ASSERT_NE(action, nullptr) << name.toStdString();
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
    }

    void click(const QString &name)
    {
        // Unlike trigger there is no enabled check, because some tests click buttons that must do
        // nothing without a series.
        auto *button = window->findChild<QToolButton *>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void openSeries(const QString &ddf)
    {
        // The file name is queued before the action, because triggering runs the open dialog at
        // once.
        prompter.answerOpenFile(ddf);
        trigger(u"Otwrz1"_s);
    }

    // The view's own double-click signal: simulated mouse double clicks in quick succession
    // merge into further double clicks on some platforms.
    void doubleClick(int column, int row = 0)
    {
        // Asserts the cell has a visual rect first, so a hidden or missing column fails loudly.
        QTableView *lista = classificationView();
        const QModelIndex index = lista->model()->index(row, column);
        ASSERT_TRUE(lista->visualRect(index).isValid()) << "column " << column << " is not on screen";
        Q_EMIT lista->doubleClicked(index);
    }

    QStringList column(int c) const
    {
        // Display text of column c from top to bottom. A tournament a player missed shows as an
        // empty string.
        QStringList values;
        const QAbstractItemModel *model = classificationView()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            values << model->index(r, c).data().toString();
        return values;
    }

    QStringList tournamentRows() const
    {
        // Each row reads "number name". A missing item counts as empty, so an empty list's single
        // blank row reads " ".
        QStringList rows;
        for (int r = 0; r < tournamentList()->rowCount(); ++r) {
            const QTableWidgetItem *number = tournamentList()->item(r, 0);
            const QTableWidgetItem *name = tournamentList()->item(r, 1);
            rows << (number ? number->text() : QString()) + u' ' + (name ? name->text() : QString());
        }
        return rows;
    }

    void selectTournament(int row)
    {
        QTableWidget *memo = tournamentList();
        // Clicks the centre of the name cell in the viewport, so selection goes through the view
        // as a user's click would.
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {},
                          memo->visualRect(memo->model()->index(row, 1)).center());
        ASSERT_EQ(memo->currentRow(), row);
    }

    wirs::test::TestEnvironment env;
    ScriptedPrompter prompter;
    std::unique_ptr<ClassificationWindow> window;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(ClassificationWindowTest, StartsEmptyWithTheTitleRow)
{
    ClassificationWindow &w = open();
    EXPECT_EQ(w.windowTitle(), u"Długofalówka"_s);
    EXPECT_FALSE(w.series().isOpen());
    EXPECT_EQ(classificationView()->model()->columnCount(), 7);
    QStringList titles;
    for (int c = 0; c < 7; ++c)
        titles << classificationView()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{u"Lp"_s, u"ID"_s, u"Zawodnik"_s, u"WK"_s, u"OK"_s, u"Inf"_s, u"Suma"_s}));
    EXPECT_EQ(column(1), QStringList{QString()}) << "one blank row";
    EXPECT_EQ(tournamentRows(), QStringList{u" "_s});
    EXPECT_TRUE(wirs::test::child<wirs::RegisterTable>(&w, u"TPZBS"_s)->isOpen());
    EXPECT_TRUE(wirs::test::child<wirs::RegisterTable>(&w, u"TLOK"_s)->isOpen());
    // Adding and removing need an open series and ask nothing without one.
    click(u"SpeedButton3"_s);
    click(u"SpeedButton1"_s);
    EXPECT_TRUE(prompter.prompts().isEmpty());
}

TEST_F(ClassificationWindowTest, OpeningShowsTheTournamentsAndTheRankingByTotal)
{
    const QString ddf = standardSeries();
    ClassificationWindow &w = open();
    openSeries(ddf);
    EXPECT_EQ(w.windowTitle(), ddf);
    EXPECT_EQ(tournamentRows(), (QStringList{u"1 T1"_s, u"2 T2"_s}));
    EXPECT_EQ(column(Classification::Lp), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    // 90001 with 20 comes first, then 00001 with 15. This test leaves the order of the two players
    // on 7 open.
    EXPECT_EQ(column(Classification::ID).first(2), (QStringList{u"90001"_s, u"00001"_s}));
    EXPECT_EQ(column(Classification::Zawodnik).first(2), (QStringList{u"Zając Anna"_s, u"Kowalski Jan"_s}));
    EXPECT_EQ(column(Classification::Suma), (QStringList{u"20"_s, u"15"_s, u"7"_s, u"7"_s}));
    // Points columns follow the seven fixed ones and are titled with the tournament's number, so
    // column 8 is "2".
    EXPECT_EQ(classificationView()->model()->headerData(8, Qt::Horizontal).toString(), u"2"_s);
    EXPECT_TRUE(prompter.scriptUsed());
}

// One column to double-click, and the ID order expected after each of three clicks.
struct SortCase {
    int column;
    QList<QStringList> orders; // ID column after each of three double clicks; empty: unchanged
};

TEST_F(ClassificationWindowTest, DoubleClicksSortByTheClickedColumn)
{
    const QString ddf = standardSeries();
    open();
    openSeries(ddf);
    const QStringList byTotal = column(Classification::ID);
    ASSERT_EQ(byTotal.first(2), (QStringList{u"90001"_s, u"00001"_s}));

    const QStringList idUp{u"00001"_s, u"00002"_s, u"00003"_s, u"90001"_s};
    const QStringList idDown{u"90001"_s, u"00003"_s, u"00002"_s, u"00001"_s};
    // abacka, Kowalski, Łoś, Zając: letter case does not count and Ł follows L.
    const QStringList nameUp{u"00002"_s, u"00001"_s, u"00003"_s, u"90001"_s};
    const QStringList nameDown{u"90001"_s, u"00003"_s, u"00001"_s, u"00002"_s};
    // Info "", K, M, J: the empty one first.
    const QStringList infoUp{u"00003"_s, u"90001"_s, u"00001"_s, u"00002"_s};
    const QStringList infoDown{u"00002"_s, u"00001"_s, u"90001"_s, u"00003"_s};
    // ID, Zawodnik and Inf switch between ascending and descending on each click. Lp, WK, OK and
    // the points columns leave the order as it was.
    const SortCase cases[] = {
        {Classification::ID, {idUp, idDown, idUp}},
        {Classification::Zawodnik, {nameUp, nameDown, nameUp}},
        {Classification::Inf, {infoUp, infoDown, infoUp}},
        {Classification::Lp, {}},
        {Classification::WK, {}},
        {Classification::OK, {}},
        {Classification::FixedColumns, {}},
        {Classification::FixedColumns + 1, {}},
    };
    for (const SortCase &c : cases) {
        // Start each column from the ranking by total (the "Suma" sort always goes downwards).
        doubleClick(Classification::Suma);
        const QStringList before = column(Classification::ID);
        for (int click = 0; click < 3; ++click) {
            doubleClick(c.column);
            const QStringList expected = c.orders.isEmpty() ? before : c.orders[click];
            EXPECT_EQ(column(Classification::ID), expected) << "column " << c.column << ", click " << click;
            // Lp is renumbered 1 to 4 after every sort, whatever the order.
            EXPECT_EQ(column(Classification::Lp), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
        }
    }
    // "Suma" goes from the highest total down however often it is clicked.
    for (int click = 0; click < 3; ++click) {
        // Clicked on row 2 to show that only the column counts, not the row.
        doubleClick(Classification::Suma, 2);
        EXPECT_EQ(column(Classification::Suma), (QStringList{u"20"_s, u"15"_s, u"7"_s, u"7"_s}));
        EXPECT_EQ(column(Classification::ID).first(2), byTotal.first(2));
    }
    // Double-clicking a title sorts like a cell of its column; "ID" was sorted three times, so
    // this fourth sort goes from Z to A.
    Q_EMIT classificationView()->horizontalHeader()->sectionDoubleClicked(Classification::ID);
    EXPECT_EQ(column(Classification::ID), idDown);
}

TEST_F(ClassificationWindowTest, AddingAndRemovingRankByTotalAgainAndTheLastRemovalClearsTheSeries)
{
    // One tournament, ranked 00001 (10) before 00002 (7), then sorted by name to put 00002 first.
    const QString ddf =
        definition(u"s.ddf"_s, {result(u"t1"_s, "A\r\n00001,10\r\n00002,7\r\n")}, {u"Waga1=1"_s});
    ClassificationWindow &w = open();
    openSeries(ddf);
    doubleClick(Classification::Zawodnik);
    ASSERT_EQ(column(Classification::ID), (QStringList{u"00002"_s, u"00001"_s}));

    // The name in the file is quoted, and the list shows it without the quotes.
    prompter.answerOpenFile(result(u"t2"_s, "\"Drugi turniej\"\r\n00002,5\r\n00003,1\r\n"));
    click(u"SpeedButton3"_s);
    EXPECT_EQ(tournamentRows(), (QStringList{u"1 T1"_s, u"2 Drugi turniej"_s}));
    EXPECT_EQ(tournamentList()->currentRow(), 1) << "the new tournament is selected";
    // Adding ranks by total again: 00002 has 7 + 5 = 12, 00001 has 10, and the newcomer 00003 has
    // 1.
    EXPECT_EQ(column(Classification::ID), (QStringList{u"00002"_s, u"00001"_s, u"00003"_s}));
    EXPECT_EQ(column(Classification::FixedColumns + 1), (QStringList{u"5"_s, u""_s, u"1"_s}));

    doubleClick(Classification::Zawodnik);
    selectTournament(0);
    click(u"SpeedButton1"_s);
    EXPECT_EQ(tournamentRows(), QStringList{u"1 Drugi turniej"_s});
    // After T1 goes, 00002 with 5 leads 00003 with 1, and 00001, who played only T1, is gone.
    EXPECT_EQ(column(Classification::ID), (QStringList{u"00002"_s, u"00003"_s}));
    EXPECT_EQ(classificationView()->model()->columnCount(), 8);
    EXPECT_EQ(w.series().entries().front().tieBreak, 0)
        << "the removed tournament took its place in the order";

    // Removing the last tournament closes the series, and the grid and list fall back to their
    // empty state.
    click(u"SpeedButton1"_s);
    EXPECT_FALSE(w.series().isOpen());
    EXPECT_EQ(w.windowTitle(), ddf) << "the caption keeps the path";
    EXPECT_EQ(tournamentRows(), QStringList{u" "_s});
    EXPECT_EQ(classificationView()->model()->columnCount(), 7);
    EXPECT_EQ(column(Classification::ID), QStringList{QString()});
    EXPECT_TRUE(prompter.scriptUsed());
}

TEST_F(ClassificationWindowTest, PrintAndExportCommandsDoNothingWithoutASeries)
{
    open();
    // Print, preview and text export through the menu, then three tool buttons including
    // insertion. Without a series none of them may show a dialog.
    for (const QString &action : {u"Drukuj1"_s, u"Podgladwydruku1"_s, u"Zapiszwplikutekstowym1"_s})
        trigger(action);
    for (const QString &button : {u"SpeedButton2"_s, u"SpeedButton5"_s, u"SpeedButton6"_s})
        click(button);
    EXPECT_TRUE(prompter.prompts().isEmpty()) << "no dialog without an open series";
}

TEST_F(ClassificationWindowTest, PrintCommandsShowTheirDialogsAndChangeNothingOfTheSeries)
{
    const QString ddf = standardSeries();
    ClassificationWindow &w = open();
    openSeries(ddf);
    const QByteArray file = env.readFile(ddf);
    const QStringList ids = column(Classification::ID);

    // Every dialog is rejected, so nothing is printed.
    const std::function<int(QDialog &)> cancel = [](QDialog &) { return int(QDialog::Rejected); };
    prompter.answerDialog(cancel);
    trigger(u"Drukuj1"_s);
    prompter.answerDialog(cancel);
    click(u"SpeedButton5"_s);
    prompter.answerDialog(cancel);
    trigger(u"Podgladwydruku1"_s);
    // The settings dialog is Startel's, without an option of its own here; confirming it stores
    // the settings in the shared file at once.
    prompter.answerDialog(std::function<int(QDialog &)>([](QDialog &d) {
        auto *option = d.findChild<QWidget *>(u"CheckBox1"_s);
        EXPECT_TRUE(option == nullptr || option->isHidden());
        auto *left = d.findChild<QSpinBox *>(u"SpinEdit1"_s);
        EXPECT_NE(left, nullptr);
        if (!left)
            return int(QDialog::Rejected);
        left->setValue(12);
        return int(QDialog::Accepted);
    }));
    trigger(u"Ustawieniadrukarki1"_s);

    // The texts recorded for the dialog prompts, in the order they were shown.
    QStringList dialogs;
    for (const ScriptedPrompter::Prompt &p : prompter.prompts())
        if (p.kind == ScriptedPrompter::Kind::Dialog)
            dialogs << p.text;
    EXPECT_EQ(dialogs,
              (QStringList{u"PrintDialog"_s, u"PrintDialog"_s, u"PrintPreviewDialog"_s, u"PrProp"_s}));
    const QString settings = wirs::cp1250::toUnicode(env.readFile(env.settingsPath()));
    EXPECT_TRUE(settings.contains(u"[DRUKARKA]"_s)) << settings.toStdString();
    // The settings file is read as Windows-1250. Confirming the settings dialog stored the left
    // margin of 12 in a [DRUKARKA] section.
    EXPECT_TRUE(settings.contains(u"Lewy margines=12\r\n"_s)) << settings.toStdString();

    EXPECT_EQ(column(Classification::ID), ids);
    EXPECT_EQ(env.readFile(ddf), file);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(prompter.scriptUsed());
}

TEST_F(ClassificationWindowTest, PrintoutTitlesTheSeriesAndFollowsTheOrderShown)
{
    const QString ddf = standardSeries();
    ClassificationWindow &w = open();
    openSeries(ddf);
    // Sorted by name first, so the printout's rows can be checked against the view rather than the
    // ranking.
    doubleClick(Classification::Zawodnik);
    const wirs::PrintDocument printout = w.printout(QDate(2024, 3, 9));
    const QStringList shown = column(Classification::ID);
    ASSERT_GE(printout.grid.size(), 3 + shown.size());
    // Row 0 starts with the title, the definition's name without ".ddf". Row 1 holds the totals
    // description and row 2 the column titles with numbered points columns. Player rows begin at
    // row 3.
    EXPECT_EQ(printout.grid[0][0], u"seria"_s);
    EXPECT_EQ(printout.grid[1][0], cyklar::totalsDescription(w.series().definition()));
    EXPECT_EQ(printout.grid[2].first(9), (QStringList{u"Lp"_s, u"ID"_s, u"Zawodnik"_s, u"WK"_s, u"OK"_s,
                                                      u"Inf"_s, u"Suma"_s, u"1"_s, u"2"_s}));
    QStringList ids;
    for (qsizetype r = 3; r < 3 + shown.size(); ++r)
        ids << printout.grid[r][Classification::ID];
    EXPECT_EQ(ids, shown);
}

TEST_F(ClassificationWindowTest, SavesTheClassificationAsTextOrAsAWebPage)
{
    const QString ddf = standardSeries();
    ClassificationWindow &w = open();
    openSeries(ddf);

    // The dialog opens on a text file; its second choice is a web page.
    prompter.answerSaveFile(env.filePath(u"wyniki"_s));
    click(u"SpeedButton6"_s);
    // "wyniki" had no extension: ".txt" is added for the text file here and ".html" for the web
    // page below.
    EXPECT_EQ(env.readFile(env.filePath(u"wyniki.txt"_s)),
              cyklar::classificationTextBytes(w.series().classification(),
                                              cyklar::totalsDescription(w.series().definition())));
    prompter.answerSaveFile(env.filePath(u"wyniki"_s), u"Strona WWW (*.html)"_s);
    trigger(u"Zapiszwplikutekstowym1"_s);
    EXPECT_EQ(env.readFile(env.filePath(u"wyniki.html"_s)),
              cyklar::classificationHtml(w.series().classification(), u"seria"_s, w.series().entries(),
                                         cyklar::totalsDescription(w.series().definition())));
    // Cancelling writes nothing; a file that cannot be written is reported.
    prompter.answerSaveFile(QString());
    click(u"SpeedButton6"_s);
    // The folder "brak" does not exist, so writing fails and one message is shown.
    prompter.answerSaveFile(env.filePath(u"brak/wyniki.txt"_s));
    prompter.answerMessage(wirs::PromptButton::Ok);
    click(u"SpeedButton6"_s);
    ASSERT_EQ(prompter.messageTexts().size(), 1);
    EXPECT_TRUE(prompter.messageTexts().front().startsWith(u"Nie można zapisać pliku"_s));
    EXPECT_TRUE(prompter.scriptUsed());
}

TEST_F(ClassificationWindowTest, InsertingBeforeTheSelectedTournament)
{
    const QString ddf = standardSeries();
    ClassificationWindow &w = open();
    openSeries(ddf);
    // With the second tournament selected, the new one goes before it, into position 2.
    selectTournament(1);
    prompter.answerOpenFile(result(u"t3"_s, "\x8crodek\r\n00003,4\r\n00002,1\r\n"));
    click(u"SpeedButton2"_s);
    EXPECT_EQ(tournamentRows(), (QStringList{u"1 T1"_s, u"2 Środek"_s, u"3 T2"_s}));
    EXPECT_EQ(tournamentList()->currentRow(), 1) << "the new tournament is selected";
    EXPECT_EQ(classificationView()->model()->columnCount(), Classification::FixedColumns + 3);
    // 00003 (7 in T2) gains 4 and passes 00002 (7 in T1), who gains 1; T2's points move right.
    EXPECT_EQ(column(Classification::ID), (QStringList{u"90001"_s, u"00001"_s, u"00003"_s, u"00002"_s}));
    EXPECT_EQ(column(Classification::Suma), (QStringList{u"20"_s, u"15"_s, u"11"_s, u"8"_s}));
    // Columns are now T1, the new tournament and T2, so 00002, for example, reads 7, 1 and empty.
    EXPECT_EQ(column(Classification::FixedColumns), (QStringList{u"12"_s, u"10"_s, u""_s, u"7"_s}));
    EXPECT_EQ(column(Classification::FixedColumns + 1), (QStringList{u""_s, u""_s, u"4"_s, u"1"_s}));
    EXPECT_EQ(column(Classification::FixedColumns + 2), (QStringList{u"8"_s, u"5"_s, u"7"_s, u""_s}));
    // Closing writes the definition, now counting three tournaments.
    w.close();
    EXPECT_TRUE(wirs::cp1250::toUnicode(env.readFile(ddf)).contains(u"IleT=3\r\nNazwa1=T1"_s));
    EXPECT_TRUE(prompter.scriptUsed());
}

TEST_F(ClassificationWindowTest, CommandLineOpensTheSeriesOnceTheWindowIsOnScreen)
{
    const QString ddf = standardSeries();
    window = std::make_unique<ClassificationWindow>();
    // The first argument is the program's name and the second the series path.
    window->openFromCommandLine({u"Cyklar"_s, ddf});
    EXPECT_FALSE(window->series().isOpen()) << "not before the window shows";
    window->show();
    // The open waits for the event loop after show(), so events are processed before checking.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->series().isOpen());
    EXPECT_EQ(window->windowTitle(), ddf);
    EXPECT_EQ(tournamentRows(), (QStringList{u"1 T1"_s, u"2 T2"_s}));

    // A name that is not there is a new series, its file written at once with the ".ddf" added.
    window->openFromCommandLine({u"Cyklar"_s, env.filePath(u"nowa"_s)});
    QCoreApplication::processEvents();
    EXPECT_EQ(window->series().definition().path, env.filePath(u"nowa.ddf"_s));
    EXPECT_TRUE(env.readFile(env.filePath(u"nowa.ddf"_s)).contains("IleT=0\r\n"));

    // Without an argument nothing is opened.
    window->openFromCommandLine({u"Cyklar"_s});
    QCoreApplication::processEvents();
    EXPECT_EQ(window->series().definition().path, env.filePath(u"nowa.ddf"_s));
    EXPECT_TRUE(prompter.prompts().isEmpty());
}

TEST_F(ClassificationWindowTest, ToolButtonsShowAnIconWithTheirHint)
{
    open();
    const std::pair<QString, QString> buttons[] = {
        {u"SpeedButton3"_s, u"Dodaj na końcu"_s}, {u"SpeedButton2"_s, u"Dodaj przed tym"_s},
        {u"SpeedButton1"_s, u"Usuń"_s},           {u"SpeedButton4"_s, u"Regulamin"_s},
        {u"SpeedButton5"_s, u"Drukuj"_s},         {u"SpeedButton6"_s, u"Zapisz w pliku tekstowym"_s},
        {u"SpeedButton7"_s, u"Koniec"_s},
    };
    for (const auto &[name, hint] : buttons) {
        const auto *button = wirs::test::child<QToolButton>(window.get(), name);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->icon().isNull()) << name.toStdString();
        EXPECT_TRUE(button->text().isEmpty()) << name.toStdString();
        EXPECT_EQ(button->toolTip(), hint);
    }

    // The rules dialog has its own SpeedButton1 to SpeedButton4 with other hints; they are checked
    // while it is open.
    prompter.answerDialog([](QDialog &d) {
        const std::pair<QString, QString> dialogButtons[] = {
            {u"SpeedButton1"_s, u"Dodaj"_s},
            {u"SpeedButton2"_s, u"Usuń"_s},
            {u"SpeedButton3"_s, u"Oznaczony do góry"_s},
            {u"SpeedButton4"_s, u"Oznaczony w dół"_s},
        };
        for (const auto &[name, hint] : dialogButtons) {
            const auto *button = wirs::test::child<QToolButton>(&d, name);
            ASSERT_NE(button, nullptr);
            EXPECT_FALSE(button->icon().isNull()) << name.toStdString();
            EXPECT_TRUE(button->text().isEmpty()) << name.toStdString();
            EXPECT_EQ(button->toolTip(), hint);
        }
        // Rejected, so the rules stay as they were.
        d.reject();
    });
    trigger(u"Regulamin1"_s);
    EXPECT_TRUE(prompter.scriptUsed());
}

TEST_F(ClassificationWindowTest, NewSeriesOpensAnExistingFileWithoutAskingToReplaceIt)
{
    const QString ddf = standardSeries();
    open();
    // Choosing an existing file for a new series opens it. The save dialog is told to accept an
    // existing file without a replace question, and the file's content stays as it was.
    prompter.answerSaveFile(ddf);
    trigger(u"Nowy1"_s);
    ASSERT_EQ(prompter.prompts().size(), 1);
    EXPECT_EQ(prompter.prompts().front().kind, ScriptedPrompter::Kind::SaveFile);
    EXPECT_EQ(prompter.prompts().front().existingFile, wirs::ExistingFile::Accept);
    EXPECT_EQ(window->windowTitle(), ddf);
    EXPECT_EQ(tournamentRows(), (QStringList{u"1 T1"_s, u"2 T2"_s}));
    EXPECT_EQ(column(Classification::Suma), (QStringList{u"20"_s, u"15"_s, u"7"_s, u"7"_s}));
    EXPECT_TRUE(env.readFile(ddf).startsWith("[Turnieje]\r\nIleT=2\r\n")) << "the file was not replaced";
}

// The open command takes the file that was chosen; it adds the default extension only to a name
// that is not there without it, and never creates a series.
TEST_F(ClassificationWindowTest, OpeningTakesTheChosenFileAndNeverCreatesOne)
{
    const QString t1 = result(u"t1"_s, "Pierwszy\r\n00001,10\r\n");
    const QString withoutExtension = definition(u"seria"_s, {t1});
    const QString withExtension = definition(u"druga.ddf"_s, {t1});
    struct Case {
        QString chosen;
        QString opened; // empty: nothing is opened and the open series stays
    };
    // "brak" and "brak.ddf" do not exist, so they open nothing. "seria" exists without an
    // extension and opens as it is. "druga" does not exist, but "druga.ddf" does and opens.
    const Case cases[] = {
        {env.filePath(u"brak"_s), {}},
        {withoutExtension, withoutExtension},
        {env.filePath(u"brak.ddf"_s), {}},
        {env.filePath(u"druga"_s), withExtension},
    };
    ClassificationWindow &w = open();
    QString current;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        openSeries(c.chosen);
        if (!c.opened.isEmpty())
            current = c.opened;
        EXPECT_EQ(w.series().definition().path, current);
        EXPECT_EQ(w.windowTitle(), current.isEmpty() ? u"Długofalówka"_s : current);
        // While nothing has been opened, the caption keeps the program title and the list its
        // blank row.
        EXPECT_EQ(tournamentRows(), QStringList{current.isEmpty() ? u" "_s : u"1 T1"_s});
    }
    EXPECT_FALSE(QFileInfo::exists(withoutExtension + u".ddf"_s));
    EXPECT_FALSE(QFileInfo::exists(env.filePath(u"brak.ddf"_s)));
    EXPECT_FALSE(QFileInfo::exists(env.filePath(u"brak"_s)));
    EXPECT_TRUE(prompter.scriptUsed());
}

TEST_F(ClassificationWindowTest, EditsAreWrittenWhenTheWindowCloses)
{
    const QString ddf = standardSeries();
    ClassificationWindow &w = open();
    openSeries(ddf);
    const QByteArray afterOpen = env.readFile(ddf);

    // The description dialog for the second tournament shows its tie-break position, 0, and
    // renames it.
    prompter.answerDialog([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Opis imprezy"_s);
        EXPECT_EQ(d.findChild<QLabel *>(u"Label2"_s)->text(), u"Kolejność do dzielenia lokat: 0"_s);
        d.findChild<QLineEdit *>(u"Edit1"_s)->setText(u"Memoriał"_s);
        d.findChild<QPushButton *>(u"BitBtn1"_s)->click();
    });
    selectTournament(1);
    trigger(u"Zmienopis1"_s);
    EXPECT_EQ(tournamentRows(), (QStringList{u"1 T1"_s, u"2 Memoriał"_s}));

    // Moves an available tournament into the tie-break order, changes two radio choices and sets
    // Edit1 to " 2 ", which the file shows trimmed as Lepsze=2.
    prompter.answerDialog([](QDialog &d) {
        auto *available = d.findChild<QListWidget *>(u"ListBox2"_s);
        available->setCurrentRow(1);
        d.findChild<QToolButton *>(u"SpeedButton1"_s)->click();
        d.findChild<QRadioButton *>(u"RadioButton4"_s)->setChecked(true);
        d.findChild<QRadioButton *>(u"RadioButton2"_s)->setChecked(true);
        d.findChild<QLineEdit *>(u"Edit1"_s)->setText(u" 2 "_s);
        d.findChild<QPushButton *>(u"BitBtn1"_s)->click();
    });
    trigger(u"Regulamin1"_s);
    EXPECT_EQ(env.readFile(ddf), afterOpen) << "nothing is written before the window closes";

    w.close();
    // The whole file after close, in Windows-1250 with CRLF. Every rule key is written, including
    // those left at zero.
    const QString expected =
        u"[Turnieje]\r\nIleT=2\r\nNazwa1=T1\r\nPlik1=%1\r\nNazwa2=Memoriał\r\nPlik2=%2\r\n"
        u"[Regulamin]\r\nWaga1=2\r\nParami=TAK\r\nWszystkie=NIE\r\nLepsze=2\r\nMaxy=0\r\n"
        u"Impy=0\r\nIndy=0\r\nTeam=0\r\n"_s.arg(env.filePath(u"t1.pdx"_s), env.filePath(u"t2.pdx"_s));
    EXPECT_EQ(env.readFile(ddf), wirs::cp1250::fromUnicode(expected));
    // Closing leaves no federation alias directory registered.
    EXPECT_FALSE(wirs::aliases::directory(wirs::text(wirs::aliases::Federation)).has_value());
    EXPECT_TRUE(prompter.scriptUsed());
}

TEST_F(ClassificationWindowTest, OpeningAnotherSeriesWritesTheOpenOneFirst)
{
    const QString first = standardSeries();
    const QString second = definition(u"druga.ddf"_s, {result(u"t3"_s, "C\r\n00003,4\r\n")});
    ClassificationWindow &w = open();
    openSeries(first);
    selectTournament(0);
    // The first series loses its first tournament before the second is opened.
    click(u"SpeedButton1"_s);
    ASSERT_EQ(w.series().entries().size(), 1);

    openSeries(second);
    EXPECT_EQ(w.windowTitle(), second);
    // The second series' only tournament is named T1 by the definition helper.
    EXPECT_EQ(tournamentRows(), QStringList{u"1 T1"_s});
    EXPECT_EQ(column(Classification::ID), QStringList{u"00003"_s});
    EXPECT_TRUE(env.readFile(first).startsWith("[Turnieje]\r\nIleT=1\r\nNazwa1=T2\r\n"))
        << "the removal made in the first series was kept";

    // A new series that does not exist yet is created at once.
    const QString fresh = env.filePath(u"nowa"_s);
    prompter.answerSaveFile(fresh);
    trigger(u"Nowy1"_s);
    EXPECT_EQ(w.windowTitle(), fresh + u".ddf"_s);
    EXPECT_TRUE(env.readFile(fresh + u".ddf"_s).startsWith("[Turnieje]\r\nIleT=0\r\n[Regulamin]\r\n"));
    EXPECT_TRUE(w.series().entries().isEmpty());
}

TEST_F(ClassificationWindowTest, FailuresToReadOrWriteADefinitionAreReported)
{
    ClassificationWindow &w = open();
    // A folder with a definition's name cannot be read: one message, and no series is open.
    const QString folder = env.makeDir(u"katalog.ddf"_s);
    prompter.answerMessage(wirs::PromptButton::Ok);
    openSeries(folder);
    EXPECT_FALSE(w.series().isOpen());
    EXPECT_EQ(w.windowTitle(), u"Długofalówka"_s);

    // A file stands where the series' folder would have to be.
    env.writeFile(env.filePath(u"plik"_s), "x");
    const QString unwritable = env.filePath(u"plik/seria.ddf"_s);
    prompter.answerMessage(wirs::PromptButton::Ok);
    prompter.answerSaveFile(unwritable);
    trigger(u"Nowy1"_s);
    // The write failure is reported, yet the new series stays open.
    EXPECT_TRUE(w.series().isOpen());

    // Closing does not lose the session: the director stays, then keeps the series elsewhere.
    prompter.answerMessage(wirs::PromptButton::Cancel);
    EXPECT_FALSE(w.close());
    const QString elsewhere = env.filePath(u"inna.ddf"_s);
    prompter.answerMessage(wirs::PromptButton::Yes);
    prompter.answerSaveFile(elsewhere);
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(env.readFile(elsewhere).startsWith("[Turnieje]\r\nIleT=0\r\n"));

    const QStringList messages = prompter.messageTexts();
    // Four messages: the read failure, the write failure on creation, and one for each attempt to
    // close, all three write messages naming the path. The first close question ends with the
    // three choices.
    ASSERT_EQ(messages.size(), 4);
    EXPECT_EQ(messages[0], u"Nie można odczytać pliku %1"_s.arg(folder));
    const QString cannotWrite = u"Nie można zapisać definicji serii w pliku %1: "_s.arg(unwritable);
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(messages[i].startsWith(cannotWrite)) << messages[i].toStdString();
    EXPECT_TRUE(
        messages[2].endsWith(u"Zapisać definicję serii w innym pliku? (Nie – zamknij bez zapisywania, "
                             u"Anuluj – wróć do programu)"_s));
}

TEST_F(ClassificationWindowTest, ADefinitionThatCannotBeWrittenMayBeLeftWhenTheDirectorSaysSo)
{
    ClassificationWindow &w = open();
    env.writeFile(env.filePath(u"plik"_s), "x");
    prompter.answerMessage(wirs::PromptButton::Ok);
    prompter.answerSaveFile(env.filePath(u"plik/seria.ddf"_s));
    trigger(u"Nowy1"_s);
    prompter.answerMessage(wirs::PromptButton::No);
    // No closes without writing the series anywhere.
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(prompter.scriptUsed());
}

TEST_F(ClassificationWindowTest, RulesDialogRefusesAnIncompleteChoiceAndKeepsTheFocus)
{
    const QString ddf =
        definition(u"s.ddf"_s, {result(u"t1"_s, "A\r\n00001,1\r\n"), result(u"t2"_s, "B\r\n00001,1\r\n")},
                   {u"Wszystkie=NIE"_s, u"Lepsze=4"_s});
    ClassificationWindow &w = open();
    openSeries(ddf);
    struct Case {
        const char *radio;
        QStringList fields; // Edit1..Edit5
        bool accepted;
        const char *focus;
    };
    // With RadioButton2, Edit1 must hold a positive count: empty, 0 and -1 are refused with the
    // focus kept there. With RadioButton3, a field that is not a number is refused first (the "x"
    // in Edit3). All zeros are refused with the focus on Edit2, and 2, 0, 0, -1 passes.
    const Case cases[] = {
        {"RadioButton2", {u""_s, u""_s, u""_s, u""_s, u""_s}, false, "Edit1"},
        {"RadioButton2", {u"0"_s, u""_s, u""_s, u""_s, u""_s}, false, "Edit1"},
        {"RadioButton2", {u"-1"_s, u""_s, u""_s, u""_s, u""_s}, false, "Edit1"},
        {"RadioButton3", {u""_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}, false, "Edit2"},
        {"RadioButton3", {u""_s, u"0"_s, u"x"_s, u"0"_s, u"0"_s}, false, "Edit3"},
        {"RadioButton3", {u""_s, u"2"_s, u"0"_s, u"0"_s, u"-1"_s}, true, nullptr},
    };
    for (const Case &c : cases) {
        // The dialog shows the stored rules each time. Refused cases stored nothing, so every case
        // starts from best 4.
        prompter.answerDialog([&](QDialog &d) {
            EXPECT_EQ(d.windowTitle(), u"Regulamin"_s);
            EXPECT_TRUE(d.findChild<QRadioButton *>(u"RadioButton2"_s)->isChecked()) << "best 4 is shown";
            EXPECT_EQ(d.findChild<QLineEdit *>(u"Edit1"_s)->text(), u"4"_s);
            d.findChild<QRadioButton *>(QString::fromLatin1(c.radio))->setChecked(true);
            for (int i = 0; i < 5; ++i)
                d.findChild<QLineEdit *>(u"Edit%1"_s.arg(i + 1))->setText(c.fields[i]);
            d.findChild<QPushButton *>(u"BitBtn1"_s)->click();
            EXPECT_EQ(d.result(), c.accepted ? QDialog::Accepted : QDialog::Rejected);
            if (c.focus) {
                EXPECT_EQ(d.focusWidget(), d.findChild<QLineEdit *>(QString::fromLatin1(c.focus)));
            }
        });
        trigger(u"Regulamin1"_s);
    }
    EXPECT_TRUE(w.series().definition().rules == (cyklar::SeriesRules{false, false, 0, 2, 0, 0, -1}));

    // Zaniechaj changes nothing.
    prompter.answerDialog([](QDialog &d) {
        d.findChild<QRadioButton *>(u"RadioButton1"_s)->setChecked(true);
        d.findChild<QPushButton *>(u"BitBtn2"_s)->click();
    });
    trigger(u"Regulamin1"_s);
    EXPECT_FALSE(w.series().definition().rules.all);
}

TEST_F(ClassificationWindowTest, TieBreakOrderKeepsTwoTournamentsOfOneNameApart)
{
    const QString a = result(u"t1"_s, "Puchar\r\n00001,1\r\n");
    const QString b = result(u"t2"_s, "Puchar\r\n00001,2\r\n");
    const QString ddf = env.filePath(u"s.ddf"_s);
    // Without Nazwa keys both tournaments go by the name "Puchar" from their files. Waga1=1 puts
    // only the first in the tie-break order at the start.
    env.writeFile(ddf, "[Turnieje]\r\nIleT=2\r\nPlik1=" + a.toUtf8() + "\r\nPlik2=" + b.toUtf8() +
                           "\r\n[Regulamin]\r\nWaga1=1\r\n");
    ClassificationWindow &w = open();
    openSeries(ddf);
    prompter.answerDialog([](QDialog &d) {
        auto *order = d.findChild<QListWidget *>(u"ListBox1"_s);
        auto *available = d.findChild<QListWidget *>(u"ListBox2"_s);
        ASSERT_EQ(order->count(), 1);
        ASSERT_EQ(available->count(), 1);
        // The second "Puchar" goes first; the first one leaves the order and comes back after it.
        available->setCurrentRow(0);
        Q_EMIT available->itemDoubleClicked(available->item(0));
        order->setCurrentRow(0);
        d.findChild<QToolButton *>(u"SpeedButton2"_s)->click();
        d.findChild<QToolButton *>(u"SpeedButton3"_s)->click();
        d.findChild<QToolButton *>(u"SpeedButton4"_s)->click();
        available->setCurrentRow(0);
        d.findChild<QToolButton *>(u"SpeedButton1"_s)->click();
        // Nothing selected: nothing moves.
        d.findChild<QToolButton *>(u"SpeedButton1"_s)->click();
        EXPECT_EQ(order->count(), 2);
        d.findChild<QPushButton *>(u"BitBtn1"_s)->click();
    });
    trigger(u"Regulamin1"_s);
    EXPECT_EQ(w.series().entries()[0].tieBreak, 2);
    EXPECT_EQ(w.series().entries()[1].tieBreak, 1);
}

// The arrows order the tie-break tournaments, and the rules, once applied, rank the players
// shown at once: the best two results count and equal players share their place.
TEST_F(ClassificationWindowTest, RulesAppliedFromTheDialogRankTheClassificationShown)
{
    // Points per tournament: 00001 has 5, 1, 4; 00002 has 5, 3, 4; 00003 has 1, 9 and nothing in
    // T3.
    const QString ddf = definition(u"s.ddf"_s, {result(u"t1"_s, "A\r\n00001,5\r\n00002,5\r\n00003,1\r\n"),
                                                result(u"t2"_s, "B\r\n00001,1\r\n00002,3\r\n00003,9\r\n"),
                                                result(u"t3"_s, "C\r\n00001,4\r\n00002,4\r\n")});
    ClassificationWindow &w = open();
    openSeries(ddf);
    prompter.answerDialog([](QDialog &d) {
        auto *order = d.findChild<QListWidget *>(u"ListBox1"_s);
        auto *available = d.findChild<QListWidget *>(u"ListBox2"_s);
        auto *up = d.findChild<QToolButton *>(u"SpeedButton3"_s);
        auto *down = d.findChild<QToolButton *>(u"SpeedButton4"_s);
        EXPECT_FALSE(up->isEnabled() || down->isEnabled()) << "nothing of the order is selected";
        available->setCurrentRow(0); // T1
        d.findChild<QToolButton *>(u"SpeedButton1"_s)->click();
        available->setCurrentRow(1); // T3
        d.findChild<QToolButton *>(u"SpeedButton1"_s)->click();
        order->setCurrentRow(1);
        EXPECT_FALSE(down->isEnabled()) << "the last one cannot go down";
        up->click();
        // T1 and T3 were added in that order, so moving T3 up puts it first.
        EXPECT_EQ(order->item(0)->text(), u"T3"_s);
        EXPECT_EQ(order->currentRow(), 0) << "the moved tournament stays selected";
        EXPECT_FALSE(up->isEnabled());
        EXPECT_TRUE(down->isEnabled());
        d.findChild<QCheckBox *>(u"applyRulesCheck"_s)->setChecked(true);
        d.findChild<QRadioButton *>(u"RadioButton2"_s)->setChecked(true);
        d.findChild<QLineEdit *>(u"Edit1"_s)->setText(u"2"_s);
        d.findChild<QPushButton *>(u"BitBtn1"_s)->click();
    });
    trigger(u"Regulamin1"_s);
    EXPECT_EQ(w.series().entries()[2].tieBreak, 1);
    EXPECT_EQ(w.series().entries()[0].tieBreak, 2);
    EXPECT_TRUE(w.series().definition().rules.applied);
    // 00003 has 9 + 1; 00001 and 00002 have 5 + 4 and the same in T3 and T1.
    EXPECT_EQ(column(Classification::ID).first(), u"00003"_s);
    // Tied players share their places, shown as "2–3" with an en dash in both rows.
    EXPECT_EQ(column(Classification::Lp), (QStringList{u"1"_s, u"2–3"_s, u"2–3"_s}));
    EXPECT_EQ(column(Classification::Suma), (QStringList{u"10"_s, u"9"_s, u"9"_s}));
    EXPECT_TRUE(prompter.scriptUsed());
}

TEST_F(ClassificationWindowTest, DescriptionDialogRefusesAnEmptyName)
{
    const QString ddf = definition(u"s.ddf"_s, {result(u"t1"_s, "A\r\n00001,1\r\n")}, {u"Waga1=1"_s});
    ClassificationWindow &w = open();
    openSeries(ddf);
    prompter.answerDialog([&](QDialog &d) {
        // Label1 shows the result file's path and Label2 the tie-break position 1 that Waga1=1
        // gave.
        EXPECT_EQ(d.findChild<QLabel *>(u"Label1"_s)->text(), env.filePath(u"t1.pdx"_s));
        EXPECT_EQ(d.findChild<QLabel *>(u"Label2"_s)->text(), u"Kolejność do dzielenia lokat: 1"_s);
        auto *edit = d.findChild<QLineEdit *>(u"Edit1"_s);
        EXPECT_EQ(edit->text(), u"T1"_s);
        // Blanks and a tab alone count as empty: OK is refused and the focus stays in the edit.
        edit->setText(u"  \t"_s);
        d.findChild<QPushButton *>(u"BitBtn1"_s)->click();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(d.focusWidget(), edit);
        // Letters the definition file cannot hold are not taken.
        edit->setText(QString());
        edit->insert(u"Ok"_s);
        edit->insert(u"日"_s);
        EXPECT_EQ(edit->text(), u"Ok"_s);
        // Cancelled, so the name stays T1.
        d.findChild<QPushButton *>(u"BitBtn2"_s)->click();
    });
    trigger(u"Zmienopis1"_s);
    EXPECT_EQ(w.series().entries().front().name, u"T1"_s);
}

TEST_F(ClassificationWindowTest, GridsScrollBeyondSixteenRowsAndFivePointsColumns)
{
    QStringList files;
    // Seven tournaments of twenty players each, identifiers 10000 to 10019, none of them in a
    // register.
    for (int t = 0; t < 7; ++t) {
        QByteArray bytes = "T\r\n";
        for (int p = 0; p < 20; ++p)
            bytes += QByteArray::number(10000 + p) + "," + QByteArray::number(p + t + 1) + "\r\n";
        files << result(u"t%1"_s.arg(t), bytes);
    }
    ClassificationWindow &w = open();
    EXPECT_EQ(tournamentList()->viewport()->height() / tournamentList()->rowHeight(0), 5)
        << "an empty list shows five rows";
    prompter.answerMessage(wirs::PromptButton::Ok); // its players are in no register
    openSeries(definition(u"s.ddf"_s, files));
    QCoreApplication::processEvents();

    QTableView *lista = classificationView();
    // The grid is sized for fifteen player rows and five points columns, so twenty players and
    // seven tournaments overflow it both ways.
    EXPECT_EQ(lista->rowAt(lista->viewport()->height() - 1), 14) << "15 player rows under the titles";
    EXPECT_GE(lista->rowViewportPosition(15), lista->viewport()->height());
    EXPECT_EQ(lista->columnAt(lista->viewport()->width() - 1), Classification::FixedColumns + 4);
    EXPECT_GE(lista->columnViewportPosition(Classification::FixedColumns + 5), lista->viewport()->width());
    EXPECT_TRUE(lista->verticalScrollBar()->isVisible());
    EXPECT_TRUE(lista->horizontalScrollBar()->isVisible());
    // The tournament list grows from five rows to seven to fit the series, without a scroll bar.
    EXPECT_EQ(tournamentList()->viewport()->height() / tournamentList()->rowHeight(0), 7);
    EXPECT_FALSE(tournamentList()->verticalScrollBar()->isVisible());

    const QSize windowSize = w.size();
    QStringList many;
    // Twenty tournaments, reusing the seven files in turn.
    for (int t = 0; t < 20; ++t)
        many << files[t % files.size()];
    prompter.answerMessage(wirs::PromptButton::Ok);
    openSeries(definition(u"duza.ddf"_s, many));
    QCoreApplication::processEvents();
    // The list grows only up to sixteen rows and scrolls beyond that, while the window keeps its
    // size.
    EXPECT_EQ(tournamentList()->viewport()->height() / tournamentList()->rowHeight(0), 16);
    EXPECT_TRUE(tournamentList()->verticalScrollBar()->isVisible());
    EXPECT_EQ(w.size(), windowSize) << "the window keeps its size";
}

TEST_F(ClassificationWindowTest, ALargerWindowGivesItsRoomToTheGrids)
{
    QStringList files;
    for (int t = 0; t < 20; ++t) {
        QByteArray bytes = "T\r\n";
        for (int p = 0; p < 30; ++p)
            bytes += QByteArray::number(10000 + p) + "," + QByteArray::number(p + t + 1) + "\r\n";
        files << result(u"t%1"_s.arg(t), bytes);
    }
    ClassificationWindow &w = open();
    // The design's size, unless the controls need more in this font.
    const QSize least = QSize(672, 409).expandedTo(w.minimumSizeHint());
    EXPECT_EQ(w.minimumSize(), least);
    EXPECT_EQ(w.size(), least);
    prompter.answerMessage(wirs::PromptButton::Ok); // its players are in no register
    openSeries(definition(u"s.ddf"_s, files));
    QCoreApplication::processEvents();

    QTableView *lista = classificationView();
    const QList<QAbstractScrollArea *> grids = {tournamentList(), lista};
    QList<QSize> before;
    for (const QAbstractScrollArea *grid : grids)
        before << grid->size();
    // The last row and column visible before resizing, to show that the larger window reveals more
    // of both.
    const int rowsBefore = lista->rowAt(lista->viewport()->height() - 1);
    const int columnsBefore = lista->columnAt(lista->viewport()->width() - 1);

    w.resize(1400, 1000);
    QCoreApplication::processEvents();
    for (qsizetype i = 0; i < grids.size(); ++i) {
        EXPECT_GT(grids[i]->width(), before[i].width()) << grids[i]->objectName().toStdString();
        EXPECT_GT(grids[i]->height(), before[i].height()) << grids[i]->objectName().toStdString();
    }
    EXPECT_GT(lista->rowAt(lista->viewport()->height() - 1), rowsBefore);
    EXPECT_GT(lista->columnAt(lista->viewport()->width() - 1), columnsBefore);
    // Twenty tournaments fit the taller list without scrolling, their buttons under it.
    EXPECT_FALSE(tournamentList()->verticalScrollBar()->isVisible());
    EXPECT_EQ(tournamentList()->viewport()->height() / tournamentList()->rowHeight(0), 20);
    EXPECT_GT(window->findChild<QToolButton *>(u"SpeedButton3"_s)->y(),
              tournamentList()->geometry().bottom());

    // A size below the minimum is refused and the window stays at its least size.
    w.resize(300, 200);
    EXPECT_EQ(w.size(), least);
}

TEST_F(ClassificationWindowTest, AboutBoxAndClosingCommands)
{
    ClassificationWindow &w = open();
    prompter.answerDialog([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), wirs::AboutCaptionCyklar);
        // The A key closes the about box with Accepted.
        QTest::keyClick(&d, Qt::Key_A);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    trigger(u"oprogramie1"_s);
    EXPECT_TRUE(prompter.scriptUsed());

    // SpeedButton7 closes the window, and a fresh window is opened to test the menu's Koniec
    // action.
    click(u"SpeedButton7"_s);
    EXPECT_FALSE(w.isVisible());
    open();
    trigger(u"Koniec1"_s);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ClassificationWindowTest, ARegisterThatCannotBeOpenedIsReportedAndPlayersStayNameless)
{
    // Both register paths name files that do not exist.
    env.writeSettings(u"[Kartoteki]\r\nBazaZOZA=%1\r\nBazaLokalna=%2\r\n"_s.arg(env.filePath(u"nic"_s),
                                                                                env.filePath(u"tez-nic"_s)));
    // Answered before open(), because the window reports the failed registers while open() builds
    // and shows it.
    prompter.answerMessage(wirs::PromptButton::Ok);
    ClassificationWindow &w = open();
    // Both registers are tried, and each that failed is named, in one message.
    EXPECT_EQ(prompter.prompts().size(), 1);
    EXPECT_EQ(prompter.prompts().front().icon, wirs::PromptIcon::Error);
    EXPECT_TRUE(prompter.prompts().front().text.contains(env.filePath(u"nic"_s)));
    EXPECT_TRUE(prompter.prompts().front().text.contains(env.filePath(u"tez-nic"_s)));
    // Once the series is read, one message says why its players have no names.
    prompter.answerMessage(wirs::PromptButton::Ok);
    openSeries(definition(u"s.ddf"_s, {result(u"t1"_s, "A\r\n00001,3\r\n00002,1\r\n")}));
    // Players no register could name keep empty names.
    EXPECT_EQ(column(Classification::Zawodnik), (QStringList{QString(), QString()}));
    EXPECT_TRUE(w.series().isOpen());
    ASSERT_EQ(prompter.messageTexts().size(), 2);
    EXPECT_EQ(prompter.messageTexts()[1],
              u"Baza ZOZA nie jest otwarta: jej zawodnicy są pokazani bez nazwisk."_s);
}

TEST_F(ClassificationWindowTest, TheFileTypeChosenDecidesTheExportAndTheExtensionAdded)
{
    const QString ddf = standardSeries();
    ClassificationWindow &w = open();
    openSeries(ddf);
    const QString text = u"Plik tekstowy (*.txt)"_s;
    const QString webPage = u"Strona WWW (*.html)"_s;
    const QByteArray textBytes = cyklar::classificationTextBytes(
        w.series().classification(), cyklar::totalsDescription(w.series().definition()));
    const QByteArray page =
        cyklar::classificationHtml(w.series().classification(), u"seria"_s, w.series().entries(),
                                   cyklar::totalsDescription(w.series().definition()));
    ASSERT_TRUE(page.contains("<td>T2</td>")) << "the page lists the tournaments";

    struct Case {
        QString typed;
        QString filter; // empty: the one the dialog opens on
        QString written;
        bool isPage;
    };
    // The chosen filter decides both the format and the extension. The extension is added unless
    // the name already ends in it, in any letter case ("d.HTML" stays as it is). Any other
    // extension does not count, so "e.txt" becomes "e.txt.html" and "g.2024" becomes
    // "g.2024.html".
    const QList<Case> cases{
        {u"a"_s, QString(), u"a.txt"_s, false},         {u"b"_s, text, u"b.txt"_s, false},
        {u"c"_s, webPage, u"c.html"_s, true},           {u"d.HTML"_s, webPage, u"d.HTML"_s, true},
        {u"e.txt"_s, webPage, u"e.txt.html"_s, true},   {u"f.html"_s, text, u"f.html.txt"_s, false},
        {u"g.2024"_s, webPage, u"g.2024.html"_s, true},
    };
    for (const Case &k : cases) {
        prompter.answerSaveFile(env.filePath(k.typed), k.filter);
        click(u"SpeedButton6"_s);
        EXPECT_EQ(env.readFile(env.filePath(k.written)), k.isPage ? page : textBytes)
            << k.typed.toStdString();
        // Where an extension was added, no file of the typed name is left behind.
        if (k.written != k.typed) {
            EXPECT_FALSE(QFileInfo::exists(env.filePath(k.typed))) << k.typed.toStdString();
        }
    }
    // None of these names existed, so no replace question was asked.
    EXPECT_TRUE(prompter.messageTexts().isEmpty());
    EXPECT_TRUE(prompter.scriptUsed());
}

TEST_F(ClassificationWindowTest, TheExportDialogOffersANameBesideTheSeries)
{
    const QString folder = env.makeDir(u"GP"_s);
    const QString ddf = definition(u"GP/GP2024.ddf"_s, {result(u"t1"_s, "Pierwszy\r\n00001,10\r\n")});
    open();
    openSeries(ddf);
    prompter.answerSaveFile(QString());
    click(u"SpeedButton6"_s);
    ASSERT_FALSE(prompter.prompts().isEmpty());
    const ScriptedPrompter::Prompt &dialog = prompter.prompts().back();
    ASSERT_EQ(dialog.kind, ScriptedPrompter::Kind::SaveFile);
    EXPECT_EQ(dialog.caption, u"Zapisz w pliku tekstowym"_s);
    // The suggested name is the series' base name with ".txt", in the series' folder.
    EXPECT_EQ(QFileInfo(dialog.directory).absoluteFilePath(), QDir(folder).filePath(u"GP2024.txt"_s));
    EXPECT_EQ(dialog.filter, u"Plik tekstowy (*.txt);;Strona WWW (*.html)"_s);
    EXPECT_EQ(dialog.existingFile, wirs::ExistingFile::AskToReplace);
}

TEST_F(ClassificationWindowTest, AFileNamedOnlyByTheExtensionAddedIsReplacedWhenTheDirectorSaysSo)
{
    const QString ddf = standardSeries();
    ClassificationWindow &w = open();
    openSeries(ddf);
    const QString existing = env.filePath(u"wyniki.html"_s);
    env.writeFile(existing, "stary");

    // "wyniki" becomes "wyniki.html", which exists. The dialog only saw "wyniki", so the window
    // asks itself, and No leaves the old file.
    prompter.answerSaveFile(env.filePath(u"wyniki"_s), u"Strona WWW (*.html)"_s);
    prompter.answerMessage(wirs::PromptButton::No);
    click(u"SpeedButton6"_s);
    EXPECT_EQ(env.readFile(existing), QByteArray("stary"));
    // Three prompts so far: the open dialog, the save dialog and the question.
    ASSERT_EQ(prompter.prompts().size(), 3);
    EXPECT_EQ(prompter.prompts().back().icon, wirs::PromptIcon::Question);
    EXPECT_TRUE(prompter.prompts().back().text.contains(QDir::toNativeSeparators(existing)))
        << prompter.prompts().back().text.toStdString();

    prompter.answerSaveFile(env.filePath(u"wyniki"_s), u"Strona WWW (*.html)"_s);
    prompter.answerMessage(wirs::PromptButton::Yes);
    click(u"SpeedButton6"_s);
    EXPECT_EQ(env.readFile(existing),
              cyklar::classificationHtml(w.series().classification(), u"seria"_s, w.series().entries(),
                                         cyklar::totalsDescription(w.series().definition())));
    // The name typed is the file: the dialog itself asked about it.
    prompter.answerSaveFile(existing, u"Strona WWW (*.html)"_s);
    click(u"SpeedButton6"_s);
    // Still two messages, the questions asked before, since the window asks nothing more here.
    EXPECT_EQ(prompter.messageTexts().size(), 2);
    EXPECT_TRUE(prompter.scriptUsed());
}

// A series opened while some result files are away keeps their tournaments: listed, greyed, their
// files named, and said once.
TEST_F(ClassificationWindowTest, TournamentsWhoseFilesAreAwayStayListedAndAreNamedOnce)
{
    // The second tournament's file is a relative path that does not exist.
    const QString ddf =
        definition(u"seria.ddf"_s, {result(u"t1"_s, "Pierwszy\r\n00001,10\r\n"), u"usb\\t2.pdx"_s});
    ClassificationWindow &w = open();
    prompter.answerMessage(wirs::PromptButton::Ok);
    openSeries(ddf);
    ASSERT_EQ(prompter.messageTexts().size(), 1);
    // The single message ends with the missing file's path on a line of its own.
    EXPECT_TRUE(prompter.messageTexts()[0].endsWith(u"\nusb\\t2.pdx"_s))
        << prompter.messageTexts()[0].toStdString();
    EXPECT_EQ(tournamentRows(), (QStringList{u"1 T1"_s, u"2 T2"_s}));
    const QTableWidgetItem *away = tournamentList()->item(1, 1);
    ASSERT_NE(away, nullptr);
    EXPECT_EQ(away->toolTip(), u"Brak pliku wyników: usb\\t2.pdx"_s);
    // The away tournament's name is drawn in a different colour from a present one.
    EXPECT_NE(away->foreground().color(), tournamentList()->item(0, 1)->foreground().color());
    EXPECT_EQ(w.series().entries().size(), 2);
    // The definition keeps the missing file's path as it was written.
    EXPECT_TRUE(env.readFile(ddf).contains("Plik2=usb\\t2.pdx\r\n"));
}

// The file dialogs open where the series is: its result files are usually beside it.
TEST_F(ClassificationWindowTest, FileDialogsOpenInTheSeriesFolder)
{
    env.makeDir(u"sezon"_s);
    const QString ddf = definition(u"sezon/seria.ddf"_s, {result(u"t1"_s, "A\r\n00001,1\r\n")});
    open();
    openSeries(ddf);
    // Forgets the prompts from opening, so only the two dialogs below are counted.
    prompter.clear();
    prompter.answerOpenFile(QString());
    // Both the add dialog and the open dialog must start in the series' folder. The empty answers
    // cancel them.
    click(u"SpeedButton3"_s);
    prompter.answerOpenFile(QString());
    trigger(u"Otwrz1"_s);
    ASSERT_EQ(prompter.prompts().size(), 2);
    for (const auto &prompt : prompter.prompts())
        EXPECT_EQ(prompt.directory, env.filePath(u"sezon"_s)) << prompt.caption.toStdString();
}

// A file that gives no tournament says why, and what a file holds beyond what counts (points that
// are no whole number, identifiers no register knows) is listed in one notice.
TEST_F(ClassificationWindowTest, ResultFilesThatGiveNothingOrHoldOddLinesAreNamed)
{
    const QString ddf = standardSeries();
    ClassificationWindow &w = open();
    openSeries(ddf);
    const struct {
        QString file;
        QString message;
    } refused[] = {
        {result(u"pusty"_s, ""), u"Plik %1 nie jest plikiem wyników turnieju"_s},
        {result(u"binarny"_s, QByteArray("\x01\x00\x02\x00", 4)),
         u"Plik %1 nie jest plikiem wyników turnieju"_s},
        {env.filePath(u"brak.pdx"_s), u"Nie można odczytać pliku wyników %1"_s},
    };
    // An empty file, a binary one and a missing one are each refused with one message, and the
    // series keeps its two tournaments.
    for (const auto &c : refused) {
        SCOPED_TRACE(c.file.toStdString());
        prompter.clear();
        prompter.answerOpenFile(c.file);
        prompter.answerMessage(wirs::PromptButton::Ok);
        click(u"SpeedButton3"_s);
        ASSERT_EQ(prompter.messageTexts().size(), 1);
        // The file is named with native separators.
        EXPECT_TRUE(prompter.messageTexts()[0].startsWith(c.message.arg(QDir::toNativeSeparators(c.file))))
            << prompter.messageTexts()[0].toStdString();
        EXPECT_EQ(w.series().entries().size(), 2);
    }

    prompter.clear();
    // The lines hold three fields, points that are not a number, an unknown identifier and a
    // signed number. The tournament is still added.
    prompter.answerOpenFile(
        result(u"dziwny"_s, "Dziwny\r\n00001,1,5\r\n00002,abc\r\n77777,3\r\n00003,+4\r\n"));
    prompter.answerMessage(wirs::PromptButton::Ok);
    click(u"SpeedButton3"_s);
    EXPECT_EQ(w.series().entries().size(), 3);
    ASSERT_EQ(prompter.messageTexts().size(), 1);
    const QString notice = prompter.messageTexts()[0];
    EXPECT_TRUE(notice.contains(u"dziwny.pdx: 00002 – punkty „abc” nie są liczbą całkowitą"_s))
        << notice.toStdString();
    EXPECT_TRUE(notice.endsWith(u"\nIdentyfikatorów nie ma w bazach zawodników: 77777"_s))
        << notice.toStdString();
}

} // namespace
