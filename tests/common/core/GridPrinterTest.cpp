#include "GridPrinter.h"

#include "ProcessFormats.h"
#include "RecordingCanvas.h"
#include "TestPrinting.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>

using namespace wirs;
using namespace Qt::StringLiterals;
using wirs::test::RecordingCanvas;

namespace {

// On the recording canvas every character is 10 dots wide and every text 50 dots high, so a
// normal line is 55 dots and the column gap ("W") 10 dots.
constexpr int Line = 55;
constexpr int Gap = 10;
const QDate Today(2024, 3, 9);

class GridPrinterTest : public ::testing::Test {
protected:
    GridPrinterTest() { settings.header = u"&&&&"_s; }

    GridPrinter &printer()
    {
        m_printer = std::make_unique<GridPrinter>(canvas, settings, Today);
        m_printer->setUpPage();
        return *m_printer;
    }

    // The printable area holds the header's two lines and then `lines` lines of the grid.
    void pageOfLines(int lines) { canvas.area = QRect(0, 0, 4800, 2 * Line + lines * Line); }

    const RecordingCanvas::Text &drawn(const QString &text)
    {
        const RecordingCanvas::Text *t = canvas.find(text);
        static const RecordingCanvas::Text none{0, -1, -1, {}, {}};
        if (!t) {
            ADD_FAILURE() << "not printed: " << text.toStdString();
            return none;
        }
        return *t;
    }

