/*
 * Tests start list printing: straight to PDF, through the print dialog and through the preview. A
 * PDF's text is read back with pdftotext, and its form feeds give the page count. The expected
 * count comes from laying the same grid out on a recording canvas measured from a PDF printer, so
 * the file's pages are checked against the layout. The fixture opens a federation register with
 * one player, and that player fills the first row of every generated pairs list. A parameterised
 * suite prints with settings values out of the dialog's range and checks they cost no extra pages.
 */
#include "StartListPrinting.h"

#include "GridPrinter.h"
#include "PainterCanvas.h"
#include "ProcessFormats.h"
#include "RecordingCanvas.h"
#include "RegisterTable.h"
#include "RegisterTestSupport.h"
#include "ScriptedPrompter.h"
#include "SharedSettings.h"
#include "StartListPrint.h"
#include "TestEnvironment.h"
#include "TestPrinting.h"

#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace startel;
using wirs::RegisterTable;

namespace {

// A fixed day is passed as today, so the printed date is known: 2024-03-09 in the program's
// year-month-day format.
const QDate Today(2024, 3, 9);

// The text of a PDF file as poppler reads it; pages end with a form feed.
QString pdfText(const QString &path)
{
    QProcess process;
    // -layout keeps the columns on one line each, and "-" sends the text to standard output.
    process.start(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, u"-layout"_s, path, u"-"_s});
    // The run may take up to 60 seconds. On a timeout or a nonzero exit code the test fails
    // without stopping, and an empty text is returned, so every later contains check also fails
    // and the page count is zero.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << path.toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pageCount(const QString &text)
{
    // An empty text from a failed pdftotext run counts as zero pages.
    return int(text.count(u'\f'));
}

class StartListPdfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString dir = env.makeDir(u"zoza"_s);
        RegisterTable::create(dir);
        // The register is created empty, then opened so the record below can be added to it.
        federation.open(dir);
        wirs::test::addRecord(
            federation, {u"01234"_s, u"Łucja"_s, u"Żółkiewska"_s, u"4"_s, u"DS"_s, {}, {}, u"T"_s, u"T"_s});
        settings.header = u"NRSTR&&&&DATA"_s;
    }

    // A pairs tournament of `pairs` pairs; pair 1 opens with the federation's player.
    StartList pairsList(int pairs) const
    {
        StartList list;
        list.tournamentPath = env.filePath(u"TURNIEJ.LU2"_s);
        list.kind = TournamentKind::Pairs;
        list.rowsPerEntry = 2;
        // Each pair gets two rows: a first one carrying the start number and a partner row with an
        // empty one. IDs are 9 or 8 followed by the pair number padded with zeros to four digits,
        // so pair 7 gives 90007 and 80007.
        for (int p = 1; p <= pairs; ++p) {
            list.entries << QString::number(p);
            list.rows << PlayerRow{QString::number(p),
                                   u"Jan"_s,
                                   u"Gracz%1"_s.arg(p),
                                   u"1"_s,
                                   u"MA"_s,
                                   {},
                                   u"Klubowicze"_s,
                                   u"9%1"_s.arg(p, 4, 10, QChar(u'0'))};
            list.rows << PlayerRow{
                QString(), u"Anna"_s, u"Partnerka%1"_s.arg(p), u"1"_s,
                u"MA"_s,   {},        u"Klubowicze"_s,         u"8%1"_s.arg(p, 4, 10, QChar(u'0'))};
        }
        // The first row is replaced by the register's player, so that player's register data can
        // be printed.
        list.rows[0] =
            PlayerRow{u"1"_s, u"Łucja"_s, u"Żółkiewska"_s, u"4"_s, u"DS"_s, {}, u"Klubowicze"_s, u"01234"_s};
        return list;
    }

    // The pages that the grid printer lays the list out on for a printer like the PDF one.
    int expectedPages(const StartList &list, bool printClub)
    {
        const QString probePath = env.filePath(u"probe.pdf"_s);
        QPrinter probe(QPrinter::HighResolution);
        // The probe uses PDF output at high resolution, like the real PDF print, so its page area
        // and resolution match.
        probe.setOutputFormat(QPrinter::PdfFormat);
        probe.setOutputFileName(probePath);
        // The orientation is chosen from the settings and the document exactly as for the real
        // print.
        wirs::orientPrinter(probe, settings, startListDocument(list, federation, printClub));
        wirs::test::RecordingCanvas recorder;
        {
            wirs::PainterCanvas canvas(probe);
            EXPECT_TRUE(canvas.isActive());
            // The page is set up before measuring, so the sample text height is taken with the
            // page settings the grid printer applies.
            wirs::GridPrinter(canvas, settings, Today).setUpPage();
            recorder.height = canvas.textHeight(text(wirs::LineHeightSample));
            recorder.area = canvas.printableArea();
            recorder.dpiX = canvas.dotsPerInchX();
            recorder.dpiY = canvas.dotsPerInchY();
        }
        // The same layout is run on the recorder with the same settings and date; the page number
        // it ends on is the page count.
        wirs::GridPrinter printer(recorder, settings, Today);
        printer.setUpPage();
        printer.printGrid(startListJustifications(printClub), startListPrintGrid(list, federation));
        return recorder.pageNumber();
    }

    static QString text(const char16_t *literal) { return QString::fromUtf16(literal); }

    // Dates print in the program's format, year-month-day.
    wirs::ScopedProcessFormats formats{wirs::Program::Startel};
    wirs::test::TestEnvironment env;
    RegisterTable federation;
    wirs::PrintSettings settings;
};

