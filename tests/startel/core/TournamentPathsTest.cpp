/*
 * Checks the path helpers on their own: replacing a file's extension, telling a tournament's kind
 * and loadability from its extension, mapping a start list to its tournament file, and choosing
 * the spelling to write under when a file of another letter case already exists.
 */
#include "TournamentPaths.h"
#include "TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using startel::TournamentKind;

namespace {

TEST(TournamentPaths, ExtensionsAreReplacedFromTheLastDotOfTheFileName)
{
    // The dot in the directory a.b is left alone; only the last dot of the file name T.x.INF
    // starts the part that is replaced.
    EXPECT_EQ(startel::changeExtension(u"/a.b/T.x.INF"_s, u".LU2"_s), u"/a.b/T.x.LU2"_s);
    // A name without a dot gets the extension appended, and backslashes separate directories as
    // slashes do.
    EXPECT_EQ(startel::changeExtension(u"/a.b/T"_s, u".LU2"_s), u"/a.b/T.LU2"_s);
    EXPECT_EQ(startel::changeExtension(u"C:\\a.b\\T"_s, u".BAI"_s), u"C:\\a.b\\T.BAI"_s);
}

TEST(TournamentPaths, KindsAndCommandLineArguments)
{
    // Extensions match in any case; lu1, lu2 and LU3 map to upper-case IND, INF and TIN beside
    // them, while lu4 and a bare name map to an empty path.
    const struct {
        QString path;
        TournamentKind kind;
        bool loadable;
        QString fromStartList;
    } cases[] = {
        {u"/t/A.INF"_s, TournamentKind::Pairs, true, {}},
        {u"/t/a.ind"_s, TournamentKind::Individual, true, {}},
        {u"/t/a.Tin"_s, TournamentKind::Teams, true, {}},
        {u"/t/a.info"_s, TournamentKind::Unsupported, false, {}},
        {u"/t/a.lu1"_s, TournamentKind::Unsupported, false, u"/t/a.IND"_s},
        {u"/t/a.lu2"_s, TournamentKind::Unsupported, false, u"/t/a.INF"_s},
        {u"/t/a.LU3"_s, TournamentKind::Unsupported, false, u"/t/a.TIN"_s},
        {u"/t/a.lu4"_s, TournamentKind::Unsupported, false, {}},
        {u"/t/lu2"_s, TournamentKind::Unsupported, false, {}},
    };
    for (const auto &c : cases) {
        // Seeded with the opposite of the expected flag, so each case passes only if the flag is
        // written.
        bool loadable = !c.loadable;
        EXPECT_EQ(startel::kindOfTournamentFile(c.path, &loadable), c.kind) << c.path.toStdString();
        EXPECT_EQ(loadable, c.loadable) << c.path.toStdString();
        EXPECT_EQ(startel::tournamentPathForStartList(c.path), c.fromStartList) << c.path.toStdString();
    }
}

TEST(TournamentPaths, AnExistingFileIsWrittenUnderItsOwnSpelling)
{
    wirs::test::TestEnvironment env;
    env.writeFile(env.filePath(u"para.Lu2"_s), "x");
    // The spelling already on disk wins; a name with no file keeps the spelling asked for.
    EXPECT_EQ(startel::pathForWriting(env.filePath(u"PARA.LU2"_s)), env.filePath(u"para.Lu2"_s));
    EXPECT_EQ(startel::pathForWriting(env.filePath(u"PARA.BAI"_s)), env.filePath(u"PARA.BAI"_s));
}

} // namespace