    // Dates print as the start-list editor writes them.
    ScopedProcessFormats formats{Program::Startel};
    RecordingCanvas canvas;
    PrintSettings settings;

private:
    std::unique_ptr<GridPrinter> m_printer;
};

struct SetupCase {
    int spacing;
    int leftMargin;
    int topMargin;
    QRect area;
    int dpi;
    PageSetup expected;
};

class PageSetupTest : public ::testing::TestWithParam<SetupCase> {};

TEST_P(PageSetupTest, OriginLineHeightAndGap)
{
    const SetupCase &c = GetParam();
    RecordingCanvas canvas;
    canvas.area = c.area;
    canvas.dpiX = canvas.dpiY = c.dpi;
    PrintSettings settings;
    settings.lineSpacing = c.spacing;
    settings.leftMargin = c.leftMargin;
    settings.topMargin = c.topMargin;
    GridPrinter printer(canvas, settings, Today);
    EXPECT_EQ(printer.setUpPage(), c.expected);
    EXPECT_EQ(canvas.font().family, u"Arial"_s);
    EXPECT_EQ(canvas.font().pointSize, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, PageSetupTest,
    ::testing::Values(SetupCase{1, 0, 0, {0, 0, 4800, 6600}, 600, {0, 0, 55, Gap}},
                      SetupCase{0, 0, 0, {0, 0, 4800, 6600}, 600, {0, 0, 47, Gap}},
                      SetupCase{2, 0, 0, {0, 0, 4800, 6600}, 600, {0, 0, 82, Gap}},
                      SetupCase{5, 0, 0, {0, 0, 4800, 6600}, 600, {0, 0, 55, Gap}},
                      // 20 mm at 600 dpi is 472.4 dots; 10 mm is 236.2
                      SetupCase{1, 20, 10, {0, 0, 4800, 6600}, 600, {472, 236, 55, Gap}},
                      // the margins count from the printable area's corner
                      SetupCase{1, 20, 10, {100, 40, 4600, 6500}, 600, {572, 276, 55, Gap}},
                      SetupCase{1, 20, 20, {0, 0, 2400, 3300}, 300, {236, 236, 55, Gap}}));

TEST_F(GridPrinterTest, HeaderNumbersEveryPageAtTheLeftAndDatesItAtTheRight)
{
    settings.header = u"NRSTR&&&&DATA"_s;
    settings.leftMargin = 20;
    pageOfLines(2);
    printer().printGrid({Justification::Left}, {{u"a"_s, {}}, {u"b"_s, {}}, {u"c"_s, {}}});

    EXPECT_EQ(canvas.textsOnPage(1), (QStringList{u"Strona 1"_s, u"2024-03-09"_s, u"a"_s, u"b"_s}));
    // The first row holds the column titles and heads the second page too.
    EXPECT_EQ(canvas.textsOnPage(2), (QStringList{u"Strona 2"_s, u"2024-03-09"_s, u"a"_s, u"c"_s}));
    const auto &number = drawn(u"Strona 2"_s);
    EXPECT_EQ(number.x, 472);
    EXPECT_EQ(number.y, 0);
    EXPECT_EQ(number.font.pointSize, 8);
    // As far from the right edge as the number from the left one.
    EXPECT_EQ(drawn(u"2024-03-09"_s).x, 4800 - 100 - 472);
    EXPECT_EQ(drawn(u"c"_s).font.pointSize, 10);
    EXPECT_EQ(drawn(u"c"_s).y, 3 * Line);
}

TEST_F(GridPrinterTest, OneSeparatorPrintsLeftAndRightOnly)
{
    settings.header = u"A&&B"_s;
    printer().printGrid({}, {});
    EXPECT_EQ(canvas.textsOnPage(1), (QStringList{u"A"_s, u"B"_s}));
    EXPECT_EQ(drawn(u"B"_s).x, 4800 - 10);
}

TEST_F(GridPrinterTest, CentrePartStandsInTheMiddleOfThePrintableWidth)
{
    settings.header = u"&&Mistrzostwa&&"_s;
    canvas.area = QRect(0, 0, 4801, 6600);
    printer().printGrid({}, {});
    EXPECT_EQ(canvas.textsOnPage(1), QStringList{u"Mistrzostwa"_s});
    EXPECT_EQ(drawn(u"Mistrzostwa"_s).x, (4801 - 110) / 2);
}

TEST_F(GridPrinterTest, EmptyHeaderPrintsNothingButTheFirstRowStillStandsTwoLinesDown)
{
    settings.topMargin = 10;
    printer().printGrid({Justification::Left}, {{u"Ala"_s, {}}});
    EXPECT_EQ(canvas.texts().size(), 1);
    EXPECT_EQ(drawn(u"Ala"_s).y, 236 + 2 * Line);
}

TEST_F(GridPrinterTest, ColumnsStandInTheirWidthsAsJustified)
{
    const PrintGrid grid = {{u"1"_s, u"Ala"_s, u"x"_s, u"B"_s}, {u"10"_s, u"Ewa"_s, u"yyy"_s, {}}};
    printer().printGrid({Justification::Right, Justification::Left, Justification::Center}, grid);
    // Widths 20, 30, 30.
    EXPECT_EQ(drawn(u"1"_s).x, 10);
    EXPECT_EQ(drawn(u"10"_s).x, 0);
    EXPECT_EQ(drawn(u"Ala"_s).x, 20 + Gap);
    EXPECT_EQ(drawn(u"x"_s).x, 20 + Gap + 30 + Gap + 10);
    EXPECT_EQ(drawn(u"yyy"_s).x, 20 + Gap + 30 + Gap);
    EXPECT_EQ(drawn(u"10"_s).y, drawn(u"1"_s).y + Line);
    // The control cell is never printed.
    EXPECT_EQ(canvas.find(u"B"_s), nullptr);
}

TEST_F(GridPrinterTest, ANotPrintedColumnTakesNoRoomAndTheOthersCloseUp)
{
    const PrintGrid grid = {{u"Ala"_s, u"AZS Wrocław"_s, u"12345"_s, {}}};
    printer().printGrid({Justification::Left, Justification::NoPrint, Justification::Left}, grid);
    EXPECT_EQ(canvas.find(u"AZS Wrocław"_s), nullptr);
    EXPECT_EQ(drawn(u"12345"_s).x, 30 + Gap);
}

TEST_F(GridPrinterTest, BoldRowsAddBoldToTheSettingsStyle)
{
    settings.fontStyle = PrintSettings::Italic;
    printer().printGrid({}, {{u"NR"_s, u"B"_s}, {u"1"_s, {}}});
    EXPECT_EQ(drawn(u"NR"_s).font.style, PrintSettings::Italic | PrintSettings::Bold);
    EXPECT_EQ(drawn(u"1"_s).font.style, PrintSettings::Italic);
}

TEST_F(GridPrinterTest, TextRowsPrintTwoCellsAndAreNotMeasured)
{
    const PrintGrid grid = {{u"7"_s, u"Bardzo długa nazwa drużyny"_s, {}, u"T"_s},
                            {u"12"_s, u"Ola"_s, u"Nowak"_s, {}}};
    printer().printGrid({Justification::Right, Justification::Left, Justification::Left}, grid);
    EXPECT_EQ(drawn(u"7"_s).x, 0);
    EXPECT_EQ(drawn(u"Bardzo długa nazwa drużyny"_s).x, 10 + Gap);
    // Column 1 is as wide as "Ola", not as the team name.
    EXPECT_EQ(drawn(u"Nowak"_s).x, 20 + Gap + 30 + Gap);
}

TEST_F(GridPrinterTest, EmptyLineBeforeARow)
{
    printer().printGrid({}, {{u"a"_s, {}}, {u"b"_s, u"E"_s}});
    EXPECT_EQ(drawn(u"b"_s).y, drawn(u"a"_s).y + 2 * Line);
}

TEST_F(GridPrinterTest, EmptyLineAtTheFootOfAPageStartsTheRowOnTheNext)
{
    pageOfLines(2);
    printer().printGrid({}, {{u"a"_s, {}}, {u"b"_s, u"E"_s}});
    EXPECT_EQ(drawn(u"b"_s).page, 2);
    // Below the repeated column titles.
    EXPECT_EQ(drawn(u"b"_s).y, 3 * Line);
}

struct CodesCase {
    const char16_t *cell;
    bool bold;
    bool emptyLine;
    bool textRow;
    int linesToKeep;
};

class RowCodesTest : public ::testing::TestWithParam<CodesCase> {};

TEST_P(RowCodesTest, Reads)
{
    const CodesCase &c = GetParam();
    const auto codes = GridPrinter::rowCodes(QString::fromUtf16(c.cell));
    EXPECT_EQ(codes.bold, c.bold);
    EXPECT_EQ(codes.emptyLineBefore, c.emptyLine);
    EXPECT_EQ(codes.textRow, c.textRow);
    EXPECT_EQ(codes.linesToKeep, c.linesToKeep);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, RowCodesTest,
    ::testing::Values(CodesCase{u"", false, false, false, 0}, CodesCase{u"B", true, false, false, 0},
                      CodesCase{u"J", false, false, false, 3}, CodesCase{u"JB", true, false, false, 3},
                      CodesCase{u"J0", false, false, false, 2}, CodesCase{u"EBTJ4", true, true, true, 6},
                      CodesCase{u"EBTJ12", true, true, true, 14}, CodesCase{u"J3E", false, true, false, 5},
                      CodesCase{u"J2B3", true, false, false, 3}, // not a number: 1
                      CodesCase{u"b", false, false, false, 0}));

// A pairs list: title row, then pairs whose first row keeps the pair together.
PrintGrid pairsGrid(int pairs)
{
    PrintGrid grid = {{u"NR"_s, u"B"_s}};
    for (int p = 1; p <= pairs; ++p) {
        grid << QStringList{u"p%1a"_s.arg(p), u"J"_s};
        grid << QStringList{u"p%1b"_s.arg(p), {}};
    }
    return grid;
}

TEST_F(GridPrinterTest, APairThatWouldStartOnTheLastButOneLineStartsANewPage)
{
    pageOfLines(10);
    printer().printGrid({}, pairsGrid(6));
    // Title and pairs 1 to 4 fill lines 0 to 8; pair 5 would start on line 9 of 10.
    EXPECT_EQ(canvas.textsOnPage(1).size(), 9);
    EXPECT_EQ(drawn(u"p4b"_s).page, 1);
    EXPECT_EQ(drawn(u"p5a"_s).page, 2);
    EXPECT_EQ(drawn(u"p5a"_s).y, 3 * Line);
}

class PairPageBreakTest : public ::testing::TestWithParam<int> {};

TEST_P(PairPageBreakTest, APairIsNeverSplitNorStartsOnEitherOfTheLastTwoLines)
{
    const int lines = GetParam();
    RecordingCanvas canvas;
    canvas.area = QRect(0, 0, 4800, 2 * Line + lines * Line);
    PrintSettings settings;
    GridPrinter printer(canvas, settings, Today);
    printer.setUpPage();
    printer.printGrid({}, pairsGrid(20));
    const int bottom = canvas.area.bottom() + 1;
    for (int p = 1; p <= 20; ++p) {
        const auto *first = canvas.find(u"p%1a"_s.arg(p));
        const auto *second = canvas.find(u"p%1b"_s.arg(p));
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->page, second->page) << "pair " << p;
        EXPECT_LE(first->y + 3 * Line, bottom) << "pair " << p;
        EXPECT_LE(second->y + Line, bottom) << "pair " << p;
    }
}

// Every page gives its first line to the column titles, so four lines are the fewest that hold a
// pair and the line it keeps free.
INSTANTIATE_TEST_SUITE_P(LinesPerPage, PairPageBreakTest, ::testing::Values(4, 5, 6, 8, 9, 10, 11));

TEST_F(GridPrinterTest, KeepTogetherCountsTheLinesItNames)
{
    // A team line with four players needs six lines: on a page of eight lines it fits after
    // two rows, not after three.
    pageOfLines(8);
    PrintGrid grid = {{u"r1"_s, {}}, {u"r2"_s, {}}, {u"team"_s, u"J4"_s}};
    printer().printGrid({}, grid);
    EXPECT_EQ(drawn(u"team"_s).page, 1);

    RecordingCanvas other;
    other.area = canvas.area;
    GridPrinter second(other, settings, Today);
    second.setUpPage();
    grid.insert(2, {u"r3"_s, {}});
    second.printGrid({}, grid);
    ASSERT_NE(other.find(u"team"_s), nullptr);
    EXPECT_EQ(other.find(u"team"_s)->page, 2);
}

TEST_F(GridPrinterTest, ColumnTitlesHeadEveryPageBelowTheHeader)
{
    // A title line (a text row) and an empty line come before the column titles: only the
    // column titles are repeated, bold, on the line below the page header.
    pageOfLines(5);
    PrintGrid grid = {{u"Tytuł"_s, u"2024"_s, u"T"_s}, {u"Nr"_s, u"Nazwisko"_s, u"EB"_s}};
    for (int r = 1; r <= 12; ++r)
        grid << QStringList{QString::number(r), u"Gracz%1"_s.arg(r), {}};
    printer().printGrid({}, grid);

    ASSERT_GE(canvas.pageNumber(), 3);
    for (int page = 2; page <= canvas.pageNumber(); ++page) {
        const QStringList texts = canvas.textsOnPage(page);
        EXPECT_EQ(texts.mid(0, 2), (QStringList{u"Nr"_s, u"Nazwisko"_s})) << "page " << page;
        EXPECT_FALSE(texts.contains(u"Tytuł"_s)) << "page " << page;
    }
    for (const RecordingCanvas::Text &t : canvas.texts()) {
        if (t.text != u"Nazwisko"_s)
            continue;
        EXPECT_TRUE(t.font.style & PrintSettings::Bold);
        EXPECT_EQ(t.y, t.page == 1 ? 4 * Line : 2 * Line);
    }
    for (int r = 1; r <= 12; ++r)
        EXPECT_NE(canvas.find(u"Gracz%1"_s.arg(r)), nullptr) << r;
}

// Lines of text after the table (a legend) are no table: a page that holds only them goes
// without the column titles.
TEST_F(GridPrinterTest, APageOfTextLinesAfterTheTableHasNoColumnTitles)
{
    pageOfLines(5);
    PrintGrid grid = {{u"Nr"_s, u"Nazwisko"_s, u"B"_s}};
    for (int r = 1; r <= 3; ++r)
        grid << QStringList{QString::number(r), u"Gracz%1"_s.arg(r), {}};
    for (int r = 1; r <= 8; ++r)
        grid << QStringList{u"%1."_s.arg(r), u"Turniej %1"_s.arg(r), u"T"_s};
    printer().printGrid({}, grid);

    ASSERT_GE(canvas.pageNumber(), 3);
    EXPECT_TRUE(canvas.textsOnPage(2).contains(u"Gracz3"_s) || canvas.textsOnPage(1).contains(u"Gracz3"_s));
    const QStringList last = canvas.textsOnPage(canvas.pageNumber());
    EXPECT_FALSE(last.contains(u"Nazwisko"_s)) << last.join(u' ').toStdString();
    EXPECT_TRUE(last.contains(u"Turniej 8"_s));
}

// A grid of `columns` columns of ten-letter texts, the first two ("Lp", "Nazwisko") identifying
// the row.
PrintGrid wideGrid(int columns, int rows)
{
    PrintGrid grid;
    QStringList titles{u"Lp"_s, u"Nazwisko"_s};
    for (int c = 2; c < columns; ++c)
        titles << u"Kolumna%1"_s.arg(c, 3, 10, QChar(u'0'));
    titles << u"B"_s;
    grid << titles;
    for (int r = 1; r <= rows; ++r) {
        QStringList row{QString::number(r), u"Gracz%1"_s.arg(r, 3, 10, QChar(u'0'))};
        for (int c = 2; c < columns; ++c)
            row << u"p%1_%2"_s.arg(r).arg(c, 3, 10, QChar(u'0'));
        row << QString();
        grid << row;
    }
    return grid;
}

struct FitCase {
    const char *title;
    int columns;
    int pointSize; // the font the grid is printed in
    int bands;     // sets of columns printed one after the other
};

class GridFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(GridFitTest, EveryColumnPrintsWholeWithinThePage)
{
    const FitCase &c = GetParam();
    RecordingCanvas canvas;
    canvas.widthFollowsSize = true;
    canvas.area = QRect(0, 0, 2000, 6600);
    PrintSettings settings;
    GridPrinter printer(canvas, settings, Today);
    printer.setUpPage();
    const PrintGrid grid = wideGrid(c.columns, 3);
    printer.printGrid({}, grid, {0, 1});

