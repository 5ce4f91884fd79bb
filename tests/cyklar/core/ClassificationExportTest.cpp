/*
 * Tests the classification exports: the semicolon text in Windows-1250 with CR LF line ends, the
 * UTF-8 web page, the printout grid, saving to a file, and the file dialog's filters and paths.
 * Most tests build one three-player, two-tournament classification through smallClassification and
 * compare each output with classificationTable. Two local helpers read outputs back:
 * splitSpreadsheetLine parses a text line as a spreadsheet would, and parsePage walks a page with
 * QXmlStreamReader, which also tells whether the page is well-formed.
 */
#include "ClassificationExport.h"
#include "../CyklarPrinters.h"
#include "Cp1250.h"
#include "ProcessFormats.h"
#include "TestEnvironment.h"

#include <QHash>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using cyklar::Classification;
using cyklar::ExportFormat;
using cyklar::TournamentEntry;

namespace {

// Builds a register record from the five fields the exports show. The ID field is left unset
// because the tests key records by ID in a QHash.
wirs::PlayerRecord player(const QString &first, const QString &surname, const QString &wk,
                          const QString &district, const QString &info)
{
    wirs::PlayerRecord r;
    r[wirs::Field::IMIE] = first;
    r[wirs::Field::NAZWISKO] = surname;
    r[wirs::Field::WK] = wk;
    r[wirs::Field::OKREG] = district;
    r[wirs::Field::INFO] = info;
    return r;
}

// Three players over two tournaments: 00001 scored only in the first (an empty cell in the
// second), 00002 only in the second, 90001 is in no register.
Classification smallClassification(const QHash<QString, wirs::PlayerRecord> &registers)
{
    // Answers nullopt for an id not in the map, which is how 90001 gets empty name, WK, district
    // and info cells in every output.
    const cyklar::PlayerLookup lookup = [&](const QString &id) -> std::optional<wirs::PlayerRecord> {
        if (registers.contains(id))
            return registers.value(id);
        return std::nullopt;
    };
    Classification c;
    // The second argument picks the tournament column. 90001 scores in both, 3 + 2, which gives
    // the total 5 in the expected text.
    c.setPoints(u"00001"_s, 0, u"10"_s, lookup);
    c.setPoints(u"90001"_s, 0, u"3"_s, lookup);
    c.setPoints(u"00002"_s, 1, u"7"_s, lookup);
    c.setPoints(u"90001"_s, 1, u"2"_s, lookup);
    // Totals are recalculated before the sort by Suma, so it orders the rows by 10, 7 and 5:
    // 00001, 00002, 90001.
    c.recalculateTotals();
    c.sort(Classification::Suma);
    return c;
}

// The Polish letters test Windows-1250 in the text and UTF-8 in the page. 90001 has no entry here.
const QHash<QString, wirs::PlayerRecord> PolishPlayers{
    {u"00001"_s, player(u"Łukasz"_s, u"Żółć"_s, u"2.5"_s, u"MA"_s, u"K"_s)},
    // A ";" and a double quote inside a value: quoted, the inner quotes doubled.
    {u"00002"_s, player(u"Ewa"_s, u"Śliwa"_s, u"0"_s, u"SL"_s, u"M;\"x\""_s)},
};

// What the classification's totals are, as a series with applied rules says it.
const QString Totals = u"Suma: 2 najlepszych wyników zawodnika; przy równych sumach miejsca są dzielone."_s;

// Each output puts the totals line first. In the text it is one quoted line followed by the plain
// table. In the page it sits between the h1 heading and the table. In the printout it is row 1,
// marked as a text row, before the column titles in row 2.
TEST(ClassificationExport, EveryOutputSaysWhichTotalsItShowsAboveTheTable)
{
    const Classification c = smallClassification(PolishPlayers);
    // The text without a totals line is the reference: with a totals line, the output must be
    // exactly that line followed by these same bytes.
    const QByteArray plain = cyklar::classificationTextBytes(c, QString());
    EXPECT_EQ(cyklar::classificationTextBytes(c, Totals),
              wirs::cp1250::fromUnicode(u"\"%1\"\r\n"_s.arg(Totals)) + plain);

    const QString page = QString::fromUtf8(cyklar::classificationHtml(c, u"GP"_s, {}, Totals));
    // indexOf gives -1 when nothing is found. If the paragraph is missing, the first check fails,
    // since -1 is below any index.
    const qsizetype line = page.indexOf(u"<p class=\"suma\">"_s + Totals + u"</p>"_s);
    EXPECT_GT(line, page.indexOf(u"</h1>"_s));
    EXPECT_LT(line, page.indexOf(u"<table"_s));

    const cyklar::ClassificationPrintout printout =
        cyklar::classificationPrintout(c, u"GP.ddf"_s, Totals, QDate(2024, 3, 9));
    // Rows 0 to 2 are read below. Row 0 is the title line, which the printout test at the end
    // checks.
    ASSERT_GE(printout.grid.size(), 3);
    EXPECT_EQ(printout.grid[1].front(), Totals);
    EXPECT_EQ(printout.grid[1].back(), QString(wirs::printcode::TextRow)) << "a text line, not a table row";
    EXPECT_EQ(printout.grid[2].front(), u"Lp"_s);
}

TEST(ClassificationExport, TextIsTheTableAsShownInWindows1250WithCrLf)
{
    // The string starts non-empty so that the check below proves the function clears it and does
    // not just leave it alone.
    QString unmappable = u"stale"_s;
    const QByteArray bytes =
        cyklar::classificationTextBytes(smallClassification(PolishPlayers), QString(), &unmappable);
    // Names are written surname first and quoted. In these rows, other cells are quoted just where
    // they hold a ';' or a quote. An empty points cell leaves nothing between its separators, and
    // the last cell runs straight into CR LF.
    const QByteArray expected = "Lp;ID;Zawodnik;WK;OK;Inf;Suma;1;2\r\n"
                                "1;00001;\"\xaf\xf3\xb3\xe6 \xa3ukasz\";2.5;MA;K;10;10;\r\n"
                                "2;00002;\"\x8cliwa Ewa\";0;SL;\"M;\"\"x\"\"\";7;;7\r\n"
                                "3;90001;;;;;5;3;2\r\n";
    EXPECT_EQ(bytes, expected);
    EXPECT_TRUE(unmappable.isEmpty());
}

TEST(ClassificationExport, TextNamesTheCharactersWindows1250CannotHold)
{
    // The surname holds one character that Windows-1250 cannot hold, appearing twice.
    const QHash<QString, wirs::PlayerRecord> registers{
        {u"00001"_s, player(u"Jan"_s, u"Nowak\u4e2d\u4e2d"_s, u"1"_s, u"MA"_s, u""_s)}};
    QString unmappable;
    const QByteArray bytes =
        cyklar::classificationTextBytes(smallClassification(registers), QString(), &unmappable);
    EXPECT_TRUE(bytes.contains("\"Nowak?? Jan\"")) << bytes.toStdString();
    // Each occurrence becomes a '?' in the bytes, but the character is named only once in the
    // report.
    EXPECT_EQ(unmappable, u"\u4e2d"_s);
}

TEST(ClassificationExport, WebPageEscapesEveryText)
{
    const QHash<QString, wirs::PlayerRecord> registers{
        {u"00001"_s, player(u"\"Jaś\""_s, u"O'Brien & <Syn>"_s, u"1"_s, u"MA"_s, u"a<b"_s)}};
    const QByteArray html =
        cyklar::classificationHtml(smallClassification(registers), u"Grand Prix <2024> & \"zima\""_s, {}, {});
    const QString page = QString::fromUtf8(html);
    // The name cell puts the surname before the first name, as the text output does.
    EXPECT_TRUE(page.contains(u"<td>O'Brien &amp; &lt;Syn&gt; &quot;Jaś&quot;</td>"_s)) << html.toStdString();
    EXPECT_TRUE(page.contains(u"<td>a&lt;b</td>"_s)) << html.toStdString();
    EXPECT_TRUE(page.contains(u"<title>Grand Prix &lt;2024&gt; &amp; &quot;zima&quot;</title>"_s));
    EXPECT_FALSE(page.contains(u"<Syn>"_s));
    EXPECT_FALSE(page.contains(u"<2024>"_s));
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\" />"));
    // Checks the raw bytes rather than the decoded page, so the encoding of the output itself is
    // tested.
    EXPECT_TRUE(html.contains("Ja\xc5\x9b")) << "UTF-8, not Windows-1250";
    // The titles row, then one row per player.
    EXPECT_EQ(page.count(u"<tr>"_s), 4);
    // Nine column titles: Lp, ID, Zawodnik, WK, OK, Inf, Suma and one for each tournament.
    EXPECT_EQ(page.count(u"</th>"_s), 9);
    EXPECT_TRUE(page.contains(u"<th>Zawodnik</th>"_s));
    // 00001 has no points in the second tournament: its cell keeps the class n but holds no text.
    EXPECT_TRUE(page.contains(u"<td class=\"n\"></td>"_s)) << "an empty points cell stays empty";
}

