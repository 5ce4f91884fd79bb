/*
 * Checks the case-insensitive lookup helpers in files against real files created through
 * TestEnvironment. A name is matched to an existing file however its letters are cased, Polish
 * capitals included. Folders are ignored unless they are asked for. Where several spellings exist
 * side by side, the exact one is returned.
 */
#include "FileLookup.h"

#include "TestEnvironment.h"
#include "TestPrinting.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace wirs;

namespace {

TEST(FileLookup, FilesAreFoundWithoutRegardToCase)
{
    test::TestEnvironment env;
    env.writeFile(env.filePath(u"para.Lu2"_s), "x");
    env.writeFile(env.filePath(u"Łódź.inf"_s), "x");
    env.makeDir(u"PARA.LUC"_s);
    // findIgnoringCase returns the name as stored on disk, not the query's spelling; a missing
    // file or a missing parent folder gives an empty string.
    EXPECT_EQ(files::findIgnoringCase(env.filePath(u"PARA.LU2"_s)), env.filePath(u"para.Lu2"_s));
    EXPECT_EQ(files::findIgnoringCase(env.filePath(u"para.Lu2"_s)), env.filePath(u"para.Lu2"_s));
    // Polish capitals match their small letters, as on Windows.
    EXPECT_EQ(files::findIgnoringCase(env.filePath(u"ŁÓDŹ.INF"_s)), env.filePath(u"Łódź.inf"_s));
    // A folder is no file.
    EXPECT_EQ(files::findIgnoringCase(env.filePath(u"para.luc"_s)), QString());
    EXPECT_EQ(files::findIgnoringCase(env.filePath(u"PARA.BAI"_s)), QString());
    EXPECT_EQ(files::findIgnoringCase(env.filePath(u"none/PARA.LU2"_s)), QString());
    EXPECT_EQ(files::findFile(env.path(), u"Para.lu2"), env.filePath(u"para.Lu2"_s));
    // An empty name finds nothing rather than the folder itself.
    EXPECT_EQ(files::findFile(env.path(), u""), QString());
}

TEST(FileLookup, TheExactSpellingWinsWhereTheFileSystemTellsSpellingsApart)
{
    test::TestEnvironment env;
    env.writeFile(env.filePath(u"bazai.db"_s), "a");
    env.writeFile(env.filePath(u"BAZAI.DB"_s), "b");
    env.writeFile(env.filePath(u"Bazai.Db"_s), "c");
    // Names differing only in case can coexist only on a case-sensitive file system; each query
    // must return its own spelling rather than the first match.
    for (const QString &name : {u"bazai.db"_s, u"BAZAI.DB"_s, u"Bazai.Db"_s})
        EXPECT_EQ(files::findEntry(env.path(), name), name);
    // Folders are found when asked for.
    env.makeDir(u"Bazy"_s);
    EXPECT_EQ(files::findEntry(env.path(), u"BAZY"), QString());
    // QDir::AllEntries widens the search to folders; without it findEntry matches files only.
    EXPECT_EQ(files::findEntry(env.path(), u"BAZY", QDir::AllEntries), u"Bazy"_s);
}

} // namespace
