/*
 * Writes start lists with StartListWriter and reads them back with TournamentReader, checking that
 * each text returns in the form the file format gives it. Each test first puts a tournament file
 * into the test environment. It then builds a StartList of model texts, plus a copy holding the
 * texts the reader should return. It writes the first list and compares what is read back with the
 * copy. The Names and Codes tables pair each tricky input with its read-back form, and row() and
 * header() build both forms from the same indices so that the two lists line up.
 */
#include "ProcessFormats.h"
#include "StartListWriter.h"
#include "TestEnvironment.h"
#include "TestFiles.h"
#include "TournamentReader.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using startel::PlayerRow;
using startel::StartList;
using startel::TournamentKind;

namespace wirs {
// Lets gtest print a header in a failure message as its fields joined by '|', with the date in ISO
// form. It sits in namespace wirs because gtest finds PrintTo by argument-dependent lookup.
void PrintTo(const TournamentHeader &h, std::ostream *os)
{
    *os << QStringList({h.id, h.name, h.subtitle, h.date.toString(Qt::ISODate), h.place, h.district,
                        QString(h.eventType), h.directorFirstName, h.directorSurname, h.directorId, h.web})
               .join(u'|')
               .toStdString();
}
} // namespace wirs

namespace {

// A text as the model holds it, and as it comes back from the file.
struct Tricky {
    QString written;
    // The form expected after the round trip; an empty QString where the text does not survive, as
    // for a lone "?".
    QString read;
};

// The cases cover trimming, inner blanks and tabs squeezed to one space, "?" read as empty, and
// non-ASCII letters kept. A leading quoted word followed by more text comes back with apostrophes,
// and '*' comes back as '+'.
const QList<Tricky> Names = {
    {u"Jan"_s, u"Jan"_s},
    {u"  Jan  "_s, u"Jan"_s},
    {u"Anna Maria"_s, u"Anna Maria"_s},
    {u"Anna \t  Maria"_s, u"Anna Maria"_s},
    {u"Klub \"Atut\""_s, u"Klub \"Atut\""_s},
    {u"O\"Brien"_s, u"O\"Brien"_s},
    {u"\"Atut\""_s, u"\"Atut\""_s},
    {u"\"Atut\" Klub"_s, u"'Atut' Klub"_s},
    {u"?"_s, QString()},
    {QString(), QString()},
    {u"Żółć Gęślą Jaźń"_s, u"Żółć Gęślą Jaźń"_s},
    {u"a*b"_s, u"a+b"_s},
};

// The cases cover trimming, "?" read as empty and a leading zero that must be kept.
const QList<Tricky> Codes = {
    {u"1.5"_s, u"1.5"_s},     {QString(), QString()}, {u" WA "_s, u"WA"_s},
    {u"01234"_s, u"01234"_s}, {u"?"_s, QString()},
};

// Row i of the table: names in the name columns, codes in the code columns.
PlayerRow row(int i, bool asRead, const QString &number = {})
{
    // The index wraps modulo the table size, so any i picks a valid entry. With 12 names, row(11)
    // takes names 11, 0 and 1.
    const auto name = [&](int k) {
        const Tricky &t = Names[k % Names.size()];
        return asRead ? t.read : t.written;
    };
    const auto code = [&](int k) {
        const Tricky &t = Codes[k % Codes.size()];
        return asRead ? t.read : t.written;
    };
    // Each column takes a different offset from i, so consecutive rows place different table
    // entries in the same column.
    return PlayerRow{number,      name(i),     name(i + 1), code(i),
                     code(i + 1), code(i + 2), name(i + 2), code(i + 3)};
}

// The written header has blanks around id and directorId and double quotes in the name. The read
// form has them trimmed, squeezed or turned to apostrophes; every other field must come back
// unchanged.
wirs::TournamentHeader header(bool asRead)
{
    wirs::TournamentHeader h;
    h.id = asRead ? u"T 1"_s : u" T  1 "_s;
    // A quoted word inside would end the quoted name early; its quotes become apostrophes.
    h.name = asRead ? u"Turniej 'Zima' w Łodzi"_s : u"Turniej \"Zima\" w Łodzi"_s;
    h.subtitle = QString();
    h.date = QDate(2024, 2, 29);
    h.place = u"Łódź"_s;
    h.district = QString();
    h.eventType = u'R';
    h.directorFirstName = u"Jan Maria"_s;
    h.directorSurname = u"Żak"_s;
    h.directorId = asRead ? u"01234"_s : u" 01234 "_s;
    h.web = u"http://a.pl/x?y=1"_s;
    return h;
}

class RoundTrip : public ::testing::Test {
protected:
    StartList readBack(TournamentKind kind, const QString &tournament)
    {
        startel::TournamentReader reader({}, QDate(2000, 1, 1));
        // EXPECT rather than ASSERT, because gtest allows ASSERT only in functions returning void;
        // the reader's error text goes into the failure message.
        EXPECT_TRUE(reader.read(kind, env.filePath(tournament))) << reader.errorString().toStdString();
        return reader.takeStartList();
    }
    void write(const StartList &l)
    {
        startel::StartListWriter writer;
        // A failed ASSERT here returns only from write(), so the calling test goes on and then
        // fails on the read-back checks.
        ASSERT_TRUE(writer.write(l)) << writer.errorString().toStdString();
    }

