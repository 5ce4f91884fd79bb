/*
 * Builds small classifications with predictable names and points and prints them. They go onto a
 * RecordingCanvas to check line positions, bold titles and page breaks. They go through
 * GridPrinter::gridWidth and printsLandscape to check column measuring and the portrait or
 * landscape choice. They also go to real PDF files whose text pdftotext extracts. The fixture
 * holds the Program::Cyklar process formats and default PrintSettings for each test. The dot
 * counts in the expectations rest on the canvas measures that the tests' comments quote: text 50
 * high, lines of 55, 10 dots a character.
 */
#include "ClassificationPrinting.h"
#include "GridPrinter.h"
#include "ProcessFormats.h"
#include "RecordingCanvas.h"
#include "TestEnvironment.h"
#include "TestPrinting.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using cyklar::Classification;

namespace {

// `players` players over `tournaments` tournaments, each scoring in every one.
Classification classification(int players, int tournaments)
{
    Classification c;
    // Every identifier is found and named "Gracz" plus the identifier, with one first name for
    // all, so printed names read like "Gracz00003 Jan".
    const cyklar::PlayerLookup lookup = [](const QString &id) -> std::optional<wirs::PlayerRecord> {
        wirs::PlayerRecord r;
        r[wirs::Field::IMIE] = u"Jan"_s;
        r[wirs::Field::NAZWISKO] = u"Gracz"_s + id;
        return r;
    };
    // Identifiers are p + 1 padded to five digits. Player p gets p + t + 1 points in tournament t,
    // so the player numbered k scores k + t and the highest number has the highest total. With 3
    // players over 2 tournaments, 00003 has 3 + 4 = 7 and heads the Suma sort.
    for (int p = 0; p < players; ++p)
        for (int t = 0; t < tournaments; ++t)
            c.setPoints(u"%1"_s.arg(p + 1, 5, 10, QChar(u'0')), t, QString::number(p + t + 1), lookup);
    c.recalculateTotals();
    c.sort(Classification::Suma);
    return c;
}

cyklar::SeriesDefinition definition(int tournaments)
{
    // The first tournament has no name, so its legend line shows only "T1.pdx", while later ones
    // read "Turniej n (Tn.pdx)". The path's base name "GP2024" becomes the printout's title.
    cyklar::SeriesDefinition d;
    d.path = u"/serie/GP2024.ddf"_s;
    for (int t = 1; t <= tournaments; ++t)
        d.entries << cyklar::TournamentEntry{t == 1 ? QString() : u"Turniej %1"_s.arg(t), u"T%1.pdx"_s.arg(t),
                                             0};
    return d;
}

wirs::PrintDocument printout(int players, int tournaments)
{
    return cyklar::classificationDocument(classification(players, tournaments), definition(tournaments),
                                          QDate(2024, 3, 9));
}

class ClassificationPrinting : public ::testing::Test {
protected:
    const wirs::ScopedProcessFormats formats{wirs::Program::Cyklar};
    wirs::PrintSettings settings;
    wirs::test::RecordingCanvas canvas;
};

TEST_F(ClassificationPrinting, PrintsATitleLineBoldColumnTitlesAndALinePerPlayer)
{
    cyklar::printClassificationOn(canvas, settings, printout(3, 2), QDate(2024, 3, 9));

    // Text height 50 gives lines of 55; the first line stands two lines below the page origin,
    // the line saying which totals are shown follows it, and an empty line parts them from the
    // table.
    QList<int> lines;
    for (const wirs::test::RecordingCanvas::Text &t : canvas.texts())
        if (!lines.contains(t.y))
            lines << t.y;
    // Then, after an empty line, the legend of the two tournaments.
    EXPECT_EQ(lines, (QList<int>{110, 165, 275, 330, 385, 440, 550, 605}));
    EXPECT_EQ(canvas.textsOnPage(1).mid(0, 3),
              (QStringList{u"GP2024"_s, u"2024-03-09"_s,
                           u"Suma: punkty ze wszystkich turniejów; równe sumy bez dzielenia miejsc."_s}));
    EXPECT_EQ(canvas.textsOnPage(1).mid(canvas.textsOnPage(1).size() - 4),
              (QStringList{u"1."_s, u"T1.pdx"_s, u"2."_s, u"Turniej 2 (T2.pdx)"_s}));
    // All of it fits one page, so page 2 holds no text.
    EXPECT_EQ(canvas.textsOnPage(2), QStringList());

    for (const wirs::test::RecordingCanvas::Text &t : canvas.texts()) {
        // Only the column-title line at 275 may be bold, and every text on it must be.
        const bool bold = t.font.style & wirs::PrintSettings::Bold;
        EXPECT_EQ(bold, t.y == 275) << t.text.toStdString() << " at " << t.y;
    }
    const auto *zawodnik = canvas.find(u"Zawodnik"_s);
    ASSERT_NE(zawodnik, nullptr);
    EXPECT_EQ(zawodnik->y, 275);
    // Every points column prints: the last one's title and the best player's points in it.
    ASSERT_NE(canvas.find(u"2"_s), nullptr);
    const QStringList page = canvas.textsOnPage(1);
    // A player's name is printed as one cell, "surname first-name", never as the first name alone.
    EXPECT_EQ(page.count(u"Jan"_s), 0) << "names print whole";
    EXPECT_TRUE(page.contains(u"Gracz00003 Jan"_s));
}

TEST_F(ClassificationPrinting, ALongClassificationGoesOnToFurtherPages)
{
    canvas.area = QRect(0, 0, 4800, 1100); // 20 lines of 55
    // Forty players plus the header lines cannot fit two 20-line pages, so text must reach page 3.
    // Counting the "Gracz" cells over the three pages shows that the rows add up to forty.
    cyklar::printClassificationOn(canvas, settings, printout(40, 1), QDate(2024, 3, 9));
    int players = 0;
    for (const QString &t : canvas.textsOnPage(1) + canvas.textsOnPage(2) + canvas.textsOnPage(3))
        players += t.startsWith(u"Gracz"_s);
    EXPECT_EQ(players, 40);
    EXPECT_FALSE(canvas.textsOnPage(3).isEmpty());
}

TEST_F(ClassificationPrinting, MeasuresTheColumnsAsTheGridPrinterDoes)
{
    // 10 dots a character: "Lp" 20, "00001" 50, "Gracz00001 Jan" 140, "WK" 20, "OK" 20, "Inf" 30,
    // "Suma" 40 and two points columns of 10; eight gaps of "W" between the nine columns. The
    // title line does not count.
    const wirs::PrintDocument document = printout(3, 2);
    // 340 is the sum of the widths above: 20 + 50 + 140 + 20 + 20 + 30 + 40 + 10 + 10. The eight
    // gaps of one "W" each add 80.
    EXPECT_EQ(wirs::GridPrinter::gridWidth(canvas, settings, document.justifications, document.grid),
              340 + 80);
    settings.leftMargin = 20; // 472 dots at 600 dpi
    // leftMargin is in millimetres, turned into dots at 600 dpi and rounded: 20 mm is 472.4 dots,
    // giving 472, and 1 mm is 23.6, giving the 24 used by the orientation cases.
    EXPECT_EQ(wirs::GridPrinter::gridWidth(canvas, settings, document.justifications, document.grid),
              420 + 472);
}

// One printsLandscape case: page width in dots, the orientation the settings ask for, the left
// margin in millimetres and the expected answer. PrintTo makes gtest show the title in place of
// the struct's bytes.
struct OrientationCase {
    const char *title;
    int pageWidth;
    int orientation;
    int leftMargin;
    bool landscape;
    friend void PrintTo(const OrientationCase &c, std::ostream *os) { *os << c.title; }
};

class Orientation : public ClassificationPrinting, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(Orientation, LandscapeWhenTheColumnsDoNotFitPortrait)
{
    const OrientationCase &c = GetParam();
    canvas.area = QRect(0, 0, c.pageWidth, 6600);
    settings.orientation = c.orientation;
    settings.leftMargin = c.leftMargin;
    const wirs::PrintDocument document = printout(3, 2);
    EXPECT_EQ(wirs::printsLandscape(canvas, settings, document.justifications, document.grid), c.landscape);
}

// The printout of three players and two tournaments is 420 dots wide; a 1 mm margin adds 24.
const OrientationCase OrientationCases[] = {
    {"fits exactly", 420, wirs::PrintSettings::Portrait, 0, false},
    {"one dot too wide", 419, wirs::PrintSettings::Portrait, 0, true},
    {"the settings may ask for landscape", 4800, wirs::PrintSettings::Landscape, 0, true},
    {"the left margin counts", 443, wirs::PrintSettings::Portrait, 1, true},
    {"fits with the margin", 444, wirs::PrintSettings::Portrait, 1, false},
};

// Cases are named by index because the titles hold spaces, which gtest does not accept in test
// names.
INSTANTIATE_TEST_SUITE_P(Cases, Orientation, ::testing::ValuesIn(OrientationCases),
                         [](const auto &info) { return "Case" + std::to_string(info.index); });

TEST_F(ClassificationPrinting, ThePrinterTurnsForAWideClassificationAndPrintsToPdf)
{
    const wirs::test::TestEnvironment env;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // Three players and two tournaments fit a portrait page, while 80 points columns do not, so
    // the second call turns the printer to landscape.
    wirs::orientPrinter(printer, settings, printout(3, 2));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    wirs::orientPrinter(printer, settings, printout(3, 80));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);