    EXPECT_EQ(printer.pointSize(), c.pointSize);
    EXPECT_GE(printer.pointSize(), MinFontSize);
    EXPECT_EQ(canvas.pageNumber(), c.bands);
    for (const RecordingCanvas::Text &t : canvas.texts())
        EXPECT_LE(t.x + canvas.textWidth(t.text), canvas.area.right() + 1) << t.text.toStdString();
    // Every cell is printed, and each band names its rows.
    for (const QStringList &row : grid)
        for (qsizetype col = 0; col + 1 < row.size(); ++col)
            EXPECT_NE(canvas.find(row[col]), nullptr) << row[col].toStdString();
    for (int page = 1; page <= c.bands; ++page) {
        const QStringList texts = canvas.textsOnPage(page);
        EXPECT_TRUE(texts.contains(u"Nazwisko"_s)) << "page " << page;
        EXPECT_TRUE(texts.contains(u"Gracz003"_s)) << "page " << page;
    }
}

// At 10 points a letter is 10 dots and the gap ("W") 10: a column of ten letters and its gap
// take 110 dots of the 2000.
const FitCase FitCases[] = {
    {"fits as it is", 18, 10, 1},
    {"a smaller font makes it fit", 25, 7, 1},
    {"the smallest font is not enough: further pages", 60, MinFontSize, 2},
    // At 6 points the two named columns take 66 dots and 29 others fit beside them.
    {"a very long series", 120, MinFontSize, 5},
};

INSTANTIATE_TEST_SUITE_P(Widths, GridFitTest, ::testing::ValuesIn(FitCases),
                         [](const auto &info) { return "Case" + std::to_string(info.index); });

TEST_F(GridPrinterTest, RowsThatFitNoPagePrintOnOneInsteadOfOnPageAfterPage)
{
    // The page origin lies below the printable area: no line fits anywhere.
    canvas.area = QRect(0, 0, 4800, 200);
    settings.topMargin = 50;
    printer().printGrid({}, {{u"a"_s, {}}, {u"b"_s, u"E"_s}, {u"c"_s, u"J"_s}, {u"d"_s, {}}});
    EXPECT_EQ(canvas.pageNumber(), 1);
    for (const QString &cell : {u"a"_s, u"b"_s, u"c"_s, u"d"_s})
        EXPECT_NE(canvas.find(cell), nullptr) << cell.toStdString();
}

} // namespace
