/*
 * Drives TournamentReader against files written into a test directory. A tournament file gives the
 * entry numbers, which come back sorted, and a start list beside it, when present, fills the rows,
 * team names and header; its row numbers are checked against those entries. Each Reading test
 * writes its files and then calls read, which builds a fresh reader from a fixed base header and
 * date and keeps the start list and error text. MalformedInput reuses that fixture with one broken
 * input per case and compares the error, with file paths filled in, word for word.
 */
#include "TournamentReader.h"
#include "Cp1250.h"
#include "ProcessFormats.h"
#include "TestEnvironment.h"
#include "TestFiles.h"
#include "TournamentPaths.h"

#include <QBuffer>
#include <QDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using startel::PlayerRow;
using startel::TournamentKind;
using startel::test::indFile;
using startel::test::tinFile;

namespace {

// The date the reader falls back to when the header's date is missing or unusable.
const QDate Today(2024, 6, 1);

// A start list header of eleven values, each followed by a tab and a comment; quoted values,
// doubled spaces and code-page bytes are checked in their decoded form in
// IndividualStartListFillsRowsAndHeader.
const QByteArray Header = "\"TURNIEJ 1\"\t* ID Turnieju\r\n"
                          "\"Mistrzostwa   Okr\xEAgu\"\t* Nazwa Turnieju\r\n"
                          "?\t* Podtytul\r\n"
                          "2003-05-28\t* Data\r\n"
                          "\xA3\xF3\x64\x9F\t* Miejscowosc\r\n"
                          "LD\t* Okreg\r\n"
                          "m\t* Typ imprezy\r\n"
                          "Jan\t* Imie\r\n"
                          "Kowalski\t* Nazwisko\r\n"
                          "01234\t* ID sedziego\r\n"
                          "http://x.pl\t* www\r\n";

// One player block: the start number line, then one line per value, in the same value-then-comment
// form as the header.
QByteArray playerLines(const QByteArray &number, const QByteArrayList &values)
{
    QByteArray out = number + "\t* NUMER STARTOWY\r\n";
    for (const QByteArray &v : values)
        out += v + "\t* x\r\n";
    return out;
}

class Reading : public ::testing::Test {
protected:
    void write(const QString &name, const QByteArray &bytes) { env.writeFile(env.filePath(name), bytes); }

    bool read(TournamentKind kind, const QString &name)
    {
        // A new reader on each call, so repeated reads in a loop all start from the same base
        // header.
        startel::TournamentReader reader(base, Today);
        const bool ok = reader.read(kind, env.filePath(name));
        // Taken whether or not the read succeeds; the error text is kept either way so assertions
        // can print it.
        list = reader.takeStartList();
        error = reader.errorString();
        return ok;
    }

    // Messages name files with native separators, so expected text must be built the same way.
    QString path(const QString &name) const { return QDir::toNativeSeparators(env.filePath(name)); }

    wirs::test::TestEnvironment env;
    // Held as a member so it lives exactly as long as the fixture.
    wirs::ScopedProcessFormats formats{wirs::Program::Startel};
    // Filled with values unlike any in Header, so each test can tell which fields came from the
    // file and which were carried over from this base.
    wirs::TournamentHeader base = [] {
        wirs::TournamentHeader h;
        h.id = u"OLD"_s;
        h.name = u"Stary"_s;
        h.directorId = u"11111"_s;
        h.web = u"http://old"_s;
        h.date = QDate(2001, 2, 3);
        h.district = u"MA"_s;
        h.eventType = u'O';
        return h;
    }();
    startel::StartList list;
    QString error;
};

// Numbers written as 5, 12, 1 come back sorted as 1, 5, 12; at two rows per pair that is six rows,
// with the number only in rows 0, 2 and 4.
TEST_F(Reading, PairsWithoutStartListAreSortedNumbersInEveryOtherRow)
{
    write(u"T.INF"_s, indFile({5, 12, 1}));
    // Without a T.LU2 beside it the pairs file still reads successfully.
    ASSERT_TRUE(read(TournamentKind::Pairs, u"T.INF"_s)) << error.toStdString();
    EXPECT_EQ(list.rowsPerEntry, 2);
    EXPECT_EQ(list.entries, QStringList({u"1"_s, u"5"_s, u"12"_s}));
    ASSERT_EQ(list.rows.size(), 6);
    const QStringList column0 = {u"1"_s, {}, u"5"_s, {}, u"12"_s, {}};
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(list.rows[r][startel::NR], column0[r]) << r;
        for (int c = startel::Imie; c < startel::ColumnCount; ++c)
            EXPECT_TRUE(list.rows[r][c].isEmpty());
    }
    // The text fields are cleared; what the dialog's lists and date showed stays.
    wirs::TournamentHeader expected = base;
    expected.clear();
    EXPECT_EQ(list.header, expected);
    EXPECT_TRUE(list.teamNames.isEmpty());
}

