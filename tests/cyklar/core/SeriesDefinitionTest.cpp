/*
 * Checks how a series definition file is read, normalised, written back and reopened, and how the
 * result files it names are found. Most tests build a SeriesFolder of three one-player result
 * files and write a definition whose placeholders expand to their paths. They open it through
 * Series and compare the entries and rules with what is expected. Opening itself rewrites the
 * file, so the tests then compare those bytes and read them once more to confirm the definition
 * survives the round trip. Other tests call the parsing, writing, number and path functions
 * directly.
 */
#include "SeriesDefinition.h"
#include "../CyklarPrinters.h"
#include "Cp1250.h"
#include "NameCase.h"
#include "Series.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using cyklar::SeriesDefinition;
using cyklar::SeriesRules;
using cyklar::TournamentEntry;

namespace {

// A folder with three result files a, b and c; {A}, {B}, {C} in a text stand for their paths
// and {X} for a result file that does not exist.
class SeriesFolder {
public:
    // Each file's first line is "Opis a", "Opis b" or "Opis c"; an unquoted blank ends a
    // description, so each description reads as "Opis". Each file also holds one player, 00001,
    // with 5 points.
    SeriesFolder()
    {
        // toLatin1 is enough here because the three names are plain ASCII letters.
        for (const QString &name : {u"a"_s, u"b"_s, u"c"_s})
            env.writeFile(path(name), "Opis " + name.toLatin1() + "\r\n00001,5\r\n");
    }

    // Entry.file "brak" maps to the same path as the {X} placeholder, because both come from
    // env.filePath("brak.pdx"), and that file is never written.
    QString path(const QString &name) const { return env.filePath(name + u".pdx"_s); }

    // The replacement is plain text, so a placeholder counts only where it appears literally; it
    // may sit inside a longer value, as in "Plik1=  {A}  ".
    QString expand(QString text) const
    {
        text.replace(u"{A}"_s, path(u"a"_s));
        text.replace(u"{B}"_s, path(u"b"_s));
        text.replace(u"{C}"_s, path(u"c"_s));
        text.replace(u"{X}"_s, env.filePath(u"brak.pdx"_s));
        return text;
    }

    // Lines joined with CR LF, placeholders expanded, as Windows-1250 bytes.
    QByteArray file(const QStringList &lines) const
    {
        // A CR LF follows the last line too, so the expected text built from a ReadCase's written
        // lines can be compared byte for byte with what Series writes.
        return wirs::cp1250::fromUnicode(expand(lines.join(u"\r\n"_s) + u"\r\n"_s));
    }

    wirs::test::TestEnvironment env;
};

// Compact form of an expected TournamentEntry; ReadsAndWritesBack turns file into
// folder.path(file) and passes the fields on in this order.
struct Entry {
    QString name;
    QString file; // "a", "b", "c", or "brak" for the file that is not there
    // The tournament's 1-based place in the tie-break order, or 0 when it is outside it. For
    // example, Waga1=3 and Waga2=1 put tournament 3 at place 1 and tournament 1 at place 2.
    int tieBreak;
    // Set only for a listed result file that could not be found; such a tournament still keeps its
    // entry.
    bool missing = false;
};

// One definition file as typed, before placeholder expansion, with the entries and rules it must
// open to and the lines Series must leave in the file after opening.
struct ReadCase {
    const char *title;
    friend void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.title; }
    QStringList file;
    QList<Entry> entries;
    SeriesRules rules;
    QStringList written;
};

// Arguments follow the member order of the SeriesRules aggregate. Note that individual is true
// when Parami is NIE and false when it is TAK or empty.
SeriesRules rules(bool individual, bool all, int best = 0, int maxy = 0, int impy = 0, int indy = 0,
                  int team = 0)
{
    return {individual, all, best, maxy, impy, indy, team};
}

// Series always writes the [Turnieje] section before the [Regulamin] section.
QStringList writtenFile(const QStringList &turnieje, const QStringList &regulamin)
{
    return QStringList{u"[Turnieje]"_s} + turnieje + QStringList{u"[Regulamin]"_s} + regulamin;
}

// Any Waga lines come first in [Regulamin], followed by the seven fixed keys in a fixed order. The
// defaults describe an individual series that counts every tournament.
QStringList defaultRegulamin(const QStringList &waga = {})
{
    return waga + QStringList{u"Parami=NIE"_s, u"Wszystkie=TAK"_s, u"Lepsze=0"_s, u"Maxy=0"_s,
                              u"Impy=0"_s,     u"Indy=0"_s,        u"Team=0"_s};
}

