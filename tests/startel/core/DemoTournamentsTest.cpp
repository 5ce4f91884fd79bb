/*
 * Loads the two demo tournaments through TournamentReader under Startel's process formats and
 * checks their shape. The pairs file has 24 entries of two rows each, and the teams file has 10
 * teams of six players each, with no blank team names.
 */
#include "Clock.h"
#include "ProcessFormats.h"
#include "TournamentReader.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The demo folder is what a new user sees first; its tournaments must load without a message.
namespace {

// Resolves a name two folders above the fixtures directory, inside the demo folder, so the test
// reads the shipped files and not fixture copies.
QString demoFile(const QString &name)
{
    return QDir(QStringLiteral(WIRS_TEST_FIXTURES)).filePath(u"../../demo/tournaments/"_s + name);
}

TEST(DemoTournaments, PairsTournamentLoadsWithItsNames)
{
    // The formats object lives for the whole test body, so the read below runs under Startel's
    // formats.
    wirs::ScopedProcessFormats formats(wirs::Program::Startel);
    startel::TournamentReader reader({}, wirs::today());
    ASSERT_TRUE(reader.read(startel::TournamentKind::Pairs, demoFile(u"PARY.INF"_s)))
        << reader.errorString().toStdString();
    const startel::StartList &list = reader.startList();
    EXPECT_EQ(list.entries.size(), 24);
    EXPECT_EQ(list.rowsPerEntry, 2);
    // Uses ASSERT because rows[0] is indexed next; 24 entries at 2 rows each give 48 rows.
    ASSERT_EQ(list.rows.size(), 48);
    EXPECT_FALSE(list.rows[0][startel::Nazwisko].isEmpty());
    EXPECT_FALSE(list.header.name.isEmpty());
}

TEST(DemoTournaments, TeamsTournamentLoadsWithItsTeamNames)
{
    wirs::ScopedProcessFormats formats(wirs::Program::Startel);
    startel::TournamentReader reader({}, wirs::today());
    ASSERT_TRUE(reader.read(startel::TournamentKind::Teams, demoFile(u"TEAMY.TIN"_s)))
        << reader.errorString().toStdString();
    const startel::StartList &list = reader.startList();
    EXPECT_EQ(list.teamCount(), 10);
    EXPECT_EQ(list.rowsPerEntry, 6);
    // 10 teams at 6 rows per entry give 60 team players.
    EXPECT_EQ(list.teamPlayers.size(), 60);
    for (const QString &name : list.teamNames)
        EXPECT_FALSE(name.trimmed().isEmpty());
}

} // namespace