// Eighty pairs give 160 rows, enough for at least two pages. The test checks the page count, the
// Polish letters, the column captions and the page numbers "Strona n" on every page.
TEST_F(StartListPdfTest, PrintsEveryPageWithItsHeaderAndPolishNames)
{
    const StartList list = pairsList(80);
    const QString pdf = env.filePath(u"lista.pdf"_s);
    ASSERT_EQ(printStartListToPdf(pdf, list, federation, settings, true, Today), wirs::PrintOutcome::Printed);

    const QString text = pdfText(pdf);
    const int pages = expectedPages(list, true);
    EXPECT_GE(pages, 2);
    EXPECT_EQ(pageCount(text), pages);
    EXPECT_TRUE(text.contains(u"Łucja"_s));
    EXPECT_TRUE(text.contains(u"Żółkiewska"_s));
    EXPECT_TRUE(text.contains(u"Zniżka"_s));
    EXPECT_TRUE(text.contains(u"Składka"_s));
    EXPECT_TRUE(text.contains(u"Klubowicze"_s));
    EXPECT_TRUE(text.contains(u"Gracz80"_s));
    EXPECT_TRUE(text.contains(u"2024-03-09"_s));
    for (int page = 1; page <= pages; ++page)
        EXPECT_TRUE(text.contains(u"Strona %1"_s.arg(page))) << page;
}

TEST_F(StartListPdfTest, WithoutTheClubOptionTheClubIsNotPrinted)
{
    const QString pdf = env.filePath(u"bez.pdf"_s);
    ASSERT_EQ(printStartListToPdf(pdf, pairsList(3), federation, settings, false, Today),
              wirs::PrintOutcome::Printed);
    const QString text = pdfText(pdf);
    // With the club option off, the club text does not appear, and three pairs fit on one page.
    EXPECT_FALSE(text.contains(u"Klubowicze"_s));
    EXPECT_TRUE(text.contains(u"Żółkiewska"_s));
    EXPECT_EQ(pageCount(text), 1);
}

TEST_F(StartListPdfTest, LandscapePagesHoldFewerLines)
{
    const StartList list = pairsList(80);
    // The portrait count is taken before the orientation changes; the landscape count is computed
    // after, from the changed settings.
    const int portrait = expectedPages(list, true);
    settings.orientation = wirs::PrintSettings::Landscape;
    const QString pdf = env.filePath(u"poziomo.pdf"_s);
    ASSERT_EQ(printStartListToPdf(pdf, list, federation, settings, true, Today), wirs::PrintOutcome::Printed);
    const int pages = pageCount(pdfText(pdf));
    EXPECT_EQ(pages, expectedPages(list, true));
    EXPECT_GT(pages, portrait);
}