// What a definition without a usable tournament count is written as; the new-file test compares
// against it too.
const QStringList EmptyWritten = writtenFile({u"IleT=0"_s}, defaultRegulamin());

// Tournaments are read only up to the IleT count, and a Plik value left empty makes no tournament.
// Key and section names match in any letter case, the first occurrence of a key wins, and a
// repeated [Turnieje] header adds nothing. When no tournament is read, the rules fall back to
// their defaults whatever [Regulamin] holds. In the gap case, Waga3 is absent, so Waga4 is
// ignored.
const ReadCase ReadCases[] = {
    {"no count: empty series with default rules whatever Regulamin says",
     {u"[Turnieje]"_s, u"Nazwa1=A"_s, u"Plik1={A}"_s, u"[Regulamin]"_s, u"Parami=TAK"_s, u"Wszystkie=NIE"_s,
      u"Lepsze=4"_s, u"Waga1=1"_s},
     {},
     rules(true, true),
     EmptyWritten},
    {"count 0 likewise",
     {u"[Turnieje]"_s, u"IleT=0"_s, u"Nazwa1=A"_s, u"Plik1={A}"_s, u"[Regulamin]"_s, u"Maxy=3"_s,
      u"Wszystkie=NIE"_s},
     {},
     rules(true, true),
     EmptyWritten},
    {"count that is not a number reads as 0",
     {u"[Turnieje]"_s, u"IleT=2x"_s, u"Plik1={A}"_s},
     {},
     rules(true, true),
     EmptyWritten},
    {"lower-case nie is individual, tak counts all",
     {u"[Turnieje]"_s, u"IleT=1"_s, u"Nazwa1=Jesień"_s, u"Plik1={A}"_s, u"[Regulamin]"_s, u"Parami=nie"_s,
      u"Wszystkie=Tak"_s, u"Lepsze=3"_s},
     {{u"Jesień"_s, u"a"_s, 0}},
     rules(true, true),
     writtenFile({u"IleT=1"_s, u"Nazwa1=Jesień"_s, u"Plik1={A}"_s}, defaultRegulamin())},
    {"empty Parami means pairs; NIE everywhere with zeros counts all",
     {u"[Turnieje]"_s, u"IleT=1"_s, u"Nazwa1=A"_s, u"Plik1={A}"_s, u"[Regulamin]"_s, u"Parami="_s,
      u"Wszystkie=NIE"_s, u"Lepsze=0"_s, u"Maxy=0"_s, u"Impy=0"_s, u"Indy=0"_s, u"Team=0"_s},
     {{u"A"_s, u"a"_s, 0}},
     rules(false, true),
     writtenFile({u"IleT=1"_s, u"Nazwa1=A"_s, u"Plik1={A}"_s},
                 {u"Parami=TAK"_s, u"Wszystkie=TAK"_s, u"Lepsze=0"_s, u"Maxy=0"_s, u"Impy=0"_s, u"Indy=0"_s,
                  u"Team=0"_s})},
    {"best 3 wins over the type counts, which are written back as 0",
     {u"[Turnieje]"_s, u"IleT=1"_s, u"Nazwa1=A"_s, u"Plik1={A}"_s, u"[Regulamin]"_s, u"Wszystkie=NIE"_s,
      u"Lepsze=3"_s, u"Maxy=2"_s, u"Parami=NIE"_s},
     {{u"A"_s, u"a"_s, 0}},
     rules(true, false, 3),
     writtenFile({u"IleT=1"_s, u"Nazwa1=A"_s, u"Plik1={A}"_s},
                 {u"Parami=NIE"_s, u"Wszystkie=NIE"_s, u"Lepsze=3"_s, u"Maxy=0"_s, u"Impy=0"_s, u"Indy=0"_s,
                  u"Team=0"_s})},
    {"type counts that add up to 0 count every tournament and are written back as 0",
     {u"[Turnieje]"_s, u"IleT=1"_s, u"Nazwa1=A"_s, u"Plik1={A}"_s, u"[Regulamin]"_s, u"Wszystkie=NIE"_s,
      u"Lepsze=0"_s, u"Maxy=2"_s, u"Impy=-2"_s},
     {{u"A"_s, u"a"_s, 0}},
     rules(false, true),
     writtenFile({u"IleT=1"_s, u"Nazwa1=A"_s, u"Plik1={A}"_s},
                 {u"Parami=TAK"_s, u"Wszystkie=TAK"_s, u"Lepsze=0"_s, u"Maxy=0"_s, u"Impy=0"_s, u"Indy=0"_s,
                  u"Team=0"_s})},
    {"type counts; a count that is not a whole number is 0",
     {u"[Turnieje]"_s, u"IleT=1"_s, u"Nazwa1=A"_s, u"Plik1={A}"_s, u"[Regulamin]"_s, u"Wszystkie=NIE"_s,
      u"Lepsze=-1"_s, u"Maxy=2"_s, u"Impy=1.5"_s, u"Indy=-1"_s, u"Team=+4"_s, u"Parami=NIE"_s},
     {{u"A"_s, u"a"_s, 0}},
     rules(true, false, -1, 2, 0, -1, 4),
     writtenFile({u"IleT=1"_s, u"Nazwa1=A"_s, u"Plik1={A}"_s},
                 {u"Parami=NIE"_s, u"Wszystkie=NIE"_s, u"Lepsze=-1"_s, u"Maxy=2"_s, u"Impy=0"_s, u"Indy=-1"_s,
                  u"Team=4"_s})},
    {"Waga numbers the tie-break order and stops at the first gap",
     {u"[Turnieje]"_s, u"IleT=3"_s, u"Nazwa1=A"_s, u"Plik1={A}"_s, u"Nazwa2=B"_s, u"Plik2={B}"_s,
      u"Nazwa3=C"_s, u"Plik3={C}"_s, u"[Regulamin]"_s, u"Waga1=3"_s, u"Waga2=1"_s, u"Waga4=2"_s},
     {{u"A"_s, u"a"_s, 2}, {u"B"_s, u"b"_s, 0}, {u"C"_s, u"c"_s, 1}},
     rules(false, true),
     writtenFile({u"IleT=3"_s, u"Nazwa1=A"_s, u"Plik1={A}"_s, u"Nazwa2=B"_s, u"Plik2={B}"_s, u"Nazwa3=C"_s,
                  u"Plik3={C}"_s},
                 {u"Waga2=1"_s, u"Waga1=3"_s, u"Parami=TAK"_s, u"Wszystkie=TAK"_s, u"Lepsze=0"_s, u"Maxy=0"_s,
                  u"Impy=0"_s, u"Indy=0"_s, u"Team=0"_s})},
    {"Waga 0 ends the order",
     {u"[Turnieje]"_s, u"IleT=2"_s, u"Nazwa1=A"_s, u"Plik1={A}"_s, u"Nazwa2=B"_s, u"Plik2={B}"_s,
      u"[Regulamin]"_s, u"Waga1=2"_s, u"Waga2=0"_s, u"Waga3=1"_s, u"Wszystkie=TAK"_s},
     {{u"A"_s, u"a"_s, 0}, {u"B"_s, u"b"_s, 1}},
     rules(false, true),
     writtenFile({u"IleT=2"_s, u"Nazwa1=A"_s, u"Plik1={A}"_s, u"Nazwa2=B"_s, u"Plik2={B}"_s},
                 {u"Waga1=2"_s, u"Parami=TAK"_s, u"Wszystkie=TAK"_s, u"Lepsze=0"_s, u"Maxy=0"_s, u"Impy=0"_s,
                  u"Indy=0"_s, u"Team=0"_s})},
    {"a missing result file stays listed and is written back; no file is no tournament; the order follows "
     "the tournament, not the number",
     {u"[Turnieje]"_s, u"IleT=4"_s, u"Nazwa1=A"_s, u"Plik1={X}"_s, u"Nazwa2=B"_s, u"Plik2="_s, u"Nazwa3=C"_s,
      u"Plik3={C}"_s, u"Nazwa4=B2"_s, u"Plik4={B}"_s, u"[Regulamin]"_s, u"Waga1=1"_s, u"Waga2=4"_s,
      u"Waga3=3"_s, u"Parami=NIE"_s, u"Wszystkie=TAK"_s},
     {{u"A"_s, u"brak"_s, 1, true}, {u"C"_s, u"c"_s, 3}, {u"B2"_s, u"b"_s, 2}},
     rules(true, true),
     writtenFile({u"IleT=3"_s, u"Nazwa1=A"_s, u"Plik1={X}"_s, u"Nazwa2=C"_s, u"Plik2={C}"_s, u"Nazwa3=B2"_s,
                  u"Plik3={B}"_s},
                 defaultRegulamin({u"Waga1=1"_s, u"Waga3=2"_s, u"Waga2=3"_s}))},
    {"a nameless tournament takes its description; names and paths are written trimmed",
     {u"[Turnieje]"_s, u"IleT=2"_s, u"Nazwa1="_s, u"Plik1=  {A}  "_s, u"Nazwa2=\"  Puchar  \""_s,
      u"Plik2={B}"_s, u"[Regulamin]"_s, u"Parami=NIE"_s, u"Wszystkie=TAK"_s},
     {{u"Opis"_s, u"a"_s, 0}, {u"  Puchar  "_s, u"b"_s, 0}},
     rules(true, true),
     writtenFile({u"IleT=2"_s, u"Nazwa1=Opis"_s, u"Plik1={A}"_s, u"Nazwa2=Puchar"_s, u"Plik2={B}"_s},
                 defaultRegulamin())},
    {"a value in single quotes loses them; blanks and Ctrl-Z around values are no part of them",
     {u"[Turnieje]"_s, u"IleT='2'"_s, u"Nazwa1='Jesień'"_s, u"Plik1 = \"{A}\""_s, u"Nazwa2=\t'Lato\"\x1a"_s,
      u"Plik2={B}\x1a"_s, u"[Regulamin]"_s, u"Waga1=\v2\f"_s, u"Parami='nie'"_s},
     {{u"Jesień"_s, u"a"_s, 0}, {u"'Lato\""_s, u"b"_s, 1}},
     rules(true, true),
     writtenFile({u"IleT=2"_s, u"Nazwa1=Jesień"_s, u"Plik1={A}"_s, u"Nazwa2='Lato\""_s, u"Plik2={B}"_s},
                 defaultRegulamin({u"Waga1=2"_s}))},
    {"names of keys and sections in any case; the first of a name wins; count beyond the keys",
     {u"[turnieje]"_s, u"ILET=999999999"_s, u"NAZWA1=\"Pierwszy\""_s, u"nazwa1=Drugi"_s, u"plik1={A}"_s,
      u"[Turnieje]"_s, u"Nazwa2=Ukryty"_s, u"Plik2={B}"_s, u"[REGULAMIN]"_s, u"parami=nie"_s,
      u"wszystkie=tak"_s, u"Inne=1"_s},
     {{u"Pierwszy"_s, u"a"_s, 0}},
     rules(true, true),
     writtenFile({u"IleT=1"_s, u"Nazwa1=Pierwszy"_s, u"Plik1={A}"_s}, defaultRegulamin())},
};