    wirs::test::TestEnvironment env;
    // A fixture member, so it is constructed with Program::Startel before each test body and
    // destroyed after it.
    wirs::ScopedProcessFormats formats{wirs::Program::Startel};
};

TEST_F(RoundTrip, IndividualAndPairs)
{
    // One pass per layout: individual with one row per entry in T.IND, pairs with two rows per
    // entry in T.INF.
    for (const int rowsPerEntry : {1, 2}) {
        const TournamentKind kind = rowsPerEntry == 1 ? TournamentKind::Individual : TournamentKind::Pairs;
        const QString tournament = rowsPerEntry == 1 ? u"T.IND"_s : u"T.INF"_s;
        // "++" as a start number becomes the seven-character number 2147483.
        QByteArray numbers = startel::test::indFile({}, QByteArray::number(Names.size() + 1));
        for (int b = 0; b < Names.size(); ++b)
            numbers += QByteArray::number(b + 1) + ' ';
        env.writeFile(env.filePath(tournament), numbers + "++");

        StartList l;
        l.kind = kind;
        l.tournamentPath = env.filePath(tournament);
        l.rowsPerEntry = rowsPerEntry;
        l.header = header(false);
        // Copied before any rows are added, so kind, path and rowsPerEntry are shared; only the
        // header and rows differ from l.
        StartList expected = l;
        expected.header = header(true);
        // Runs to Names.size() inclusive: 13 entries, the last numbered "2147483" to match what
        // "++" reads as.
        for (int b = 0; b <= Names.size(); ++b) {
            const QString number = b < Names.size() ? QString::number(b + 1) : u"2147483"_s;
            l.entries << number;
            for (int j = 0; j < rowsPerEntry; ++j) {
                // The last entry stays empty, as rows not yet filled do.
                const bool empty = b == Names.size();
                // Only the first row of an entry carries its start number. Entry b row j uses
                // table offset b + j, so pair 1 spans offsets 0 and 1.
                l.rows << (empty ? PlayerRow{j == 0 ? number : QString()}
                                 : row(b + j, false, j == 0 ? number : QString()));
                expected.rows << (empty ? PlayerRow{j == 0 ? number : QString()}
                                        : row(b + j, true, j == 0 ? number : QString()));
            }
        }
        expected.entries = l.entries;
        write(l);
        const StartList back = readBack(kind, tournament);
        EXPECT_EQ(back.entries, expected.entries);
        // Checked before indexing, so a row-count mismatch stops the test instead of reading past
        // the end.
        ASSERT_EQ(back.rows.size(), expected.rows.size());
        for (qsizetype r = 0; r < back.rows.size(); ++r)
            EXPECT_EQ(back.rows[r], expected.rows[r]) << "kind " << rowsPerEntry << " row " << r + 1;
        EXPECT_EQ(back.header, expected.header);
    }
}

TEST_F(RoundTrip, Teams)
{
    // The file is built from numbers 7, 3, 12, yet entries are listed as 3, 7, 12, the order the
    // reader is expected to return.
    const int players = 3;
    const QList<int> numbers = {7, 3, 12};
    env.writeFile(env.filePath(u"D.TIN"_s), startel::test::tinFile(3, players, numbers));

    StartList l;
    l.kind = TournamentKind::Teams;
    l.tournamentPath = env.filePath(u"D.TIN"_s);
    l.rowsPerEntry = players;
    l.header = header(false);
    l.entries = {u"3"_s, u"7"_s, u"12"_s};
    StartList expected = l;
    expected.header = header(true);
    for (int t = 0; t < 3; ++t) {
        // t * 4 % 12 picks names 0, 4 and 8: "Jan", the club name with inner quotes, and "?",
        // which reads back empty.
        l.teamNames << Names[t * 4 % Names.size()].written;
        expected.teamNames << Names[t * 4 % Names.size()].read;
        for (int j = 0; j < players; ++j) {
            // Slots run on across teams, 0 to 8; slot j of team t is t * 3 + j.
            const int slot = t * players + j;
            // One empty slot per team, the last one.
            l.teamPlayers << (j == players - 1 ? PlayerRow{} : row(slot, false));
            expected.teamPlayers << (j == players - 1 ? PlayerRow{} : row(slot, true));
        }
    }
    write(l);
    const StartList back = readBack(TournamentKind::Teams, u"D.TIN"_s);
    EXPECT_EQ(back.entries, expected.entries);
    EXPECT_EQ(back.teamNames, expected.teamNames);
    ASSERT_EQ(back.teamPlayers.size(), expected.teamPlayers.size());
    for (qsizetype s = 0; s < back.teamPlayers.size(); ++s)
        EXPECT_EQ(back.teamPlayers[s], expected.teamPlayers[s]) << "slot " << s;
    EXPECT_EQ(back.header, expected.header);
}

TEST_F(RoundTrip, TeamNamesComeBackFromTheNamesFileAlone)
{
    env.writeFile(env.filePath(u"D.TIN"_s), startel::test::tinFile(2, 1, {1, 2}));
    StartList l;
    l.kind = TournamentKind::Teams;
    l.tournamentPath = env.filePath(u"D.TIN"_s);
    l.rowsPerEntry = 1;
    l.entries = {u"1"_s, u"2"_s};
    // One name shorter than 17 characters with non-ASCII letters, and one longer, which comes back
    // cut.
    l.teamNames = {u"Ślęża Wrocław"_s, u"Bardzo Długa Nazwa Teamu"_s};
    l.teamPlayers = {PlayerRow{}, PlayerRow{}};
    write(l);
    // With D.LU3 gone, the reader has only the names file left to take team names from.
    ASSERT_TRUE(QFile::remove(env.filePath(u"D.LU3"_s)));
    const StartList back = readBack(TournamentKind::Teams, u"D.TIN"_s);
    // The names file keeps 17 characters of a name.
    EXPECT_EQ(back.teamNames, QStringList({u"Ślęża Wrocław"_s, u"Bardzo Długa Nazw"_s}));
}

} // namespace