TEST_F(StartListPdfTest, AnUnwritableFileIsReported)
{
    // The folders in this path do not exist, so the PDF cannot be created.
    EXPECT_EQ(printStartListToPdf(env.filePath(u"nie/ma/takiego/lista.pdf"_s), pairsList(1), federation,
                                  settings, true, Today),
              wirs::PrintOutcome::Failed);
}

TEST_F(StartListPdfTest, PrintCommandGoesThroughThePrintDialog)
{
    wirs::test::ScriptedPrompter prompter;
    const QString pdf = env.filePath(u"z_okna.pdf"_s);
    // The scripted answer turns the dialog's printer into a PDF printer writing to the test's
    // file, then accepts.
    prompter.answerDialog(std::function<int(QDialog &)>([&](QDialog &dialog) {
        auto *printer = static_cast<QPrintDialog &>(dialog).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    }));
    EXPECT_EQ(printStartList(nullptr, wirs::PrintRoute::Dialog, pairsList(2), federation, settings, true),
              wirs::PrintOutcome::Printed);
    ASSERT_EQ(prompter.prompts().size(), 1);
    // The prompter records a shown print dialog under the text "PrintDialog".
    EXPECT_EQ(prompter.prompts()[0].text, u"PrintDialog"_s);
    EXPECT_TRUE(pdfText(pdf).contains(u"Żółkiewska"_s));
}

// The file the print dialog offers is named after the tournament and lies beside it (on a system
// without printers, where the dialog can only write a file, as on the build machines).
TEST_F(StartListPdfTest, ThePrintDialogOffersAFileBesideTheTournament)
{
    // With printers installed, the dialog offers a printer instead of a file, so there is no file
    // name to check.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "printers are installed: the dialog offers the printer first";
    wirs::test::ScriptedPrompter prompter;
    const StartList list = pairsList(2);
    QString offered;
    prompter.answerDialog(std::function<int(QDialog &)>([&](QDialog &dialog) {
        offered = static_cast<QPrintDialog &>(dialog).printer()->outputFileName();
        return int(QDialog::Rejected);
    }));
    EXPECT_EQ(printStartList(nullptr, wirs::PrintRoute::Dialog, list, federation, settings, true),
              wirs::PrintOutcome::Cancelled);
    const QFileInfo tournament(list.tournamentPath);
    // For TURNIEJ.LU2 the offered file is TURNIEJ.pdf in the same folder.
    EXPECT_EQ(offered, tournament.dir().filePath(tournament.completeBaseName() + u".pdf"_s));
}

TEST_F(StartListPdfTest, CancelledPrintDialogPrintsNothing)
{
    wirs::test::ScriptedPrompter prompter;
    const QString pdf = env.filePath(u"nic.pdf"_s);
    prompter.answerDialog(std::function<int(QDialog &)>([&](QDialog &dialog) {
        static_cast<QPrintDialog &>(dialog).printer()->setOutputFileName(pdf);
        return int(QDialog::Rejected);
    }));
    EXPECT_EQ(printStartList(nullptr, wirs::PrintRoute::Dialog, pairsList(2), federation, settings, true),
              wirs::PrintOutcome::Cancelled);
    // A file name was set, yet rejecting the dialog must leave no file behind.
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(StartListPdfTest, NoTournamentNoDialog)
{
    wirs::test::ScriptedPrompter prompter; // fails the test on any prompt
    // A default start list has no tournament, so neither route shows a dialog; both return
    // Cancelled.
    EXPECT_EQ(printStartList(nullptr, wirs::PrintRoute::Dialog, StartList(), federation, settings, true),
              wirs::PrintOutcome::Cancelled);
    EXPECT_EQ(printStartList(nullptr, wirs::PrintRoute::Preview, StartList(), federation, settings, true),
              wirs::PrintOutcome::Cancelled);
    EXPECT_TRUE(prompter.prompts().isEmpty());
}

TEST_F(StartListPdfTest, PreviewShowsTheSamePages)
{
    const StartList list = pairsList(80);
    const int pages = expectedPages(list, true);
    wirs::test::ScriptedPrompter prompter;
    // Starts at -1, so the comparison fails if the preview is never shown.
    int shown = -1;
    prompter.answerDialog([&](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), u"PrintPreviewDialog"_s);
        auto *preview = dialog.findChild<QPrintPreviewWidget *>();
        ASSERT_NE(preview, nullptr);
        // The preview is laid out again before its pages are counted.
        preview->updatePreview();
        shown = preview->pageCount();
    });
    printStartList(nullptr, wirs::PrintRoute::Preview, list, federation, settings, true);
    EXPECT_TRUE(prompter.scriptUsed());
    EXPECT_EQ(shown, pages);
}

