#include "../CyklarPrinters.h"
#include "../CyklarRegisters.h"
#include "Cp1250.h"
#include "RegisterLookup.h"
#include "ResultFile.h"
#include "Series.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using cyklar::Classification;
using cyklar::ResultLine;
using cyklar::Series;

namespace {

// ---- The result file ------------------------------------------------------------------------

struct ParseCase {
    const char *title;
    friend void PrintTo(const ParseCase &c, std::ostream *os) { *os << c.title; }
    QByteArray bytes;
    QString description;
    QList<ResultLine> lines;
};

const ParseCase ParseCases[] = {
    {"an unquoted blank ends the description", "Turniej Jesienny,x\r\n", u"Turniej"_s, {}},
    {"quotes keep blanks and commas; doubled quotes are one",
     "\"Turniej \"\"Jesienny\"\", 2024\"\r\n",
     u"Turniej \"Jesienny\", 2024"_s,
     {}},
    {"blanks before and between items are dropped",
     "Opis\r\n  00017 ,  12 ,zbędne\r\n\t00018,\t-3\r\n",
     u"Opis"_s,
     {{u"00017"_s, u"12"_s}, {u"00018"_s, u"-3"_s}}},
    {"a blank separates like a comma", "Opis\r\n00017 12 7\r\n", u"Opis"_s, {{u"00017"_s, u"12"_s}}},
    {"points are kept as written",
     "Opis\n00001,abc\n00002,\"1,5\"\n00003,+4\n",
     u"Opis"_s,
     {{u"00001"_s, u"abc"_s}, {u"00002"_s, u"1,5"_s}, {u"00003"_s, u"+4"_s}}},
    {"LF, CR LF and lone CR all end lines; the last needs none",
     "Opis\r00001,1\n00002,2\r\n00003,3",
     u"Opis"_s,
     {{u"00001"_s, u"1"_s}, {u"00002"_s, u"2"_s}, {u"00003"_s, u"3"_s}}},
    {"lines naming no result are skipped",
     "Opis\r\n\r\n00001\r\n,5\r\n   \r\n00002,\r\n00003,4\r\n",
     u"Opis"_s,
     {{u"00002"_s, u""_s}, {u"00003"_s, u"4"_s}}},
    {"Windows-1250 letters",
     "\"Puchar \xa3odzi\"\r\n\"\xa3\xf3"
     "d\x9f\",1\r\n",
     u"Puchar Łodzi"_s,
     {{u"Łódź"_s, u"1"_s}}},
    {"an empty first line gives no description", "\r\n00001,5\r\n", u""_s, {{u"00001"_s, u"5"_s}}},
    {"an empty file", "", u""_s, {}},
    {"an unterminated quote runs to the end of its line",
     "\"Opis, bez ko\xf1"
     "ca\r\n00001,5\r\n",
     u"Opis, bez ko\u0144ca"_s,
     {{u"00001"_s, u"5"_s}}},
};

class ParseResult : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseResult, Reads)
{
    const ParseCase &c = GetParam();
    const cyklar::ResultFile result = cyklar::parseResultFile(c.bytes);
    EXPECT_EQ(result.description, c.description);
    EXPECT_EQ(result.lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(Lines, ParseResult, ::testing::ValuesIn(ParseCases),
                         [](const auto &info) { return "Case" + std::to_string(info.index); });

// ---- Scoring a series against the registers --------------------------------------------------

class Scoring : public ::testing::Test {
protected:
    Scoring()
    {
        const QString federationDir = env.makeDir(u"ZOZA"_s);
        const QString localDir = env.makeDir(u"LOK"_s);
        cyklar::test::makeRegister(federationDir,
                                   {{u"00001"_s, u"Jan"_s, u"Kowalski"_s, u"2.5"_s, u"MA"_s, u"K"_s},
                                    {u"00002"_s, u"Ewa"_s, u"Zięba"_s, u"0"_s, u"SL"_s, u""_s}});
        cyklar::test::makeRegister(localDir,
                                   {{u"00001"_s, u"Inny"_s, u"Lokalny"_s, u"1"_s, u"DS"_s, u""_s},
                                    {u"90001"_s, u"Anna"_s, u"Nowak"_s, u"0.5"_s, u"GBR"_s, u"M"_s}});
        federation.open(federationDir);
        local.open(localDir);
        series.setLookup([this](const QString &id) { return lookup(id); });
    }

    QString result(const QString &name, const QByteArray &bytes) const
    {
        const QString path = env.filePath(name + u".pdx"_s);
        env.writeFile(path, bytes);
        return path;
    }

    // Opens a series of the given result files, each named after its description.
    QString open(const QStringList &resultFiles, const QStringList &regulamin = {})
    {
        QStringList lines{u"[Turnieje]"_s, u"IleT=%1"_s.arg(resultFiles.size())};
        for (int i = 0; i < resultFiles.size(); ++i)
            lines << u"Plik%1=%2"_s.arg(i + 1).arg(resultFiles[i]);
        lines << u"[Regulamin]"_s << regulamin;
        const QString ddf = env.filePath(u"seria.ddf"_s);
        env.writeFile(ddf, wirs::cp1250::fromUnicode(lines.join(u"\r\n"_s)));
        EXPECT_TRUE(series.open(ddf).opened);
        return ddf;
    }

    // The classification as "ID:total:points|points|..." per row, in order.
    QStringList table() const
    {
        QStringList rows;
        const Classification &c = series.classification();
        for (int r = 0; r < c.rowCount(); ++r) {
            QStringList points;
            for (int p = 0; p < c.pointsColumnCount(); ++p)
                points << c.cellText(r, Classification::FixedColumns + p);
            rows << c.cellText(r, Classification::ID) + u':' + c.cellText(r, Classification::Suma) + u':' +
                        points.join(u'|');
        }
        return rows;
    }

    QStringList names() const
    {
        QStringList list;
        for (const cyklar::TournamentEntry &e : series.entries())
            list << e.name;
        return list;
    }

    wirs::test::TestEnvironment env;
    wirs::RegisterTable federation;
    wirs::RegisterTable local;
    cyklar::RegisterLookup lookup{&federation, &local};
    Series series;
};

TEST_F(Scoring, TotalsPointsAcrossTournamentsAndNamesPlayersFromTheRegisters)
{
    open({result(u"t1"_s, "Pierwszy\r\n00001,10\r\n90001,5\r\n00099,-3\r\n00017,x\r\n 00002,4\r\n"),
          result(u"t2"_s, "Drugi\r\n00001,4\r\n00001,6\r\n00002,0\r\n"),
          result(u"t3"_s, "Trzeci\r\n90001,7\r\n17,3\r\n00002,-4\r\n")});
    EXPECT_EQ(names(), (QStringList{u"Pierwszy"_s, u"Drugi"_s, u"Trzeci"_s}));
    // The later of two lines of one identifier counts; "x" stays shown but adds nothing; a
    // negative total stays; "17" and "00017" are different players, and "00017" has no points.
    EXPECT_EQ(table(),
              (QStringList{u"00001:16:10|6|"_s, u"90001:12:5||7"_s, u"17:3:||3"_s, u"00099:-3:-3||"_s}));

    const Classification &c = series.classification();
    const auto rowOf = [&](const QString &id) {
        for (int r = 0; r < c.rowCount(); ++r)
            if (c.row(r).id == id)
                return r;
        return -1;
    };
    // The federation register is asked first; the local one only when it has nobody.
    EXPECT_EQ(c.row(rowOf(u"00001"_s)).name, u"Kowalski Jan"_s);
    EXPECT_EQ(c.row(rowOf(u"00001"_s)).wk, u"2.5"_s);
    EXPECT_EQ(c.row(rowOf(u"00001"_s)).district, u"MA"_s);
    EXPECT_EQ(c.row(rowOf(u"00001"_s)).info, u"K"_s);
    EXPECT_EQ(c.row(rowOf(u"90001"_s)).name, u"Nowak Anna"_s);
    EXPECT_EQ(c.row(rowOf(u"90001"_s)).district, u"GBR"_s);
    const cyklar::PlayerRow &nobody = c.row(rowOf(u"00099"_s));
    EXPECT_TRUE(nobody.name.isEmpty() && nobody.wk.isEmpty() && nobody.district.isEmpty() &&
                nobody.info.isEmpty());
    EXPECT_EQ(c.cellText(0, Classification::Lp), u"1"_s);
    EXPECT_EQ(c.cellText(3, Classification::Lp), u"4"_s);
    EXPECT_TRUE(lookup.takeError().isEmpty());
}

TEST_F(Scoring, RemovingAMiddleTournamentShiftsColumnsAndClosesUpTheTieBreakOrder)
{
    const QString ddf =
        open({result(u"t1"_s, "A\r\n00001,1\r\n"), result(u"t2"_s, "B\r\n00001,2\r\n00002,5\r\n"),
              result(u"t3"_s, "C\r\n00001,4\r\n"), result(u"t4"_s, "D\r\n90001,8\r\n")},
             {u"Waga1=3"_s, u"Waga2=2"_s, u"Waga3=4"_s});
    series.removeTournament(1);
    EXPECT_EQ(names(), (QStringList{u"A"_s, u"C"_s, u"D"_s}));
    QList<int> positions;
    for (const cyklar::TournamentEntry &e : series.entries())
        positions << e.tieBreak;
    EXPECT_EQ(positions, (QList<int>{0, 1, 2}));
    // 00002 scored only in the removed tournament and leaves the classification.
    EXPECT_EQ(table(), (QStringList{u"90001:8:||8"_s, u"00001:5:1|4|"_s}));
    EXPECT_EQ(series.classification().columnTitle(Classification::FixedColumns + 2), u"3"_s);

    ASSERT_TRUE(series.writeDefinition());
    Series again;
    ASSERT_TRUE(again.open(ddf).opened);
    EXPECT_EQ(again.entries(), series.entries());
}

TEST_F(Scoring, InsertingBeforeATournamentShiftsColumnsAndTheTieBreakOrderFollows)
{
    const QString ddf =
        open({result(u"t1"_s, "A\r\n00001,1\r\n"), result(u"t2"_s, "B\r\n00001,2\r\n00002,5\r\n"),
              result(u"t3"_s, "C\r\n00001,4\r\n")},
             {u"Waga1=3"_s, u"Waga2=2"_s});
    const QString inserted = result(u"nowy"_s, "Nowy\r\n00002,7\r\n90001,9\r\n");
    // Refused files change nothing, in the middle as at the end.
    EXPECT_EQ(series.insertBefore(1, env.filePath(u"brak.pdx"_s)), Series::AddResult::Unreadable);
    EXPECT_EQ(series.insertBefore(1, result(u"bez"_s, "\r\n00002,50\r\n")), Series::AddResult::NoDescription);
    EXPECT_EQ(names(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    EXPECT_EQ(series.classification().pointsColumnCount(), 3);

    ASSERT_EQ(series.insertBefore(1, inserted), Series::AddResult::Added);
    EXPECT_EQ(names(), (QStringList{u"A"_s, u"Nowy"_s, u"B"_s, u"C"_s}));
    QList<int> positions;
    for (const cyklar::TournamentEntry &e : series.entries())
        positions << e.tieBreak;
    EXPECT_EQ(positions, (QList<int>{0, 0, 2, 1})) << "C stays first of the order and B second";
    // Every player keeps his points under his tournaments; the new column is the second.
    EXPECT_EQ(table(), (QStringList{u"00002:12:|7|5|"_s, u"90001:9:|9||"_s, u"00001:7:1||2|4"_s}));
    EXPECT_EQ(series.classification().columnTitle(Classification::FixedColumns + 3), u"4"_s);

    // The file numbers tournaments and "Waga" keys by the new places.
    ASSERT_TRUE(series.writeDefinition());
    const QString written = wirs::cp1250::toUnicode(env.readFile(ddf));
    EXPECT_TRUE(written.contains(u"Nazwa2=Nowy\r\n"_s)) << written.toStdString();
    EXPECT_TRUE(written.contains(u"Waga1=4\r\n"_s)) << written.toStdString();
    EXPECT_TRUE(written.contains(u"Waga2=3\r\n"_s)) << written.toStdString();
    Series again;
    ASSERT_TRUE(again.open(ddf).opened);
    EXPECT_EQ(again.entries(), series.entries());

    // Before the first, and past the end (an empty list has no selected tournament to go before).
    ASSERT_EQ(series.insertBefore(0, result(u"p"_s, "P\r\n00001,10\r\n")), Series::AddResult::Added);
    ASSERT_EQ(series.insertBefore(99, result(u"k"_s, "K\r\n00001,100\r\n")), Series::AddResult::Added);
    EXPECT_EQ(names(), (QStringList{u"P"_s, u"A"_s, u"Nowy"_s, u"B"_s, u"C"_s, u"K"_s}));
    EXPECT_EQ(table().front(), u"00001:117:10|1||2|4|100"_s);
}

TEST_F(Scoring, RemovingTheOnlyTournamentClearsTheSeriesButNotItsFile)
{
    const QString ddf = open({result(u"t1"_s, "A\r\n00001,1\r\n")});
    const QByteArray written = env.readFile(ddf);
    series.removeTournament(0);
    EXPECT_FALSE(series.isOpen());
    EXPECT_TRUE(series.entries().isEmpty());
    EXPECT_EQ(series.classification().columnCount(), Classification::FixedColumns);
    EXPECT_EQ(series.classification().rowCount(), 0);
    EXPECT_TRUE(series.writeDefinition());
    EXPECT_EQ(env.readFile(ddf), written);
}

// Each tournament is totalled and ranked as soon as it is read: a player left without points is
// dropped at once, and equal totals end where the ranking after each tournament leaves them.
struct OpeningCase {
    const char *title;
    QList<QByteArray> resultFiles;
    QStringList table; // in the order of the ranking
    bool open;
};

TEST_F(Scoring, EachTournamentIsTotalledAndRankedAsSoonAsItIsRead)
{
    const OpeningCase cases[] = {
        {"equal totals keep the order the ranking after each tournament left them in",
         {"A\r\n00003,2\r\n00002,1\r\n00004,2\r\n", "B\r\n00000,1\r\n00002,2\r\n"},
         {u"00002:3:1|2"_s, u"00003:2:2|"_s, u"00004:2:2|"_s, u"00000:1:|1"_s},
         true},
        {"a player whose total fell to 0 is not shown, and comes back with every point he had",
         {"A\r\n00001,0\r\n00002,3\r\n", "B\r\n00001,5\r\n"},
         {u"00001:5:0|5"_s, u"00002:3:3|"_s},
         true},
        {"a tournament in which nobody scored does not close the series while it is read",
         {"Zera\r\n00001,0\r\n", "B\r\n00001,4\r\n"},
         {u"00001:4:0|4"_s},
         true},
        {"a series whose tournaments list nobody stays open", {"Pusty\r\n", "Pusty\r\n"}, {}, true},
        {"a series in which nobody scored is cleared once it is read",
         {"Pusty\r\n", "Zera\r\n00001,0\r\n00002,abc\r\n"},
         {},
         false},
    };
    for (const OpeningCase &c : cases) {
        SCOPED_TRACE(c.title);
        QStringList files;
        for (const QByteArray &bytes : c.resultFiles)
            files << result(u"t%1"_s.arg(files.size() + 1), bytes);
        const QString ddf = open(files);
        EXPECT_EQ(table(), c.table);
        EXPECT_EQ(series.isOpen(), c.open);
        EXPECT_EQ(series.entries().size(), c.open ? files.size() : 0);
        EXPECT_EQ(series.classification().pointsColumnCount(), c.open ? files.size() : 0);
        EXPECT_TRUE(env.readFile(ddf).startsWith("[Turnieje]\r\nIleT=2\r\n")) << "written back when read";
    }
}

TEST_F(Scoring, AddingAtTheEnd)
{
    open({result(u"t1"_s, "A\r\n00001,3\r\n")});
    const QString missing = env.filePath(u"brak.pdx"_s);
    EXPECT_EQ(series.addAtEnd(missing), Series::AddResult::Unreadable);
    EXPECT_EQ(series.addAtEnd(result(u"bez"_s, "\r\n00002,50\r\n")), Series::AddResult::NoDescription);
    EXPECT_EQ(series.addAtEnd(env.filePath(u"日本.pdx"_s)), Series::AddResult::PathNotStorable);
    EXPECT_EQ(table(), QStringList{u"00001:3:3"_s}) << "a refused file leaves no column and no player";

    series.sortClassification(Classification::Zawodnik);
    EXPECT_EQ(series.addAtEnd(result(u"t2"_s, "\"Drugi turniej\"\r\n90001,9\r\n")), Series::AddResult::Added);
    EXPECT_EQ(names(), (QStringList{u"A"_s, u"Drugi turniej"_s}));
    EXPECT_EQ(series.entries().back().resultFile, env.filePath(u"t2.pdx"_s));
    EXPECT_EQ(table(), (QStringList{u"90001:9:|9"_s, u"00001:3:3|"_s})) << "ordered by total again";

    Series closed;
    EXPECT_EQ(closed.addAtEnd(env.filePath(u"t2.pdx"_s)), Series::AddResult::NotOpen);
    EXPECT_EQ(closed.classification().columnCount(), Classification::FixedColumns);
}

TEST_F(Scoring, AddingATournamentInWhichNobodyScoredToASeriesWithoutPlayersClearsIt)
{
    open({});
    ASSERT_TRUE(series.isOpen());
    EXPECT_EQ(series.addAtEnd(result(u"t1"_s, "Zera\r\n00001,0\r\n")), Series::AddResult::Added);
    EXPECT_FALSE(series.isOpen());
    EXPECT_TRUE(series.entries().isEmpty());
    EXPECT_EQ(series.classification().pointsColumnCount(), 0);
}

TEST_F(Scoring, AddingAResultFileWithoutPlayersKeepsTheSeriesOpen)
{
    open({});
    EXPECT_EQ(series.addAtEnd(result(u"t1"_s, "Pusty\r\n")), Series::AddResult::Added);
    EXPECT_TRUE(series.isOpen());
    EXPECT_EQ(series.classification().pointsColumnCount(), 1);
    series.removeTournament(0);
    EXPECT_TRUE(series.isOpen()) << "nobody was classified, so nobody's going closes nothing";
    EXPECT_TRUE(series.entries().isEmpty());
    EXPECT_EQ(series.classification().pointsColumnCount(), 0);
    series.removeTournament(0);
    EXPECT_TRUE(series.isOpen());
}

TEST_F(Scoring, OpeningASecondSeriesShowsOnlyItsOwnTournamentsAndPlayers)
{
    open({result(u"t1"_s, "A\r\n00001,3\r\n00002,1\r\n")});
    const QString second = env.filePath(u"druga.ddf"_s);
    env.writeFile(second, "[Turnieje]\r\nIleT=1\r\nPlik1=" + env.filePath(u"t2.pdx"_s).toUtf8() + "\r\n");
    result(u"t2"_s, "B\r\n90001,7\r\n");
    ASSERT_TRUE(series.open(second).opened);
    EXPECT_EQ(names(), QStringList{u"B"_s});
    EXPECT_EQ(table(), QStringList{u"90001:7:7"_s});
}

TEST_F(Scoring, ClearingKeepsTheRulesAndTheSortDirections)
{
    open({result(u"t1"_s, "A\r\n00001,3\r\n")}, {u"Parami=TAK"_s, u"Wszystkie=NIE"_s, u"Lepsze=2"_s});
    series.sortClassification(Classification::ID);
    series.clear();
    EXPECT_FALSE(series.isOpen());
    EXPECT_EQ(series.definition().rules, (cyklar::SeriesRules{false, false, 2, 0, 0, 0, 0}));
    EXPECT_EQ(series.classification().sortDirection(Classification::ID), 1);
}

// A register that is not open names nobody, and says so once: the director must not take its
// players for players nobody knows.
TEST_F(Scoring, RegistersThatAreNotOpenNameNobodyAndSaySo)
{
    federation.close();
    open({result(u"t1"_s, "A\r\n00002,3\r\n90001,2\r\n")});
    const Classification &c = series.classification();
    ASSERT_EQ(c.rowCount(), 2);
    for (int r = 0; r < c.rowCount(); ++r) {
        if (c.row(r).id == u"00002"_s)
            EXPECT_TRUE(c.row(r).name.isEmpty());
        else
            EXPECT_EQ(c.row(r).name, u"Nowak Anna"_s); // the open register still names its players
    }
    EXPECT_EQ(lookup.takeError(), u"Baza ZOZA nie jest otwarta: jej zawodnicy są pokazani bez nazwisk."_s);
    EXPECT_TRUE(lookup.takeError().isEmpty());
}

// A season of four tournaments worked out by hand. Applied rules: the best three results of
// each player count, equal totals are split by tournament 4, then 2 (a result stands above no
// result), and players still equal share their place.
TEST_F(Scoring, TheRulesAppliedWhenAskedCountTheBestResultsAndSplitEqualTotals)
{
    const QString ddf = open(
        {result(u"t1"_s, "T1\r\nA,10\r\nB,9\r\nC,12\r\nE,5\r\nF,7\r\nG,abc\r\nH,4\r\nI,3\r\nJ,2\r\nK,-5\r\n"),
         result(u"t2"_s, "T2\r\nA,8\r\nB,9\r\nC,-3\r\nD,5\r\nF,8\r\nJ,-2\r\n"),
         result(u"t3"_s, "T3\r\nA,2\r\nB,6\r\nC,5\r\nD,5\r\nE,5\r\nG,4\r\nH,3\r\nI,4\r\nJ,-1\r\n"),
         result(u"t4"_s, "T4\r\nA,6\r\nC,7\r\nD,5\r\nE,5\r\nG,3\r\nJ,-1\r\n")},
        {u"Wszystkie=NIE"_s, u"Lepsze=3"_s, u"Waga1=4"_s, u"Waga2=2"_s, u"Stosuj=TAK"_s});
    const auto ranking = [this] {
        QStringList rows;
        const Classification &c = series.classification();
        for (int r = 0; r < c.rowCount(); ++r)
            rows << c.cellText(r, Classification::Lp) + u' ' + c.row(r).id + u' ' +
                        QString::number(c.row(r).total);
        return rows;
    };
    // A, B and C have 24 (A drops his 2, C his -3); C beats A in T4 and B has no T4 result. D, E
    // and F have 15: D and E tie in T4, D has a T2 result and E none; F has no T4 result. G's
    // "abc" is no result. H and I are equal everywhere. J's best three add up to 0: not shown.
    const QStringList expected{u"1 C 24"_s, u"2 A 24"_s, u"3 B 24"_s,  u"4 D 15"_s,  u"5 E 15"_s,
                               u"6 F 15"_s, u"7 G 7"_s,  u"8–9 H 7"_s, u"8–9 I 7"_s, u"10 K -5"_s};
    EXPECT_EQ(ranking(), expected);
    EXPECT_EQ(cyklar::totalsDescription(series.definition()),
              u"Suma: 3 najlepszych wyników zawodnika; przy równych sumach decydują wyniki turniejów 4, 2, "
              u"potem miejsca są dzielone."_s);
    EXPECT_TRUE(env.readFile(ddf).contains("Stosuj=TAK\r\n"));

    // Another column's order numbers the rows; ranking by total again shares the places.
    series.sortClassification(Classification::ID);
    EXPECT_EQ(series.classification().cellText(8, Classification::Lp), u"9"_s);
    series.sortClassification(Classification::Suma);
    EXPECT_EQ(ranking(), expected);

    // The plain sum: every result counts, J is back, and equal totals get numbers of their own.
    cyklar::SeriesRules plain = series.definition().rules;
    plain.applied = false;
    series.setRules(plain);
    QStringList totals;
    QStringList places;
    const Classification &c = series.classification();
    for (int r = 0; r < c.rowCount(); ++r) {
        totals << c.row(r).id + u' ' + QString::number(c.row(r).total);
        places << c.cellText(r, Classification::Lp);
    }
    totals.sort();
    EXPECT_EQ(totals, (QStringList{u"A 26"_s, u"B 24"_s, u"C 21"_s, u"D 15"_s, u"E 15"_s, u"F 15"_s, u"G 7"_s,
                                   u"H 7"_s, u"I 7"_s, u"J -2"_s, u"K -5"_s}));
    EXPECT_EQ(places, (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s,
                                   u"10"_s, u"11"_s}));
    ASSERT_TRUE(series.writeDefinition());
    EXPECT_FALSE(env.readFile(ddf).contains("Stosuj"))
        << "a definition that does not apply them stays as it was";

    // A tie-break tournament removed: the order closes up to T2 alone, and the rules still hold.
    plain.applied = true;
    series.setRules(plain);
    series.removeTournament(3);
    EXPECT_EQ(cyklar::scoringOf(series.definition()).tieBreakPlaces, QList<int>{1});
    EXPECT_EQ(ranking().mid(0, 3), (QStringList{u"1 B 24"_s, u"2 A 20"_s, u"3 F 15"_s}));
}

// Every change of an open series (a tournament added at the end, inserted, removed) gives the
// classification that reading its written definition afresh gives: the same players with the
// same points and totals. Random sequences, reproducible by their seed.
TEST_F(Scoring, EveryChangeGivesWhatReadingTheSeriesAfreshGives)
{
    // Points that let totals fall to 0 and rise again.
    const QList<QByteArray> pool = {
        "A\r\n00001,10\r\n00002,5\r\n", "B\r\n00001,-10\r\n00003,4\r\n",  "C\r\n00002,-5\r\n00001,30\r\n",
        "D\r\n00003,-4\r\n00004,7\r\n", "E\r\n00001,-30\r\n00004,-7\r\n", "F\r\n00005,0\r\n00002,5\r\n",
    };
    QStringList files;
    for (const QByteArray &bytes : pool)
        files << result(u"r%1"_s.arg(files.size()), bytes);
    const auto byId = [](const Classification &c) {
        QStringList rows;
        for (int r = 0; r < c.rowCount(); ++r) {
            QStringList points;
            for (int p = 0; p < c.pointsColumnCount(); ++p)
                points << c.cellText(r, Classification::FixedColumns + p);
            while (!points.isEmpty() && points.last().isEmpty())
                points.removeLast();
            rows << c.row(r).id + u':' + QString::number(c.row(r).total) + u':' + points.join(u'|') + u':' +
                        c.row(r).place;
        }
        rows.sort();
        return rows;
    };
    // Under applied rules the best two results count and the first tournament splits equal
    // totals, so the places shown are compared as well.
    const QStringList applied{u"Wszystkie=NIE"_s, u"Lepsze=2"_s, u"Waga1=1"_s, u"Stosuj=TAK"_s};
    for (quint32 seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        QRandomGenerator random(seed);
        const bool withRules = seed % 2 == 0;
        open({files[0]}, withRules ? applied : QStringList());
        for (int step = 0; step < 12 && series.isOpen(); ++step) {
            const int count = int(series.entries().size());
            const int action = int(random.bounded(3));
            if (action == 2 && count > 1)
                series.removeTournament(int(random.bounded(count)));
            else if (action == 1)
                series.insertBefore(int(random.bounded(count + 1)), files[int(random.bounded(pool.size()))]);
            else
                series.addAtEnd(files[int(random.bounded(pool.size()))]);
            if (!series.isOpen())
                break;
            ASSERT_TRUE(series.writeDefinition());
            Series fresh;
            ASSERT_TRUE(fresh.open(series.definition().path).opened);
            EXPECT_EQ(byId(series.classification()), byId(fresh.classification())) << "step " << step;
            EXPECT_EQ(fresh.definition().rules.applied, withRules);
        }
    }
}

} // namespace