// Rows follow the sorted numbers 3 then 7. Quotes are stripped, runs of spaces shrink to one, a
// lone ? becomes empty, and text after the last player is ignored.
TEST_F(Reading, IndividualStartListFillsRowsAndHeader)
{
    write(u"T.IND"_s, indFile({7, 3}));
    write(u"T.LU1"_s, Header +
                          playerLines("3", {"\"Anna Maria\"", "\x8C\x77i\xEA\x63ka", "1.5", "WA", "?",
                                            "\"AZS  Pozna\xF1\"", "01234"}) +
                          playerLines("7", {"?", "?", "?", "?", "?", "?", "?"}) +
                          "anything after the last row");
    ASSERT_TRUE(read(TournamentKind::Individual, u"T.IND"_s)) << error.toStdString();
    ASSERT_EQ(list.rows.size(), 2);
    EXPECT_EQ(
        list.rows[0],
        (PlayerRow{
            u"3"_s, u"Anna Maria"_s, u"Święcka"_s, u"1.5"_s, u"WA"_s, {}, u"AZS Poznań"_s, u"01234"_s}));
    EXPECT_EQ(list.rows[1], (PlayerRow{u"7"_s}));
    const wirs::TournamentHeader &h = list.header;
    EXPECT_EQ(h.id, u"TURNIEJ 1"_s);
    EXPECT_EQ(h.name, u"Mistrzostwa Okręgu"_s);
    EXPECT_EQ(h.subtitle, QString());
    EXPECT_EQ(h.date, QDate(2003, 5, 28));
    EXPECT_EQ(h.place, u"Łódź"_s);
    EXPECT_EQ(h.district, u"LD"_s);
    EXPECT_EQ(h.eventType, u'M');
    EXPECT_EQ(h.directorFirstName, u"Jan"_s);
    EXPECT_EQ(h.directorSurname, u"Kowalski"_s);
    EXPECT_EQ(h.directorId, u"01234"_s);
    EXPECT_EQ(h.web, u"http://x.pl"_s);
}

// Traced per case: ?, the impossible month 2003-13-01 and the dotted 28.05.2003 all give Today,
// while the leap day 2020-02-29 is kept. Of the districts only ZP is accepted; WA, lower-case ld
// and ? give empty. Event r is upper-cased to R, Ogolnopolska gives O, and ? or X give K.
TEST_F(Reading, HeaderValuesOutsideTheirListsFallBack)
{
    struct Case {
        QByteArray date, district, event;
        QDate expectedDate;
        QString expectedDistrict;
        QChar expectedEvent;
    };
    const Case cases[] = {
        {"?", "?", "?", Today, {}, u'K'},
        {"2003-13-01", "WA", "r", Today, {}, u'R'},
        {"28.05.2003", "ld", "Ogolnopolska", Today, {}, u'O'},
        {"2020-02-29", "ZP", "X", QDate(2020, 2, 29), u"ZP"_s, u'K'},
    };
    // A tournament with no entries, so only the start list header matters.
    write(u"T.IND"_s, indFile({}));
    for (const Case &c : cases) {
        // Header values separated by single spaces instead of tab-comment lines: id, name,
        // subtitle, date, place, district, event type, then four more.
        write(u"T.LU1"_s, "a b ? " + c.date + " ? " + c.district + " " + c.event + " ? ? ? ?");
        ASSERT_TRUE(read(TournamentKind::Individual, u"T.IND"_s)) << error.toStdString();
        EXPECT_EQ(list.header.date, c.expectedDate) << c.date.toStdString();
        EXPECT_EQ(list.header.district, c.expectedDistrict) << c.district.toStdString();
        EXPECT_EQ(list.header.eventType, c.expectedEvent) << c.event.toStdString();
    }
}