TEST_F(StartListPdfTest, ATeamWithoutNamedPlayersPrintsOnlyItsTeamLine)
{
    StartList list;
    list.tournamentPath = env.filePath(u"DRUZYNY.LU3"_s);
    list.kind = TournamentKind::Teams;
    // Two rows per team: team 4 holds the first two players and team 9 the last two. Team 9's only
    // filled row has a blank first name.
    list.rowsPerEntry = 2;
    list.entries = {u"4"_s, u"9"_s};
    list.teamNames = {u"Orły"_s, u"Bez składu"_s};
    list.teamPlayers = {
        PlayerRow{QString(), u"Łucja"_s, u"Żółkiewska"_s, u"4"_s, u"DS"_s, {}, {}, u"01234"_s}, PlayerRow{},
        PlayerRow{QString(), u" "_s, u"Nikt"_s, {}, {}, {}, {}, u"90002"_s}, PlayerRow{}};
    wirs::test::RecordingCanvas canvas;
    wirs::GridPrinter printer(canvas, settings, Today);
    const wirs::PageSetup setup = printer.setUpPage();
    printer.printGrid(startListJustifications(true), startListPrintGrid(list, federation));

    // The player with the blank first name is not printed.
    EXPECT_EQ(canvas.find(u"Nikt"_s), nullptr);
    const auto *team = canvas.find(u"Bez składu"_s);
    const auto *lastPlayer = canvas.find(u"Żółkiewska"_s);
    ASSERT_TRUE(team && lastPlayer);
    // An empty line, then the bold team line.
    EXPECT_EQ(team->y, lastPlayer->y + 2 * setup.lineHeight);
    EXPECT_TRUE(team->font.style & wirs::PrintSettings::Bold);
    // The team line is the last text drawn, so nothing of team 9 follows it.
    EXPECT_EQ(canvas.texts().back().text, u"Bez składu"_s);
}

TEST_F(StartListPdfTest, EveryPageOfALongListIsHeadedAndTheClubColumnPrintsWhole)
{
    // Default settings, club column on: portrait is too narrow, so the page turns or the font
    // shrinks, but no column is cut.
    const wirs::PrintSettings defaults;
    const QString pdf = env.filePath(u"dluga.pdf"_s);
    // 150 pairs give 300 rows, enough for at least three pages under default settings.
    ASSERT_EQ(printStartListToPdf(pdf, pairsList(150), federation, defaults, true, Today),
              wirs::PrintOutcome::Printed);
    // Skipping empty parts drops the piece after the last form feed, leaving one string per page.
    const QStringList pages = pdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    for (qsizetype page = 0; page < pages.size(); ++page) {
        const QString &text = pages[page];
        for (const QString &caption : {u"Nazwisko"_s, u"Klub"_s, u"Zniżka"_s, u"Składka"_s})
            EXPECT_TRUE(text.contains(caption)) << caption.toStdString() << " on page " << page + 1;
    }
    // The federation's player has both marks, the last column's included.
    const QString first = pages.front();
    const qsizetype line = first.indexOf(u"Żółkiewska"_s);
    ASSERT_GE(line, 0);
    // The row runs from the surname to the end of its printed line.
    const QString row = first.mid(line, first.indexOf(u'\n', line) - line);
    EXPECT_TRUE(row.contains(u"Klubowicze"_s));
    // simplified() collapses the layout's runs of spaces, so the row must end with the ID and the
    // register record's two "T" fields.
    EXPECT_TRUE(row.simplified().endsWith(u"01234 T T"_s)) << row.toStdString();
}

