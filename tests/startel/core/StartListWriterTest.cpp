/*
 * Pins the exact bytes of the three files made from a StartList and the way StartListWriter saves
 * them. startListFileBytes gives header lines followed by an eight-line block per player, each
 * line a value, a tab and a label, ended by CRLF. namesFileBytes gives fixed 26-byte player
 * records, and fullNamesFileBytes gives a fixed prefix and 63-byte records. ValueRules and
 * StartNumbers cover how one text becomes a written value. The Saving tests run the writer in a
 * temporary folder and check that a failing file is named by path, that older files keep their
 * content and that no temporary file stays behind.
 */
#include "StartListWriter.h"
#include "ProcessFormats.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using namespace Qt::StringLiterals;
using startel::PlayerRow;
using startel::StartList;
using startel::TournamentKind;

namespace {

// Runs of spaces for the padding in expected records.
QByteArray sp(int n)
{
    return QByteArray(n, ' ');
}

// Fixed prefix of every expected full-names file, before the first player record.
const QByteArray BaiHeader = "FULL_NAMES_FOR_ABACS\x1A" + sp(42);

// The header of every list below, and its eleven lines in Windows-1250.
wirs::TournamentHeader header()
{
    wirs::TournamentHeader h;
    h.id = u"T 1"_s;
    h.name = u"Turniej Ćwiczebny"_s;
    // A subtitle made only of blanks is written as ?, the mark that every empty value gets.
    h.subtitle = u"  "_s;
    h.date = QDate(2003, 5, 28);
    h.place = u"Łódź"_s;
    h.district = u"LD"_s;
    h.eventType = u'K';
    h.directorFirstName = u"Jan"_s;
    h.directorSurname = u"Żak"_s;
    h.directorId = u"01234"_s;
    h.web = u"http://x.pl"_s;
    return h;
}

// Values holding a space, here the ID and the name, are quoted; single-word values are not.
const QByteArray HeaderLines = "\"T 1\"\t* ID Turnieju\r\n"
                               "\"Turniej \xC6wiczebny\"\t* Nazwa Turnieju\r\n"
                               "?\t* Podtytul\r\n"
                               "2003-05-28\t* Data\r\n"
                               "\xA3\xF3\x64\x9F\t* Miejscowosc\r\n"
                               "LD\t* Okreg\r\n"
                               "K\t* Typ imprezy\r\n"
                               "Jan\t* Imie\r\n"
                               "\xAF\x61k\t* Nazwisko\r\n"
                               "01234\t* ID sedziego\r\n"
                               "http://x.pl\t* www\r\n";

// The golden tests only turn this list into bytes, so the default path need not exist; Saving
// passes a path inside its test folder.
StartList list(TournamentKind kind, const QString &path = u"/nowhere/T.INF"_s)
{
    StartList l;
    l.kind = kind;
    l.tournamentPath = path;
    l.header = header();
    return l;
}

class Golden : public ::testing::Test {
protected:
    // Held for the whole test, as in Saving and StartNumbers, so every byte check runs under the
    // Startel formats.
    wirs::ScopedProcessFormats formats{wirs::Program::Startel};
};

TEST_F(Golden, PairsWithEmptyPlayersGiveThirtyTwoLines)
{
    StartList l = list(TournamentKind::Pairs);
    l.rowsPerEntry = 2;
    l.entries = {u"3"_s, u"8"_s};
    // Only the first row of each pair carries the entry number; every other field is empty.
    l.rows = {PlayerRow{u"3"_s}, PlayerRow{}, PlayerRow{u"8"_s}, PlayerRow{}};

    // Eight lines per row over four rows gives 32 lines after the header. Second rows repeat the
    // entry number on NUMER STARTOWY but leave it off their labels, and every empty value becomes
    // ?.
    const QByteArray expected = HeaderLines + "3\t* NUMER STARTOWY\r\n"
                                              "?\t* IMIE 3\r\n"
                                              "?\t* NAZWISKO 3\r\n"
                                              "?\t* WK 3\r\n"
                                              "?\t* OKREG 3\r\n"
                                              "?\t* INFO 3\r\n"
                                              "?\t* KLUB 3\r\n"
                                              "?\t* ID 3\r\n"
                                              "3\t* NUMER STARTOWY\r\n"
                                              "?\t* IMIE \r\n"
                                              "?\t* NAZWISKO \r\n"
                                              "?\t* WK \r\n"
                                              "?\t* OKREG \r\n"
                                              "?\t* INFO \r\n"
                                              "?\t* KLUB \r\n"
                                              "?\t* ID \r\n"
                                              "8\t* NUMER STARTOWY\r\n"
                                              "?\t* IMIE 8\r\n"
                                              "?\t* NAZWISKO 8\r\n"
                                              "?\t* WK 8\r\n"
                                              "?\t* OKREG 8\r\n"
                                              "?\t* INFO 8\r\n"
                                              "?\t* KLUB 8\r\n"
                                              "?\t* ID 8\r\n"
                                              "8\t* NUMER STARTOWY\r\n"
                                              "?\t* IMIE \r\n"
                                              "?\t* NAZWISKO \r\n"
                                              "?\t* WK \r\n"
                                              "?\t* OKREG \r\n"
                                              "?\t* INFO \r\n"
                                              "?\t* KLUB \r\n"
                                              "?\t* ID \r\n";
    EXPECT_EQ(startel::startListFileBytes(l), expected);
    // An empty player is 26 spaces in the names file: 17 for initial and surname, 4 for WK and 5
    // for district, as the next test traces.
    EXPECT_EQ(startel::namesFileBytes(l), sp(4 * 26));
    // The 58 spaces are the full-names widths: 12 for first name, 17 for surname, 4 for WK and 25
    // for the district field. An empty ID still ends the record as 00000.
    const QByteArray emptyBai = sp(12 + 17 + 4 + 25) + "00000";
    EXPECT_EQ(startel::fullNamesFileBytes(l), BaiHeader + emptyBai + emptyBai + emptyBai + emptyBai);
}

TEST_F(Golden, PairsWithPolishNames)
{
    StartList l = list(TournamentKind::Pairs);
    l.rowsPerEntry = 2;
    l.entries = {u"1"_s};
    l.rows = {PlayerRow{u"1"_s, u"Ćma"_s, u"Źdźbło"_s, u"0.5"_s, u"SL"_s, u"S"_s, u"Ślęża"_s, u"00321"_s},
              PlayerRow{QString(), u"Ola"_s, u"Ąńska"_s, u"18"_s, u"KP"_s, QString(), QString(), u"90002"_s}};

    // Only the tail is checked, since HeaderLines is pinned above. The second row has no number,
    // so its labels end in a bare blank, and its empty info and club give ?.
    EXPECT_TRUE(startel::startListFileBytes(l).endsWith("1\t* NUMER STARTOWY\r\n"
                                                        "\xC6ma\t* IMIE 1\r\n"
                                                        "\x8F\x64\x9F\x62\xB3o\t* NAZWISKO 1\r\n"
                                                        "0.5\t* WK 1\r\n"
                                                        "SL\t* OKREG 1\r\n"
                                                        "S\t* INFO 1\r\n"
                                                        "\x8Cl\xEA\xBF\x61\t* KLUB 1\r\n"
                                                        "00321\t* ID 1\r\n"
                                                        "1\t* NUMER STARTOWY\r\n"
                                                        "Ola\t* IMIE \r\n"
                                                        "\xA5\xF1ska\t* NAZWISKO \r\n"
                                                        "18\t* WK \r\n"
                                                        "KP\t* OKREG \r\n"
                                                        "?\t* INFO \r\n"
                                                        "?\t* KLUB \r\n"
                                                        "90002\t* ID \r\n"));
    // "Ć Źdźbło": Ć 80, Ź 9D, ź A8, ł 9F in DOS letters.
    EXPECT_EQ(startel::namesFileBytes(l), "\x80 \x9D\x64\xA8\x62\x9Fo" + sp(9) + " 0.5" + "SL   " +
                                              "O \x8F\xA4ska" + sp(10) + "  18" + "KP   ");
    // Record widths: first name 3+9=12, surname 6+11=17, WK right-aligned in 4, a 25-byte field,
    // then a 5-digit ID. With ID 00321 the 25-byte field holds district, comma, district, dash and
    // ID (11+14); with 90002 it holds only the district (2+23).
    EXPECT_EQ(startel::fullNamesFileBytes(l), BaiHeader + "\x80ma" + sp(9) + "\x9D\x64\xA8\x62\x9Fo" +
                                                  sp(11) + " 0.5" + "SL,SL-00321" + sp(14) + "00321" + "Ola" +
                                                  sp(9) + "\x8F\xA4ska" + sp(12) + "  18" + "KP" + sp(23) +
                                                  "90002");
}

TEST_F(Golden, IndividualCutsAndPadsEveryField)
{
    StartList l = list(TournamentKind::Individual);
    l.entries = {u"1"_s, u"2"_s};
    // The surname is longer than any field and the club has two blanks inside. The second row has
    // blanks around a two-word first name and no WK.
    l.rows = {PlayerRow{u"1"_s, u"Łukasz"_s, u"Żółkiewski-Wiśniewski"_s, u"1.5"_s, u"WA"_s, u"K"_s,
                        u"AZS  Łódź"_s, u"01234"_s},
              PlayerRow{u"2"_s, u" Anna Maria "_s, u"Nowak"_s, QString(), u"WA"_s, QString(), QString(),
                        u"90007"_s}};

    // In the start list file the club's double blank collapses to one and the value is quoted. The
    // second first name is trimmed and quoted, and the missing WK, info and club give ?; no value
    // is cut.
    EXPECT_EQ(startel::startListFileBytes(l), HeaderLines +
                                                  "1\t* NUMER STARTOWY\r\n"
                                                  "\xA3ukasz\t* IMIE 1\r\n"
                                                  "\xAF\xF3\xB3kiewski-Wi\x9Cniewski\t* NAZWISKO 1\r\n"
                                                  "1.5\t* WK 1\r\n"
                                                  "WA\t* OKREG 1\r\n"
                                                  "K\t* INFO 1\r\n"
                                                  "\"AZS \xA3\xF3\x64\x9F\"\t* KLUB 1\r\n"
                                                  "01234\t* ID 1\r\n"
                                                  "2\t* NUMER STARTOWY\r\n"
                                                  "\"Anna Maria\"\t* IMIE 2\r\n"
                                                  "Nowak\t* NAZWISKO 2\r\n"
                                                  "?\t* WK 2\r\n"
                                                  "WA\t* OKREG 2\r\n"
                                                  "?\t* INFO 2\r\n"
                                                  "?\t* KLUB 2\r\n"
                                                  "90007\t* ID 2\r\n");
    // The short name keeps 15 letters of the surname after the initial; the first name is not
    // stripped, so a leading blank stands for the initial.
    EXPECT_EQ(startel::namesFileBytes(l), "\x9C \x92\xA2\x9Fkiewski-Wi\x87n" + QByteArray(" 1.5") + "WA   " +
                                              "  Nowak" + sp(10) + sp(4) + "WA   ");
    // The full-names record keeps 17 bytes of the surname and pads the first name to 12. The
    // untrimmed ' Anna Maria ' exactly fills its 12 bytes. The missing WK becomes four spaces, and
    // WA alone is padded with 23.
    EXPECT_EQ(startel::fullNamesFileBytes(l),
              BaiHeader + "\x9Cukasz" + sp(6) + "\x92\xA2\x9Fkiewski-Wi\x87nie" + " 1.5" + "WA,WA-01234" +
                  sp(14) + "01234" + " Anna Maria " + "Nowak" + sp(12) + sp(4) + "WA" + sp(23) + "90007");
}

TEST_F(Golden, TeamsWriteEverySlot)
{
    // A teams list is saved next to a team tournament file and keeps its players in teamPlayers,
    // two slots per team.
    StartList l = list(TournamentKind::Teams, u"/nowhere/D.TIN"_s);
    l.rowsPerEntry = 2;
    l.entries = {u"4"_s, u"9"_s};
    l.teamNames = {u"Orły"_s, QString()};
    l.teamPlayers = {
        PlayerRow{QString(), u"Ewa"_s, u"Gęś"_s, u"12"_s, u"DS"_s, QString(), QString(), u"123"_s},
        PlayerRow{}, PlayerRow{QString(), u"Adam"_s, u"Lis"_s, u"0.5"_s}, PlayerRow{}};

    // Lines of an empty slot, with % replaced by its team/slot label.
    const QByteArray emptyPlayer = "?\t* IMIE %\r\n?\t* NAZWISKO %\r\n?\t* WK %\r\n?\t* OKREG %\r\n"
                                   "?\t* INFO %\r\n?\t* KLUB %\r\n?\t* ID %\r\n";
    // Each team starts with a NAZWA TEAMU line, which is ? for team 9's empty name, then writes
    // every slot, empty ones included, under team/slot labels.
    EXPECT_EQ(startel::startListFileBytes(l), HeaderLines +
                                                  "Or\xB3y\t* NAZWA TEAMU 4\r\n"
                                                  "4\t* NUMER STARTOWY\r\n"
                                                  "Ewa\t* IMIE 4/1\r\n"
                                                  "G\xEA\x9C\t* NAZWISKO 4/1\r\n"
                                                  "12\t* WK 4/1\r\n"
                                                  "DS\t* OKREG 4/1\r\n"
                                                  "?\t* INFO 4/1\r\n"
                                                  "?\t* KLUB 4/1\r\n"
                                                  "123\t* ID 4/1\r\n"
                                                  "4\t* NUMER STARTOWY\r\n" +
                                                  QByteArray(emptyPlayer).replace('%', "4/2") +
                                                  "?\t* NAZWA TEAMU 9\r\n"
                                                  "9\t* NUMER STARTOWY\r\n"
                                                  "Adam\t* IMIE 9/1\r\n"
                                                  "Lis\t* NAZWISKO 9/1\r\n"
                                                  "0.5\t* WK 9/1\r\n"
                                                  "?\t* OKREG 9/1\r\n"
                                                  "?\t* INFO 9/1\r\n"
                                                  "?\t* KLUB 9/1\r\n"
                                                  "?\t* ID 9/1\r\n"
                                                  "9\t* NUMER STARTOWY\r\n" +
                                                  QByteArray(emptyPlayer).replace('%', "9/2"));
    // Per team: the name padded to 17 bytes, then one 26-byte record per slot. An empty name is 17
    // spaces and an empty slot is 26.
    EXPECT_EQ(startel::namesFileBytes(l), "Or\x9Fy" + sp(13) + "E G\x82\x87" + sp(12) + "  12" + "DS   " +
                                              sp(26) + sp(17) + "A Lis" + sp(12) + " 0.5" + sp(5) + sp(26));
    // Team names are absent from the full-names file, which holds one 63-byte record per slot. ID
    // 123 ends its record as 00123 and gives the district field DS,DS-123; Adam, with no ID or
    // district, gets 25 spaces and 00000.
    const QByteArray emptyBai = sp(58) + "00000";
    EXPECT_EQ(startel::fullNamesFileBytes(l), BaiHeader + "Ewa" + sp(9) + "G\x82\x87" + sp(14) + "  12" +
                                                  "DS,DS-123" + sp(16) + "00123" + emptyBai + "Adam" + sp(8) +
                                                  "Lis" + sp(14) + " 0.5" + sp(25) + "00000" + emptyBai);
}

TEST(ValueRules, TextsReadBackAsOneValue)
{
    // Each case pairs a text with its expected nameValue and codeValue.
    struct Case {
        QString text;
        QByteArray name, code;
    };
    // Both trim and turn * into +, and blank text becomes ?. nameValue collapses inner whitespace
    // runs to one blank and quotes a value with a blank, while codeValue drops the whitespace.
    // codeValue turns double quotes into apostrophes only when the text starts with one.
    const Case cases[] = {
        {u"Jan"_s, "Jan", "Jan"},
        {u"  Jan \t"_s, "Jan", "Jan"},
        {QString(), "?", "?"},
        {u" \r\n "_s, "?", "?"},
        {u"Anna Maria"_s, "\"Anna Maria\"", "AnnaMaria"},
        {u"Anna \t\r\n Maria"_s, "\"Anna Maria\"", "AnnaMaria"},
        {u"Łódź"_s, "\xA3\xF3\x64\x9F", "\xA3\xF3\x64\x9F"},
        {u"a*b"_s, "a+b", "a+b"},
        {u"O\"Brien"_s, "O\"Brien", "O\"Brien"},
        {u"Klub \"Atut\""_s, "\"Klub \"Atut\"\"", "Klub\"Atut\""},
        {u"\"Atut\""_s, "\"\"Atut\"\"", "'Atut'"},
        {u"\"Atut\" Klub"_s, "\"'Atut' Klub\"", "'Atut'Klub"},
        {u"\""_s, "\"\"\"", "'"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(startel::nameValue(c.text), c.name) << c.text.toStdString();
        EXPECT_EQ(startel::codeValue(c.text), c.code) << c.text.toStdString();
    }
    // quotedValue trims, then always wraps the value in quotes, even an empty one; an inner double
    // quote becomes an apostrophe.
    EXPECT_EQ(startel::quotedValue(QString()), "\"\"");
    EXPECT_EQ(startel::quotedValue(u" Turniej "_s), "\"Turniej\"");
    EXPECT_EQ(startel::quotedValue(u"a\" b"_s), "\"a' b\"");
}

TEST(StartNumbers, RowsWithoutANumberRepeatThePreviousOne)
{
    // Set up by hand, since this plain TEST has no fixture.
    wirs::ScopedProcessFormats formats(wirs::Program::Startel);
    StartList l = list(TournamentKind::Individual);
    // Neither the empty first row nor x yields a number, so both print 11111. ' 12 ' is trimmed,
    // -3 is kept, and the last empty row repeats -3.
    l.rows = {PlayerRow{}, PlayerRow{u"x"_s}, PlayerRow{u" 12 "_s}, PlayerRow{u"-3"_s}, PlayerRow{}};
    // Drop the header, then take the text before the tab on each NUMER STARTOWY line.
    const QByteArray body = startel::startListFileBytes(l).mid(HeaderLines.size());
    QByteArrayList numbers;
    for (const QByteArray &line : body.split('\n')) {
        if (line.contains("NUMER STARTOWY"))
            numbers << line.left(line.indexOf('\t'));
    }
    EXPECT_EQ(numbers, QByteArrayList({"11111", "11111", "12", "-3", "-3"}));
}

class Saving : public ::testing::Test {
protected:
    // One pair with an empty second row, with T.INF inside the test folder so the writer puts its
    // files there.
    StartList pairs() const
    {
        StartList l = list(TournamentKind::Pairs, env.filePath(u"T.INF"_s));
        l.rowsPerEntry = 2;
        l.entries = {u"1"_s};
        l.rows = {PlayerRow{u"1"_s, u"Jan"_s}, PlayerRow{}};
        return l;
    }
    QByteArray readBack(const QString &name) const { return env.readFile(env.filePath(name)); }

    wirs::test::TestEnvironment env;
    wirs::ScopedProcessFormats formats{wirs::Program::Startel};
};

TEST_F(Saving, WritesTheThreeFilesOverThoseOfAnyCase)
{
    // A lower-case start list file already exists; the writer must overwrite it under that name
    // rather than add T.LU2 beside it.
    env.writeFile(env.filePath(u"t.lu2"_s), "old");
    const StartList l = pairs();
    startel::StartListWriter writer;
    ASSERT_TRUE(writer.write(l)) << writer.errorString().toStdString();
    EXPECT_EQ(readBack(u"t.lu2"_s), startel::startListFileBytes(l));
    EXPECT_FALSE(QFile::exists(env.filePath(u"T.LU2"_s)));
    EXPECT_EQ(readBack(u"T.LUC"_s), startel::namesFileBytes(l));
    EXPECT_EQ(readBack(u"T.BAI"_s), startel::fullNamesFileBytes(l));
}

TEST_F(Saving, FailureNamesTheFileAndLeavesTheRestAsItWas)
{
    env.writeFile(env.filePath(u"T.BAI"_s), "old full names");
    env.makeDir(u"T.LUC"_s); // a names file that cannot be replaced
    startel::StartListWriter writer;
    // The start list file is written first and stays, and the names file fails on the folder. The
    // full-names file is then left alone, as the listing and the old T.BAI content show.
    EXPECT_FALSE(writer.write(pairs()));
    // failedPath holds the file that stopped the save, and errorString begins with a message that
    // names it using native separators.
    EXPECT_EQ(writer.failedPath(), env.filePath(u"T.LUC"_s));
    EXPECT_TRUE(writer.errorString().startsWith(
        u"Nie można zapisać pliku \""_s + QDir::toNativeSeparators(env.filePath(u"T.LUC"_s)) + u"\": "_s))
        << writer.errorString().toStdString();
    EXPECT_EQ(readBack(u"T.BAI"_s), "old full names");
    // No temporary file is left behind.
    EXPECT_EQ(QDir(env.path()).entryList(QDir::Files), QStringList({u"T.BAI"_s, u"T.LU2"_s}));
}

TEST_F(Saving, AFileThatCannotBeReplacedKeepsItsOldContent)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "a read-only folder does not stop root";
    for (const QString &name : {u"T.LU2"_s, u"T.LUC"_s, u"T.BAI"_s})
        env.writeFile(env.filePath(name), "old");
    // With only read and search rights on the folder, the first file, T.LU2, cannot be written
    // there, and the save stops with all three files unchanged.
    QFile::setPermissions(env.path(), QFile::ReadOwner | QFile::ExeOwner);
    startel::StartListWriter writer;
    const bool written = writer.write(pairs());
    // Rights come back straight after the call, before any check, so the folder is writable again
    // whatever the checks find.
    QFile::setPermissions(env.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(written);
    EXPECT_EQ(writer.failedPath(), env.filePath(u"T.LU2"_s));
    for (const QString &name : {u"T.LU2"_s, u"T.LUC"_s, u"T.BAI"_s})
        EXPECT_EQ(readBack(name), "old");
}

#ifdef Q_OS_UNIX
// A disk that fills up in the middle of a file: the old start list must survive whole, also for
// root (whom a read-only folder does not stop).
TEST_F(Saving, ADiskThatFillsUpKeepsTheOldStartList)
{
    env.writeFile(env.filePath(u"T.LU2"_s), "old");
    const StartList l = pairs();
    // The list must be longer than the 100-byte limit set below, so the write fails partway
    // through the file.
    ASSERT_GT(startel::startListFileBytes(l).size(), 100);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; ignoring it makes
    // the write fail with an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    startel::StartListWriter writer;
    const bool written = writer.write(l);
    // Limit and handler are restored before any check.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(writer.failedPath(), env.filePath(u"T.LU2"_s));
    EXPECT_EQ(readBack(u"T.LU2"_s), "old");
    // Only the old start list remains: no temporary file, and the names and full-names files are
    // never created.
    EXPECT_EQ(QDir(env.path()).entryList(QDir::Files), QStringList({u"T.LU2"_s}));
}
#endif

TEST_F(Saving, NothingIsWrittenWithoutAnOpenTournament)
{
    StartList l = pairs();
    // An empty tournament path means no open tournament, so write must fail without creating any
    // file.
    l.tournamentPath.clear();
    startel::StartListWriter writer;
    EXPECT_FALSE(writer.write(l));
    EXPECT_TRUE(QDir(env.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