// The count of one is followed by ++ as the only number; it comes out as the largest int,
// 2147483647, cut to its first seven characters, 2147483.
TEST_F(Reading, LargestIntegerBecomesASevenCharacterNumber)
{
    write(u"T.IND"_s, indFile({}, "1") + "++\r\n");
    ASSERT_TRUE(read(TournamentKind::Individual, u"T.IND"_s)) << error.toStdString();
    EXPECT_EQ(list.entries, QStringList{u"2147483"_s});
    EXPECT_EQ(list.rows[0][startel::NR], u"2147483"_s);
}

TEST_F(Reading, FileNamesMatchWithoutRegardToCase)
{
    // Ready-made files whose names differ in case from the ones the reader derives.
    const QString fixtures = QStringLiteral(WIRS_TEST_FIXTURES) + u"/startel/"_s;
    startel::TournamentReader reader({}, Today);
    // "pary.inf" with "Pary.lu2" beside it; the reader asks for "PARY.LU2".
    ASSERT_TRUE(reader.read(TournamentKind::Pairs, fixtures + u"pary.inf"_s))
        << reader.errorString().toStdString();
    const startel::StartList &l = reader.startList();
    ASSERT_EQ(l.rows.size(), 4);
    EXPECT_EQ(l.rows[0][startel::Nazwisko], u"Żółć"_s);
    EXPECT_EQ(l.rows[3][startel::Klub], u"Klub \"Atut\""_s);
    EXPECT_EQ(l.header.name, u"Turniej par"_s);
}

TEST_F(Reading, TeamsFromStartList)
{
    // Numbers 9 and 4 sort to 4 and 9, and the two players per team set rowsPerEntry.
    write(u"D.TIN"_s, tinFile(2, 2, {9, 4}));
    // Each team name line comes before its players; the ? name gives an empty name, and the team's
    // rows go to teamPlayers with the number column empty, leaving rows empty.
    write(u"D.LU3"_s, Header + "\"Or\xB3y Wroc\xB3\x61w\"\t* NAZWA TEAMU 4\r\n" +
                          playerLines("4", {"Ewa", "Nowak", "2.5", "DS", "K", "?", "00017"}) +
                          playerLines("4", {"?", "?", "?", "?", "?", "?", "?"}) + "?\t* NAZWA TEAMU 9\r\n" +
                          playerLines("999", {"Adam", "Lis", "?", "?", "?", "?", "?"}) +
                          playerLines("9", {"?", "?", "?", "?", "?", "?", "90001"}));
    ASSERT_TRUE(read(TournamentKind::Teams, u"D.TIN"_s)) << error.toStdString();
    EXPECT_EQ(list.rowsPerEntry, 2);
    EXPECT_EQ(list.entries, QStringList({u"4"_s, u"9"_s}));
    EXPECT_EQ(list.teamNames, QStringList({u"Orły Wrocław"_s, QString()}));
    ASSERT_EQ(list.teamPlayers.size(), 4);
    EXPECT_EQ(list.teamPlayers[0],
              (PlayerRow{QString(), u"Ewa"_s, u"Nowak"_s, u"2.5"_s, u"DS"_s, u"K"_s, {}, u"00017"_s}));
    EXPECT_EQ(list.teamPlayers[1], PlayerRow{});
    // The number that opens a player is not checked against the team.
    EXPECT_EQ(list.teamPlayers[2][startel::Nazwisko], u"Lis"_s);
    EXPECT_EQ(list.teamPlayers[3][startel::ID], u"90001"_s);
    EXPECT_TRUE(list.rows.isEmpty());
    EXPECT_EQ(list.header.eventType, u'M');
}