class ReadDefinition : public ::testing::TestWithParam<ReadCase> {};

// Each case gets its own folder, so the files written by one case cannot affect another.
TEST_P(ReadDefinition, ReadsAndWritesBack)
{
    const ReadCase &c = GetParam();
    SeriesFolder folder;
    const QString ddf = folder.env.filePath(u"seria.ddf"_s);
    folder.env.writeFile(ddf, folder.file(c.file));

    cyklar::Series series;
    // Only open is called, and nothing is written explicitly, so the bytes checked below are the
    // ones opening itself wrote.
    const cyklar::Series::OpenResult result = series.open(ddf);
    ASSERT_TRUE(result.opened);
    EXPECT_TRUE(result.writeError.isEmpty());
    EXPECT_EQ(series.definition().path, ddf);

    QList<TournamentEntry> expected;
    for (const Entry &e : c.entries)
        expected.append({e.name, folder.path(e.file), e.tieBreak, e.missing});
    EXPECT_EQ(series.entries(), expected);
    EXPECT_EQ(series.definition().rules, c.rules);
    // Missing tournaments keep a points column too: the missing-file case expects three columns
    // for three entries.
    EXPECT_EQ(series.classification().pointsColumnCount(), expected.size());

    // This shows the normalisation: renumbered tournaments, renumbered Waga keys, trimmed names
    // and paths, and rules made consistent.
    EXPECT_EQ(folder.env.readFile(ddf), folder.file(c.written));

    // What was written reads back as the same definition, names trimmed.
    cyklar::Series again;
    ASSERT_TRUE(again.open(ddf).opened);
    // Names are written trimmed, so a quoted "  Puchar  " reads back as "Puchar" while every other
    // field must match exactly.
    for (TournamentEntry &e : expected)
        e.name = wirs::trimText(e.name);
    EXPECT_EQ(again.entries(), expected);
    EXPECT_EQ(again.definition().rules, c.rules);
}