TEST(ClassificationExport, SavesTheFormatAskedForUnderTheNameGiven)
{
    const wirs::test::TestEnvironment env;
    const Classification c = smallClassification(PolishPlayers);
    // One tournament is given a full path and the other a bare file name. Only the web page uses
    // this list, for its legend.
    const QList<TournamentEntry> tournaments{{u"Zima"_s, u"/dane/t1.pdx"_s, 0},
                                             {u"Wiosna"_s, u"t2.pdx"_s, 0}};
    struct Case {
        QString name;
        ExportFormat format;
    };
    // The name does not choose the format: a ".html" name asked for as text holds text.
    for (const Case &k :
         {Case{u"wyniki.txt"_s, ExportFormat::Text}, Case{u"wyniki.html"_s, ExportFormat::Text},
          Case{u"wyniki"_s, ExportFormat::WebPage}, Case{u"wyniki.txt"_s, ExportFormat::WebPage}}) {
        const QString path = env.filePath(k.name);
        QString error;
        // ASSERT stops the test on the first failed save, printing the error text, so no later
        // case reads a file that was never written.
        ASSERT_TRUE(cyklar::saveClassificationExport(path, k.format, c, u"GP"_s, tournaments, Totals, &error))
            << error.toStdString();
        // The expected bytes come from the in-memory builders, so each saved file must equal them
        // byte for byte. Other tests check what those bytes contain.
        const QByteArray expected = k.format == ExportFormat::WebPage
                                        ? cyklar::classificationHtml(c, u"GP"_s, tournaments, Totals)
                                        : cyklar::classificationTextBytes(c, Totals);
        EXPECT_EQ(env.readFile(path), expected) << k.name.toStdString();
    }

    // The directory brak is never created, so the file cannot be opened and the save must fail.
    const QString unwritable = env.filePath(u"brak/wyniki.txt"_s);
    QString error;
    EXPECT_FALSE(cyklar::saveClassificationExport(unwritable, ExportFormat::Text, c, u"GP"_s, tournaments,
                                                  Totals, &error));
    EXPECT_TRUE(error.startsWith(u"Nie można zapisać pliku \""_s)) << error.toStdString();
    EXPECT_TRUE(error.contains(u"wyniki.txt"_s)) << error.toStdString();
}