TEST_F(Reading, TeamNamesFromNamesFileOfAnyTeamSize)
{
    // 40 players a team: records of 1057 bytes, beyond any fixed buffer of a thousand bytes.
    const int players = 40;
    // Each record is a 17-byte name field plus 26 bytes per player: 17 + 26 × 40 = 1057 bytes.
    const auto record = [&](const QByteArray &name) {
        return name.leftJustified(17, ' ') + QByteArray(26 * players, 'x');
    };
    write(u"D.TIN"_s, tinFile(3, players, {3, 1, 2}));
    // With no D.LU3 the names come from D.LTE. Leading spaces are dropped, a NUL ends a name, and
    // the third record, cut to 100 bytes, gives an empty name.
    write(u"D.LTE"_s, record("  \x9C\xA2\x64\xA8 Team") + record(QByteArray("Zero\0junk", 9)) +
                          record("Short").left(100));
    ASSERT_TRUE(read(TournamentKind::Teams, u"D.TIN"_s)) << error.toStdString();
    EXPECT_EQ(list.teamNames, QStringList({u"Łódź Team"_s, u"Zero"_s, QString()}));
    EXPECT_EQ(list.teamPlayers.size(), 3 * players);
    for (const PlayerRow &slot : list.teamPlayers)
        EXPECT_EQ(slot, PlayerRow{});
}

// At one player a team a record is 17 + 26 = 43 bytes; the second record has only 42, so reading
// stops after A and the rest of the three names asked for stay empty.
TEST(LteNames, StopsAtTheFirstRecordThatIsNotWhole)
{
    QByteArray data =
        QByteArray("A").leftJustified(17 + 26, ' ') + QByteArray("B").leftJustified(17 + 25, ' ');
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(startel::readLteTeamNames(buffer, 3, 1), QStringList({u"A"_s, QString(), QString()}));
}

// Each broken input and the message it must give; %T is the tournament file, %S the start list.
struct Malformed {
    const char *name;
    TournamentKind kind;
    QList<std::pair<QString, QByteArray>> files; // the first is the tournament file
    // The expected error; %T and %S are replaced by paths, and a trailing %E marks text compared
    // only up to that point.
    QString message;
    QString other = {}; // the file %S names when it is not the second of `files`
};

// Lets gtest name a case by its name instead of dumping the struct's bytes.
void PrintTo(const Malformed &m, std::ostream *os)
{
    *os << m.name;
}

class MalformedInput : public Reading, public ::testing::WithParamInterface<Malformed> {};

const QString EndOfT = u"Nieoczekiwany koniec pliku \"%T\"."_s;
const QString EndOfS = u"Nieoczekiwany koniec pliku \"%S\"."_s;
// For data that reads but is out of range: a negative or ++ count, zero players a team, an
// oversized team file, or an unsupported kind.
const QString Bad = u"Niedobre dane o turnieju!"_s;

TEST_P(MalformedInput, StopsWithItsMessage)
{
    const Malformed &m = GetParam();
    for (const auto &[name, bytes] : m.files) {
        // This marker creates a directory under the name in place of a file.
        if (bytes == "<dir>")
            env.makeDir(name);
        else
            write(name, bytes);
    }
    // With no files written the read targets X.INF, which does not exist.
    const QString tournament = m.files.isEmpty() ? u"X.INF"_s : m.files.front().first;
    EXPECT_FALSE(read(m.kind, tournament));
    QString expected = m.message;
    expected.replace(u"%T"_s, path(tournament));
    // %S is filled only when a second file or `other` gives its name; otherwise it stays in the
    // expected text.
    if (!m.other.isEmpty() || m.files.size() > 1)
        expected.replace(u"%S"_s, path(m.other.isEmpty() ? m.files[1].first : m.other));
    // A trailing %E stands for the system's own error text, which varies, so only the part before
    // it is compared.
    if (expected.endsWith(u"%E"_s))
        EXPECT_TRUE(error.startsWith(expected.chopped(2))) << error.toStdString();
    else
        EXPECT_EQ(error, expected);
}