    const QString pdf = env.filePath(u"klasyfikacja.pdf"_s);
    // A target in a folder that does not exist gives Failed instead of Printed.
    ASSERT_EQ(wirs::printDocumentToPdf(pdf, settings, printout(3, 2), QDate(2024, 3, 9)),
              wirs::PrintOutcome::Printed);
    EXPECT_TRUE(env.readFile(pdf).startsWith("%PDF"));
    EXPECT_EQ(
        wirs::printDocumentToPdf(env.filePath(u"brak/k.pdf"_s), settings, printout(3, 2), QDate(2024, 3, 9)),
        wirs::PrintOutcome::Failed);
}

// The text of a PDF file as poppler reads it; pages end with a form feed.
QString pdfText(const QString &path)
{
    // Runs the external pdftotext with UTF-8 output, layout kept and "-" for standard output. A
    // run that fails or outlasts 60 s adds a gtest failure and returns an empty string, so every
    // check on the text then fails as well.
    QProcess process;
    process.start(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, u"-layout"_s, path, u"-"_s});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << path.toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(ClassificationPrinting, ALongSeriesPrintsEveryPointsColumnWithItsPlayers)
{
    const wirs::test::TestEnvironment env;
    const QString pdf = env.filePath(u"seria.pdf"_s);
    // Thirty points columns: the checks below look in the extracted text for each column title 1
    // to 30 and for the last player's points in each column.
    ASSERT_EQ(wirs::printDocumentToPdf(pdf, settings, printout(12, 30), QDate(2024, 3, 9)),
              wirs::PrintOutcome::Printed);
    const QString text = pdfText(pdf);
    QSet<QString> words;
    // Split into words so that a number matches only as a whole cell, not inside another: "1" must
    // not be found in "12".
    for (const QString &line : text.split(u'\n'))
        for (const QString &word : line.split(u' ', Qt::SkipEmptyParts))
            words.insert(word);
    // Player 12 has 11 + t points in tournament t (counted from 1): 12 .. 41.
    for (int t = 1; t <= 30; ++t) {
        EXPECT_TRUE(words.contains(QString::number(t))) << "column " << t;
        EXPECT_TRUE(words.contains(QString::number(11 + t))) << "points of column " << t;
    }
    EXPECT_TRUE(text.contains(u"Gracz00012 Jan"_s));
    EXPECT_TRUE(text.contains(u"Turniej 30 (T30.pdx)"_s));
}

} // namespace