// Titles contain blanks, which gtest does not allow in parameter names, so each case is named by
// its index instead.
INSTANTIATE_TEST_SUITE_P(Files, ReadDefinition, ::testing::ValuesIn(ReadCases),
                         [](const auto &info) { return "Case" + std::to_string(info.index); });

// The callback receives each resolved result path with the tournament's 0-based place and returns
// an empty string here. A missing file is passed as an empty path, so the callback still runs once
// per listed tournament.
TEST(SeriesDefinition, LoadsEachListedTournamentAtItsPlaceAsSoonAsItIsListed)
{
    SeriesFolder folder;
    cyklar::DefinitionFileText file{folder.file(
        {u"[Turnieje]"_s, u"IleT=3"_s, u"Plik1={A}"_s, u"Plik2={X}"_s, u"Nazwa3=C"_s, u"Plik3={C}"_s})};
    SeriesDefinition definition;
    QList<std::pair<QString, int>> calls;
    cyklar::parseSeriesDefinition(u"s.ddf"_s, file, definition, [&](const QString &path, int place) {
        calls.append({path, place});
        // The entry already sits at index place when the callback runs, so its results can be
        // stored against it.
        EXPECT_EQ(definition.entries.size(), place + 1) << "the entry is listed before its results are read";
        return QString();
    });
    // A file that is not there keeps its place, and nothing is read for it.
    EXPECT_EQ(calls, (QList<std::pair<QString, int>>{
                         {folder.path(u"a"_s), 0}, {QString(), 1}, {folder.path(u"c"_s), 2}}));
    // With neither a name nor a description the file's base name names the tournament.
    EXPECT_EQ(definition.entries[0].name, u"a"_s);
    // "brak" is the base name of the {X} file, which does not exist.
    EXPECT_EQ(definition.entries[1].name, u"brak"_s);
    EXPECT_TRUE(definition.entries[1].missing);
    EXPECT_EQ(definition.entries[2].name, u"C"_s);
}