TEST(ClassificationExport, TheChosenFilterDecidesTheFormatAndTheExtensionAdded)
{
    EXPECT_EQ(cyklar::exportFilters(), u"Plik tekstowy (*.txt);;Strona WWW (*.html)"_s);
    EXPECT_EQ(cyklar::exportFormatOfFilter(u"Plik tekstowy (*.txt)"_s), ExportFormat::Text);
    EXPECT_EQ(cyklar::exportFormatOfFilter(u"Strona WWW (*.html)"_s), ExportFormat::WebPage);
    // With no filter chosen, the format falls back to Text.
    EXPECT_EQ(cyklar::exportFormatOfFilter(QString()), ExportFormat::Text) << "nothing chosen";
    // exportFilter and exportFormatOfFilter invert each other for both formats.
    for (const ExportFormat format : {ExportFormat::Text, ExportFormat::WebPage})
        EXPECT_EQ(cyklar::exportFormatOfFilter(cyklar::exportFilter(format)), format);

    struct Case {
        QString chosen;
        ExportFormat format;
        QString path;
    };
    // exportPath adds the format's extension unless the name already ends with it, compared
    // without regard to case. So .HTML counts as .html, while wynikitxt has no dot and still gets
    // .txt.
    for (const Case &k : {
             Case{u"/d/wyniki"_s, ExportFormat::Text, u"/d/wyniki.txt"_s},
             Case{u"/d/wyniki"_s, ExportFormat::WebPage, u"/d/wyniki.html"_s},
             Case{u"/d/wyniki.txt"_s, ExportFormat::Text, u"/d/wyniki.txt"_s},
             Case{u"/d/wyniki.HTML"_s, ExportFormat::WebPage, u"/d/wyniki.HTML"_s},
             // Another extension is part of the name: the chosen format's own is added to it.
             Case{u"/d/wyniki.txt"_s, ExportFormat::WebPage, u"/d/wyniki.txt.html"_s},
             Case{u"/d/wyniki.html"_s, ExportFormat::Text, u"/d/wyniki.html.txt"_s},
             Case{u"/d/GP.2024"_s, ExportFormat::WebPage, u"/d/GP.2024.html"_s},
             Case{u"/d/wynikitxt"_s, ExportFormat::Text, u"/d/wynikitxt.txt"_s},
         })
        EXPECT_EQ(cyklar::exportPath(k.chosen, k.format), k.path) << k.chosen.toStdString();
}