// One settings key with an out-of-range value and a sane value to compare against. PrintTo makes
// gtest report a case as key=value.
struct HostileCase {
    const char *key;
    const char *value;
    const char *sane; // the nearest value the settings dialog could have stored
    friend void PrintTo(const HostileCase &c, std::ostream *os) { *os << c.key << '=' << c.value; }
};

class HostileSettingsTest : public StartListPdfTest, public ::testing::WithParamInterface<HostileCase> {
protected:
    // The list printed with the settings file holding key=value; returns the PDF's text.
    QString printedWith(const char *value, const QString &name)
    {
        // Writes a settings file whose [DRUKARKA] section holds only the case's key, set to the
        // given value. The print settings are then loaded back from that file.
        env.writeSettings(
            u"[DRUKARKA]\r\n%1=%2\r\n"_s.arg(QString::fromUtf8(GetParam().key), QString::fromUtf8(value)));
        const QString pdf = env.filePath(name);
        EXPECT_EQ(printStartListToPdf(pdf, pairsList(40), federation,
                                      wirs::loadPrintSettings(wirs::SharedSettings()), true, Today),
                  wirs::PrintOutcome::Printed);
        return pdfText(pdf);
    }
};

TEST_P(HostileSettingsTest, ValuesTheDialogCannotStorePrintNoMorePagesThanSaneOnes)
{
    // The sane value sets the page limit that the hostile value must stay within.
    const int sanePages = pageCount(printedWith(GetParam().sane, u"zwykle.pdf"_s));
    const QString text = printedWith(GetParam().value, u"wrogie.pdf"_s);
    EXPECT_LE(pageCount(text), sanePages);
    EXPECT_TRUE(text.contains(u"Żółkiewska"_s));
    // The first and the last pair are both printed, so no rows were lost to the hostile value.
    EXPECT_TRUE(text.contains(u"Gracz40"_s));
}

// Test names are generated as Case0 to Case4, because the settings keys contain spaces, which
// gtest test names cannot hold.
INSTANTIATE_TEST_SUITE_P(Drukarka, HostileSettingsTest,
                         ::testing::Values(HostileCase{"Gorny margines", "400", "50"},
                                           HostileCase{"Rozmiar", "500", "72"},
                                           HostileCase{"Rozmiar", "-4", "6"}, HostileCase{"Kolor", "-1", "0"},
                                           HostileCase{"Lewy margines", "-30", "0"}),
                         [](const auto &info) { return "Case" + std::to_string(info.index); });

TEST_F(StartListPdfTest, AFileThatCannotBeWrittenIsToldToTheDirector)
{
    // A regular file where a folder should be: not even root can write below it.
    env.writeFile(env.filePath(u"T.INF"_s), "x");
    // A path below a regular file, which no user can create.
    const QString pdf = env.filePath(u"T.INF/lista.pdf"_s);
    wirs::test::ScriptedPrompter prompter;
    prompter.answerDialog(std::function<int(QDialog &)>([&](QDialog &dialog) {
        auto *printer = static_cast<QPrintDialog &>(dialog).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    }));
    prompter.answerMessage(wirs::PromptButton::Ok);
    // The dialog is accepted, but writing fails, so the result is Failed and one message follows.
    EXPECT_EQ(printStartList(nullptr, wirs::PrintRoute::Dialog, pairsList(2), federation, settings, true),
              wirs::PrintOutcome::Failed);
    ASSERT_EQ(prompter.messageTexts().size(), 1);
    EXPECT_TRUE(prompter.messageTexts()[0].startsWith(u"Nie można zapisać wydruku w pliku"_s))
        << prompter.messageTexts()[0].toStdString();
    // The message must name the file that could not be written.
    EXPECT_TRUE(prompter.messageTexts()[0].contains(u"lista.pdf"_s));
}

} // namespace