TEST(SeriesDefinition, WritesTheTieBreakOrderInTheOrderOfTheTournamentsThatCarryIt)
{
    SeriesDefinition d;
    d.path = u"x.ddf"_s;
    // The tie-break values 2, 0 and 1 come out as "Waga2=1" for the first tournament and "Waga1=3"
    // for the third, written in tournament order. Maxy and Team are kept because Wszystkie is off,
    // no best count is set and the type counts add up to 3.
    d.entries = {
        {u"Wiosna"_s, u"C:\\w.pdx"_s, 2}, {u"Lato"_s, u"C:\\l.pdx"_s, 0}, {u"Żurek"_s, u"C:\\z.pdx"_s, 1}};
    d.rules = {false, false, 0, 1, 0, 0, 2};
    const QByteArray expected =
        "[Turnieje]\r\nIleT=3\r\nNazwa1=Wiosna\r\nPlik1=C:\\w.pdx\r\nNazwa2=Lato\r\n"
        "Plik2=C:\\l.pdx\r\nNazwa3=\xaf"
        "urek\r\nPlik3=C:\\z.pdx\r\n[Regulamin]\r\nWaga2=1\r\n"
        "Waga1=3\r\nParami=TAK\r\nWszystkie=NIE\r\nLepsze=0\r\nMaxy=1\r\nImpy=0\r\nIndy=0\r\n"
        "Team=2\r\n";
    // seriesDefinitionBytes yields the bytes that writeSeriesDefinition would put in the file,
    // encoded as Windows-1250 with CR LF endings.
    EXPECT_EQ(cyklar::seriesDefinitionBytes(d), expected);
}

TEST(SeriesDefinition, ANameInQuotesKeepsThemThroughAWriteAndARead)
{
    SeriesFolder folder;
    // A name enclosed in a matching pair of quotes is wrapped once more in double quotes, so the
    // reader, which strips one enclosing pair, gives it back unchanged. Unmatched or lone quotes
    // are written bare.
    const std::pair<QString, QByteArray> cases[] = {
        {u"\"Memoriał\""_s, "Nazwa1=\"\"Memoria\xb3\"\"\r\n"},
        {u"'Memoriał'"_s, "Nazwa1=\"'Memoria\xb3'\"\r\n"},
        {u"'Memoriał\""_s, "Nazwa1='Memoria\xb3\"\r\n"},
        {u"\""_s, "Nazwa1=\"\r\n"},
    };
    for (const auto &[name, line] : cases) {
        SeriesDefinition d;
        d.path = folder.env.filePath(u"q.ddf"_s);
        d.entries = {{name, folder.path(u"a"_s), 0}};
        ASSERT_TRUE(cyklar::writeSeriesDefinition(d));
        EXPECT_TRUE(folder.env.readFile(d.path).contains(line)) << name.toStdString();
        cyklar::Series series;
        ASSERT_TRUE(series.open(d.path).opened);
        // Exactly one entry must exist, otherwise front() below has nothing to return.
        ASSERT_EQ(series.entries().size(), 1);
        EXPECT_EQ(series.entries().front().name, name);
    }
}