TEST(ClassificationExport, TheNameOfferedAndTheTitleFollowTheSeries)
{
    // Only the series file's last extension is replaced, so earlier dots stay part of the name, as
    // in Liga.2024.
    EXPECT_EQ(cyklar::suggestedExportPath(u"/serie/GP2024.ddf"_s, ExportFormat::Text),
              u"/serie/GP2024.txt"_s);
    EXPECT_EQ(cyklar::suggestedExportPath(u"/serie/GP2024.ddf"_s, ExportFormat::WebPage),
              u"/serie/GP2024.html"_s);
    EXPECT_EQ(cyklar::suggestedExportPath(u"/serie/Liga.2024.ddf"_s, ExportFormat::Text),
              u"/serie/Liga.2024.txt"_s);
    // The title is the file name without its directory and without its last extension.
    EXPECT_EQ(cyklar::seriesTitle(u"/serie/GP2024.ddf"_s), u"GP2024"_s);
    EXPECT_EQ(cyklar::seriesTitle(u"/serie/Liga zimowa.2024.ddf"_s), u"Liga zimowa.2024"_s);
}

// A reader of semicolon tables as spreadsheets read them: a value in double quotes keeps ";"
// and line breaks, and a doubled quote inside stands for one. Nothing is trimmed.
QStringList splitSpreadsheetLine(QStringView line)
{
    QStringList values;
    QString value;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Inside quotes, a quote ends the quoted part unless another quote follows it, in
            // which case the pair stands for one quote. For example, "M;""x""" reads back as
            // M;"x".
            if (c != u'"')
                value += c;
            else if (i + 1 < line.size() && line[i + 1] == u'"')
                value += line[++i];
            else
                quoted = false;
        } else if (c == u'"') {
            // A quote starts quoting anywhere in a value, not only at its start, and the quote
            // itself is not kept.
            quoted = true;
        } else if (c == u';') {
            // std::exchange hands over the finished value and leaves an empty one for the next
            // cell.
            values << std::exchange(value, QString());
        } else {
            value += c;
        }
    }
    // The last value has no ';' after it, so it is added here. An empty line gives one empty
    // value, and "10;10;" gives three values, the last one empty.
    values << value;
    return values;
}

TEST(ClassificationExport, TextReadsBackWithTheSameColumns)
{
    // The IDs, names, districts and info hold ';', quotes and a tab, and each of these must
    // survive being written and read back.
    const QHash<QString, wirs::PlayerRecord> registers{
        {u"12;34"_s, player(u"\"Jaś\""_s, u"Kos"_s, u"1"_s, u"MA"_s, u"a\"b;c"_s)},
        {u"00002"_s, player(u"Ewa"_s, u"Nowak-\"Ryba\""_s, u"0"_s, u";"_s, u"\""_s)},
        {u"00003"_s, player(u"Olga"_s, u"Łoś"_s, u"0"_s, u"DS"_s, u"\ttab"_s)},
    };
    const cyklar::PlayerLookup lookup = [&](const QString &id) -> std::optional<wirs::PlayerRecord> {
        if (registers.contains(id))
            return registers.value(id);
        return std::nullopt;
    };
    Classification c;
    // 12;34 has the highest total, 10, so it sorts to the first data row. The ASSERT below checks
    // this before the test relies on it.
    c.setPoints(u"12;34"_s, 0, u"10"_s, lookup);
    c.setPoints(u"00002"_s, 1, u"7"_s, lookup);
    c.setPoints(u"00003"_s, 0, u"4"_s, lookup);
    c.setPoints(u"00003"_s, 1, u"1"_s, lookup);
    c.recalculateTotals();
    c.sort(Classification::Suma);

    const QList<QStringList> table = cyklar::classificationTable(c);
    ASSERT_EQ(table[1][Classification::ID], u"12;34"_s) << "the case this test is about";
    // The text ends with CR LF, so splitting it leaves one empty string after the last row.
    const QStringList lines =
        wirs::cp1250::toUnicode(cyklar::classificationTextBytes(c, QString())).split(u"\r\n"_s);
    ASSERT_EQ(lines.size(), table.size() + 1) << "one line per row, each ended by CR LF";
    EXPECT_EQ(lines.back(), QString());
    // Each line, the header included, must split back into exactly the matching row of the table.
    for (qsizetype r = 0; r < table.size(); ++r)
        EXPECT_EQ(splitSpreadsheetLine(lines[r]), table[r]) << lines[r].toStdString();
}