// Traced cases: 07 fails against 7 because start numbers compare as text. In
// startListOfAnotherPair row 2 holds 7, which passes because only the first row of each pair is
// checked, and row 3 holds 3 where the second sorted entry, 2, belongs. A team file header is ten
// words, 20 bytes, so 19 bytes run out. Three teams with two numbers end early. Zero players, or
// 2000 teams of 60000, are refused outright. Teams with neither D.LU3 nor D.LTE fail on opening
// D.LTE.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedInput,
    ::testing::Values(
        Malformed{"missingTournament", TournamentKind::Pairs, {}, u"Nie można otworzyć pliku \"%T\": %E"_s},
        Malformed{"emptyTournament", TournamentKind::Pairs, {{u"T.INF"_s, ""}}, EndOfT},
        Malformed{"truncatedBeforeCount", TournamentKind::Pairs, {{u"T.INF"_s, "1 2 3 4 5 6 7"}}, EndOfT},
        Malformed{"truncatedInNumbers", TournamentKind::Pairs, {{u"T.INF"_s, indFile({1, 2}, "3")}}, EndOfT},
        Malformed{"binaryGarbage",
                  TournamentKind::Individual,
                  {{u"T.IND"_s, QByteArray("\xFF\x00\x01\x80\"\x1A", 6)}},
                  EndOfT},
        Malformed{"negativeCount", TournamentKind::Pairs, {{u"T.INF"_s, indFile({}, "-1")}}, Bad},
        Malformed{"hugeCount", TournamentKind::Pairs, {{u"T.INF"_s, indFile({}, "++")}}, Bad},
        Malformed{
            "startListOfAnotherTournament",
            TournamentKind::Individual,
            {{u"T.IND"_s, indFile({7})},
             {u"T.LU1"_s, Header + playerLines("07", {"a", "b", "c", "d", "e", "f", "g"})}},
            u"Lista startowa \"%S\" nie należy do turnieju \"%T\": w wierszu 1 jest numer startowy \"07\" zamiast \"7\"."_s},
        Malformed{
            "startListOfAnotherPair",
            TournamentKind::Pairs,
            {{u"T.INF"_s, indFile({1, 2})},
             {u"T.LU2"_s, Header + playerLines("1", {"?", "?", "?", "?", "?", "?", "?"}) +
                              playerLines("7", {"?", "?", "?", "?", "?", "?", "?"}) +
                              playerLines("3", {"?", "?", "?", "?", "?", "?", "?"})}},
            u"Lista startowa \"%S\" nie należy do turnieju \"%T\": w wierszu 3 jest numer startowy \"3\" zamiast \"2\"."_s},
        Malformed{"startListHeaderCut",
                  TournamentKind::Pairs,
                  {{u"T.INF"_s, indFile({1})}, {u"T.LU2"_s, Header.left(60)}},
                  EndOfS},
        Malformed{"startListRowsCut",
                  TournamentKind::Pairs,
                  {{u"T.INF"_s, indFile({1})}, {u"T.LU2"_s, Header + playerLines("1", {"a", "b"})}},
                  EndOfS},
        Malformed{"startListUnclosedQuote",
                  TournamentKind::Individual,
                  {{u"T.IND"_s, indFile({1})},
                   {u"T.LU1"_s, Header + playerLines("1", {"\"Anna Maria", "b", "c", "d", "e", "f", "g"})}},
                  EndOfS},
        Malformed{"tournamentIsADirectory",
                  TournamentKind::Individual,
                  {{u"T.IND"_s, "<dir>"}},
                  u"Nie można otworzyć pliku \"%T\": %E"_s},
        Malformed{"tinShorterThanItsHeader",
                  TournamentKind::Teams,
                  {{u"D.TIN"_s, tinFile(0, 4, {}).left(19)}},
                  EndOfT},
        Malformed{
            "tinShorterThanItsTeams", TournamentKind::Teams, {{u"D.TIN"_s, tinFile(3, 4, {1, 2})}}, EndOfT},
        Malformed{"tinWithoutPlayers", TournamentKind::Teams, {{u"D.TIN"_s, tinFile(1, 0, {1})}}, Bad},
        Malformed{"tinTooLarge",
                  TournamentKind::Teams,
                  {{u"D.TIN"_s, tinFile(2000, 60000, QList<int>(2000, 1))}},
                  Bad},
        Malformed{"teamsWithoutStartListOrNames",
                  TournamentKind::Teams,
                  {{u"D.TIN"_s, tinFile(1, 4, {1})}},
                  u"Nie można otworzyć pliku \"%S\": %E"_s,
                  u"D.LTE"_s},
        Malformed{"teamStartListCut",
                  TournamentKind::Teams,
                  {{u"D.TIN"_s, tinFile(1, 2, {1})},
                   {u"D.LU3"_s, Header + "Team\t* x\r\n" + playerLines("1", {"a"})}},
                  EndOfS},
        Malformed{"unsupportedKind", TournamentKind::Unsupported, {{u"T.INFO"_s, indFile({1})}}, Bad}));

} // namespace