// How Windows reads a definition file whatever editor saved it: a lone CR or an LF alone ends a
// line, a byte-order mark makes the text UTF-8, and the Ctrl-Z that DOS editors leave at the end
// is a blank.
TEST(SeriesDefinition, ReadsLineEndsMarksAndEndOfFileAsWindowsDoes)
{
    const QStringList lines = {u"[Turnieje]"_s,  u"IleT=2"_s,        u"Nazwa1=Łódź"_s, u"Plik1={A}"_s,
                               u"Nazwa2=Żory"_s, u"Plik2={B}"_s,     u"[Regulamin]"_s, u"Waga1=2"_s,
                               u"Parami=NIE"_s,  u"Wszystkie=NIE"_s, u"Maxy=1"_s,      u"Team=1"_s};
    struct Case {
        const char *title;
        QByteArray (*encode)(const QString &);
        QString separator;
        QByteArray before, after;
    };
    const auto windows1250 = [](const QString &text) { return wirs::cp1250::fromUnicode(text); };
    const auto utf8 = [](const QString &text) { return text.toUtf8(); };
    // The lone CR case also ends the text with a CR. The UTF-8 case puts the byte-order mark
    // before the text and a CR LF after it.
    const Case cases[] = {
        {"lone CR", windows1250, u"\r"_s, {}, "\r"},
        {"LF", windows1250, u"\n"_s, {}, {}},
        {"CR and LF mixed, blank lines", windows1250, u"\r\r\n\n"_s, {}, {}},
        {"Ctrl-Z after the last line", windows1250, u"\r\n"_s, {}, "\x1a"},
        {"UTF-8 with its mark", utf8, u"\r\n"_s, "\xEF\xBB\xBF", "\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        SeriesFolder folder;
        const QString ddf = folder.env.filePath(u"seria.ddf"_s);
        // Placeholders are expanded before encoding, so the paths go through the same encoding as
        // the rest of the text.
        folder.env.writeFile(ddf, c.before + c.encode(folder.expand(lines.join(c.separator))) + c.after);

        cyklar::Series series;
        ASSERT_TRUE(series.open(ddf).opened);
        EXPECT_EQ(series.entries(), (QList<TournamentEntry>{{u"Łódź"_s, folder.path(u"a"_s), 0},
                                                            {u"Żory"_s, folder.path(u"b"_s), 1}}));
        // Wszystkie=NIE holds because Maxy and Team add up to 2; if the type counts added up to 0,
        // every tournament would be counted instead.
        EXPECT_EQ(series.definition().rules, rules(true, false, 0, 1, 0, 0, 1));
        // Written back as a definition file is always written.
        EXPECT_EQ(folder.env.readFile(ddf),
                  folder.file(writtenFile(
                      {u"IleT=2"_s, u"Nazwa1=Łódź"_s, u"Plik1={A}"_s, u"Nazwa2=Żory"_s, u"Plik2={B}"_s},
                      {u"Waga1=2"_s, u"Parami=NIE"_s, u"Wszystkie=NIE"_s, u"Lepsze=0"_s, u"Maxy=1"_s,
                       u"Impy=0"_s, u"Indy=0"_s, u"Team=1"_s})));
    }
}

TEST(SeriesDefinition, AShortenedTieBreakOrderReadsBackShort)
{
    SeriesFolder folder;
    const QString ddf = folder.env.filePath(u"s.ddf"_s);
    folder.env.writeFile(
        ddf, folder.file({u"[Turnieje]"_s, u"IleT=3"_s, u"Plik1={A}"_s, u"Plik2={B}"_s, u"Plik3={C}"_s,
                          u"[Regulamin]"_s, u"Waga1=1"_s, u"Waga2=2"_s, u"Waga3=3"_s}));
    cyklar::Series series;
    ASSERT_TRUE(series.open(ddf).opened);
    // setTieBreakOrder takes 0-based indexes in order, so {2} gives the third tournament place 1
    // and drops the first two from the order.
    series.setTieBreakOrder({2});
    ASSERT_TRUE(series.writeDefinition());

    cyklar::Series again;
    ASSERT_TRUE(again.open(ddf).opened);
    QList<int> positions;
    for (const TournamentEntry &e : again.entries())
        positions.append(e.tieBreak);
    // Reading back gives the first two tournaments 0 for no place and the third place 1.
    EXPECT_EQ(positions, (QList<int>{0, 0, 1}));
}

TEST(SeriesDefinition, AMissingFileIsANewSeriesCreatedAtOnce)
{
    wirs::test::TestEnvironment env;
    const QString ddf = env.filePath(u"nowa.ddf"_s);
    cyklar::Series series;
    // A definition path with no file behind it opens as an empty series and is written at once, so
    // the file exists afterwards.
    ASSERT_TRUE(series.open(ddf).opened);
    EXPECT_TRUE(series.isOpen());
    EXPECT_EQ(env.readFile(ddf), wirs::cp1250::fromUnicode(EmptyWritten.join(u"\r\n"_s) + u"\r\n"_s));
}

TEST(SeriesDefinition, AFileThatCannotBeReadIsNotOverwrittenAndTheOpenSeriesStays)
{
    SeriesFolder folder;
    const QString first = folder.env.filePath(u"pierwsza.ddf"_s);
    folder.env.writeFile(first, folder.file({u"[Turnieje]"_s, u"IleT=1"_s, u"Plik1={A}"_s}));
    cyklar::Series series;
    ASSERT_TRUE(series.open(first).opened);

    // The test uses a directory as the path, so the file exists but cannot be read as one.
    const QString unreadable = folder.env.makeDir(u"katalog.ddf"_s);
    const cyklar::Series::OpenResult result = series.open(unreadable);
    EXPECT_FALSE(result.opened);
    EXPECT_EQ(result.readError, u"Nie można odczytać pliku %1"_s.arg(unreadable));
    // A failed open leaves the previous series untouched: its path, its one tournament and the one
    // player from a.pdx.
    EXPECT_EQ(series.definition().path, first);
    EXPECT_EQ(series.entries().size(), 1);
    EXPECT_EQ(series.classification().rowCount(), 1);
}

TEST(SeriesDefinition, AFailedWriteSaysSoAndKeepsTheSeries)
{
    wirs::test::TestEnvironment env;
    // The folder "brak" is never created, so writing into it fails.
    const QString ddf = env.filePath(u"brak/seria.ddf"_s);
    cyklar::Series series;
    const cyklar::Series::OpenResult result = series.open(ddf);
    // The series still opens, and writeError carries the fixed message followed by the reason.
    EXPECT_TRUE(result.opened);
    EXPECT_TRUE(result.writeError.startsWith(u"Nie można zapisać definicji serii w pliku %1: "_s.arg(ddf)))
        << result.writeError.toStdString();
    EXPECT_TRUE(series.isOpen());
    EXPECT_FALSE(QFile::exists(ddf));
}

TEST(SeriesDefinition, NothingIsWrittenWithoutAnOpenSeries)
{
    // The definition has no path set, and writing it reports success with no error.
    SeriesDefinition closed;
    closed.entries = {{u"A"_s, u"a.pdx"_s, 1}};
    QString error;
    EXPECT_TRUE(cyklar::writeSeriesDefinition(closed, &error));
    EXPECT_TRUE(error.isEmpty());
}

// When Wszystkie is on, the best count and all type counts are cleared. When it is off, a positive
// best count wins and clears the type counts. Type counts that add up to 0 switch Wszystkie on and
// are cleared, which also drops a negative best count. Otherwise everything is kept as set,
// including a negative best count.
TEST(SeriesRules, InvariantsHoldAfterEverySetting)
{
    struct Case {
        SeriesRules in, out;
    };
    const Case cases[] = {
        {rules(true, true, 3, 1, 1, 1, 1), rules(true, true)},
        {rules(false, false, 2, 1, 0, 0, 4), rules(false, false, 2)},
        {rules(true, false, 0, 0, 0, 0, 0), rules(true, true)},
        {rules(true, false, -2, 0, 0, 0, 0), rules(true, true)},
        {rules(false, false, 0, 2, -2, 0, 0), rules(false, true)},
        {rules(true, false, -1, 0, 3, -1, -2), rules(true, true)},
        {rules(true, false, 0, 2, 0, 0, -1), rules(true, false, 0, 2, 0, 0, -1)},
    };
    for (const Case &c : cases) {
        cyklar::Series series;
        series.setRules(c.in);
        EXPECT_EQ(series.definition().rules, c.out);
    }
}

// Surrounding blanks are dropped and one sign is allowed, but the rest must be decimal digits
// within int range. Anything else, including overflow, gives no value.
TEST(WholeNumber, AcceptsOnlyWholeDecimalNumbers)
{
    const std::pair<QString, std::optional<int>> cases[] = {
        {u"12"_s, 12},
        {u" -7 "_s, -7},
        {u"+4"_s, 4},
        {u"0"_s, 0},
        {u""_s, std::nullopt},
        {u"-"_s, std::nullopt},
        {u"1.5"_s, std::nullopt},
        {u"12a"_s, std::nullopt},
        {u"2147483647"_s, 2147483647},
        {u"-2147483648"_s, -2147483647 - 1},
        {u"2147483648"_s, std::nullopt},
        {u"99999999999999999999"_s, std::nullopt},
        {u"1 2"_s, std::nullopt},
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(cyklar::parseWholeNumber(text), value) << text.toStdString();
}

// A result file is found as the programs find register folders, wherever the definition moved.
TEST(SeriesDefinition, ResultFilesAreFoundBesideTheDefinitionInAnyCaseAndThroughTheWinePrefix)
{
    // A stored path is tried relative to the definition's folder, with either slash, and each part
    // is matched in any letter case. A path on drive C: is looked up under drive_c of WINEPREFIX,
    // and an absolute path is kept as it is. A file that is not found, or a folder, gives an empty
    // string.
    wirs::test::TestEnvironment env;
    env.makeDir(u"serie/wyniki"_s);
    env.writeFile(env.filePath(u"serie/wyniki/GP1.PDX"_s), "Opis\r\n");
    env.writeFile(env.filePath(u"serie/gp2.pdx"_s), "Opis\r\n");
    const QString prefix = env.makeDir(u"prefix"_s);
    QDir(prefix).mkpath(u"drive_c/Turnieje"_s);
    env.writeFile(prefix + u"/drive_c/Turnieje/gp3.pdx"_s, "Opis\r\n");
    // The variable is set for the whole test process, which is why it is unset again at the end of
    // the test.
    qputenv("WINEPREFIX", prefix.toLocal8Bit());
    const QString ddf = env.filePath(u"serie/GP2024.ddf"_s);
    const struct {
        QString stored;
        QString found;
    } cases[] = {
        {u"wyniki\\gp1.pdx"_s, env.filePath(u"serie/wyniki/GP1.PDX"_s)},
        {u"wyniki/gp1.pdx"_s, env.filePath(u"serie/wyniki/GP1.PDX"_s)},
        {u"GP2.PDX"_s, env.filePath(u"serie/gp2.pdx"_s)},
        {env.filePath(u"serie/gp2.pdx"_s), env.filePath(u"serie/gp2.pdx"_s)},
        {u"C:\\Turnieje\\GP3.pdx"_s, prefix + u"/drive_c/Turnieje/gp3.pdx"_s},
        {u"brak.pdx"_s, QString()},
        {u"wyniki"_s, QString()}, // a folder is no result file
    };
    for (const auto &c : cases)
        EXPECT_EQ(cyklar::resolveResultFile(ddf, c.stored), c.found) << c.stored.toStdString();
    // Every check above uses EXPECT, so this line is reached even when some of them fail.
    qunsetenv("WINEPREFIX");
}

// A tournament whose file is away (a USB stick left at home) comes back with its points at the
// next opening once the file is there again; meanwhile the definition keeps it.
TEST(SeriesDefinition, AMissingTournamentComesBackWhenItsFileIsThere)
{
    SeriesFolder folder;
    const QString ddf = folder.env.filePath(u"seria.ddf"_s);
    folder.env.writeFile(ddf, folder.file({u"[Turnieje]"_s, u"IleT=2"_s, u"Nazwa1=A"_s, u"Plik1={A}"_s,
                                           u"Nazwa2=Daleko"_s, u"Plik2=daleko.pdx"_s}));
    cyklar::Series series;
    cyklar::Series::OpenResult result = series.open(ddf);
    ASSERT_TRUE(result.opened);
    // missingFiles lists the path as stored in the definition, not a resolved one.
    EXPECT_EQ(result.missingFiles, QStringList{u"daleko.pdx"_s});
    ASSERT_EQ(series.entries().size(), 2);
    EXPECT_TRUE(series.entries()[1].missing);
    // The only row is player 00001 from a.pdx.
    EXPECT_EQ(series.classification().rowCount(), 1);
    // The stored relative path is written back as it was typed, not replaced by a resolved path.
    EXPECT_TRUE(folder.env.readFile(ddf).contains("Plik2=daleko.pdx\r\n"));

    folder.env.writeFile(folder.env.filePath(u"daleko.pdx"_s), "Daleko\r\n00002,7\r\n");
    // Opening the same definition again reads it afresh, and the file now found beside it brings
    // in player 00002.
    result = series.open(ddf);
    EXPECT_TRUE(result.missingFiles.isEmpty());
    EXPECT_FALSE(series.entries()[1].missing);
    EXPECT_EQ(series.classification().rowCount(), 2);
}

} // namespace