// What a test needs to know of a page: the attributes of its elements and the cells of its tables.
struct ParsedPage {
    QString error;        // empty when the page is well-formed
    QStringList elements; // every element's name, in document order
    // These four come from the html element's lang, the charset meta, the viewport meta's content,
    // and the title and h1 text.
    QString htmlLang;
    QString charset;
    QString viewport;
    QString title;
    QString heading;
    QList<QList<QStringList>> tables; // table, row, cell text
    QStringList headerHints;          // the title attributes of the first table's column titles
};

ParsedPage parsePage(const QByteArray &html)
{
    ParsedPage page;
    QXmlStreamReader xml(html);
    // Gathers the character data since the last start or end tag. The reader may hand one text
    // over in several pieces, and this keeps a cell's text whole.
    QString text;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QString name = xml.name().toString();
            page.elements << name;
            const QXmlStreamAttributes a = xml.attributes();
            if (name == u"html"_s)
                page.htmlLang = a.value(u"lang"_s).toString();
            else if (name == u"meta"_s && a.hasAttribute(u"charset"_s))
                page.charset = a.value(u"charset"_s).toString();
            else if (name == u"meta"_s && a.value(u"name"_s) == u"viewport"_s)
                page.viewport = a.value(u"content"_s).toString();
            else if (name == u"table"_s)
                page.tables.emplaceBack();
            else if (name == u"tr"_s && !page.tables.isEmpty())
                page.tables.back().emplaceBack();
            else if (name == u"th"_s && page.tables.size() == 1 && page.tables.back().size() == 1)
                page.headerHints << a.value(u"title"_s).toString();
            text.clear();
            break;
        }
        case QXmlStreamReader::Characters:
            text += xml.text();
            break;
        case QXmlStreamReader::EndElement: {
            const QStringView name = xml.name();
            // A cell's text is added to the last row of the current table. Cells that come before
            // any table or row are dropped.
            if ((name == u"td"_s || name == u"th"_s) && !page.tables.isEmpty() &&
                !page.tables.back().isEmpty())
                page.tables.back().back() << text;
            else if (name == u"title"_s)
                page.title = text;
            else if (name == u"h1"_s)
                page.heading = text;
            text.clear();
            break;
        }
        default:
            break;
        }
    }
    // On a parse error atEnd becomes true and the loop stops. The message and its line go into
    // error, and whatever was parsed before it stays in the page.
    if (xml.hasError())
        page.error = xml.errorString() + u" at line "_s + QString::number(xml.lineNumber());
    return page;
}

TEST(ClassificationExport, WebPageIsAWellFormedPageTitledWithTheSeriesAndItsTournaments)
{
    const Classification c = smallClassification(PolishPlayers);
    // The first tournament's name needs escaping. The tieBreak values differ, but only names and
    // file names reach the legend.
    const QList<TournamentEntry> tournaments{{u"Grand Prix <zima> & \"Łódź\""_s, u"/dane/gp/t1.pdx"_s, 0},
                                             {u"Drugi"_s, u"/dane/t2.pdx"_s, 1}};
    const QByteArray html = cyklar::classificationHtml(c, u"GP 2024 & <finał>"_s, tournaments, QString());
    // The doctype is checked as bytes, because parsePage keeps nothing of it.
    ASSERT_TRUE(html.startsWith("<!DOCTYPE html>\n")) << html.toStdString();
    const ParsedPage page = parsePage(html);
    ASSERT_TRUE(page.error.isEmpty()) << page.error.toStdString() << "\n" << html.toStdString();

    // The head starts with two metas, then the title and the style.
    EXPECT_EQ(page.elements.mid(0, 6),
              (QStringList{u"html"_s, u"head"_s, u"meta"_s, u"meta"_s, u"title"_s, u"style"_s}));
    EXPECT_EQ(page.elements.count(u"body"_s), 1);
    EXPECT_EQ(page.htmlLang, u"pl"_s);
    // The charset declared is the encoding of the bytes: the title's letters decode as UTF-8.
    EXPECT_EQ(page.charset, u"utf-8"_s);
    EXPECT_TRUE(page.viewport.contains(u"width=device-width"_s)) << page.viewport.toStdString();
    // The title and heading decode back to the raw series name, which shows the escaping was
    // applied once and not twice.
    EXPECT_EQ(page.title, u"GP 2024 & <finał>"_s);
    EXPECT_EQ(page.heading, u"GP 2024 & <finał>"_s);
    EXPECT_TRUE(html.contains("@media print")) << "a stylesheet for printing";

    ASSERT_EQ(page.tables.size(), 2);
    // The first table is the header row followed by the player rows, and every unescaped cell must
    // equal classificationTable.
    EXPECT_EQ(page.tables[0], cyklar::classificationTable(c)) << "the classification, every cell";
    // Only the eighth and ninth columns, the tournaments, carry a title hint. A missing attribute
    // reads as an empty string, so the seven others are empty.
    EXPECT_EQ(page.headerHints, (QStringList{{}, {}, {}, {}, {}, {}, {}, tournaments[0].name, u"Drugi"_s}))
        << "the points columns name their tournaments";
    // The legend drops the directories, so /dane/gp/t1.pdx shows as t1.pdx.
    EXPECT_EQ(page.tables[1], (QList<QStringList>{{u"Nr"_s, u"Turniej"_s, u"Plik"_s},
                                                  {u"1"_s, tournaments[0].name, u"t1.pdx"_s},
                                                  {u"2"_s, u"Drugi"_s, u"t2.pdx"_s}}))
        << "the legend of the points columns";
}

TEST(ClassificationExport, PrintoutHasATitleLineBoldColumnTitlesAndEveryColumn)
{
    // ScopedProcessFormats sets the formats for Cyklar for as long as it lives, that is, for this
    // test.
    const wirs::ScopedProcessFormats formats(wirs::Program::Cyklar);
    const Classification c = smallClassification(PolishPlayers);
    const cyklar::ClassificationPrintout printout =
        cyklar::classificationPrintout(c, u"GP2024.ddf"_s, QString(), QDate(2024, 3, 9));
    const QList<QStringList> table = cyklar::classificationTable(c);
    // The grid is the title row plus one row for each table row.
    ASSERT_EQ(printout.grid.size(), table.size() + 1);
    const QStringList &title = printout.grid[0];
    // The title row has the ten cells of every grid row: the file name and the date first, and a
    // row code last.
    ASSERT_EQ(title.size(), 10);
    EXPECT_EQ(title.first(2), (QStringList{u"GP2024.ddf"_s, u"2024-03-09"_s}));
    EXPECT_EQ(title.back(), u"T"_s) << "a text row, which does not widen the columns";
    // The column titles' row carries its own code in the last cell.
    EXPECT_EQ(printout.grid[1].back(), u"EB"_s);
    for (qsizetype r = 0; r < table.size(); ++r) {
        EXPECT_EQ(printout.grid[r + 1].first(9), table[r]);
        if (r > 0) {
            // Player rows leave the code cell empty.
            EXPECT_EQ(printout.grid[r + 1].back(), QString());
        }
    }
    using J = wirs::Justification;
    // Lp, WK, Suma and the two points columns are right-justified. The ID, although made of
    // digits, is left-justified like the other text columns.
    EXPECT_EQ(printout.justifications, (wirs::Justifications{J::Right, J::Left, J::Left, J::Right, J::Left,
                                                             J::Left, J::Right, J::Right, J::Right}));
}

} // namespace
