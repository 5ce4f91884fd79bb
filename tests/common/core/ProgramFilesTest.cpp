#include "ProgramFiles.h"
#include "TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using wirs::test::TestEnvironment;

namespace {

// A program laid out as the build leaves it (its files beside it in bin/) or as an installation
// does (<prefix>/bin/Startel, its files in <prefix>/share/wirs/), inside a temporary folder.
class ProgramFilesTest : public ::testing::Test {
protected:
    QString program() const { return env.filePath(u"usr/bin/Startel"_s); }
    QString beside(const QString &name) const { return env.filePath(u"usr/bin/"_s + name); }
    QString installed(const QString &name) const { return env.filePath(u"usr/share/wirs/"_s + name); }
    void put(const QString &path) const
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        env.writeFile(path, "<html></html>");
    }

    TestEnvironment env;
};

TEST_F(ProgramFilesTest, TheFoldersAreBesideTheProgramThenTheInstalledDataFolder)
{
    EXPECT_EQ(wirs::programFileFolders(program()),
              (QStringList{env.filePath(u"usr/bin"_s), env.filePath(u"usr/share/wirs"_s)}));
    EXPECT_EQ(wirs::installedFilesFolder(program()), env.filePath(u"usr/share/wirs"_s));
}

TEST_F(ProgramFilesTest, AFileIsFoundWhereverTheLayoutPutsIt)
{
    const QString name = u"Startel.html"_s;
    EXPECT_TRUE(wirs::findProgramFile(program(), name).isEmpty()) << "nothing there yet";

    // Installed: only the data folder has it.
    put(installed(name));
    EXPECT_EQ(wirs::findProgramFile(program(), name), installed(name));

    // A copy beside the program (as the build puts it) comes first.
    put(beside(name));
    EXPECT_EQ(wirs::findProgramFile(program(), name), beside(name));

    // A folder of that name is no file.
    QDir().mkpath(installed(u"Cyklar.html"_s));
    EXPECT_TRUE(wirs::findProgramFile(program(), u"Cyklar.html"_s).isEmpty());
}

TEST_F(ProgramFilesTest, OnlyAProgramOutsideAnInstallationWritesBesideItself)
{
    QDir().mkpath(env.filePath(u"usr/bin"_s));
    EXPECT_EQ(wirs::writableProgramFolder(program()), env.filePath(u"usr/bin"_s));

    // Once the data folder is there, the program's folder belongs to the installation, even for
    // whoever may write there (root does).
    QDir().mkpath(installed(QString()));
    EXPECT_TRUE(wirs::writableProgramFolder(program()).isEmpty());

    EXPECT_TRUE(wirs::writableProgramFolder(env.filePath(u"gone/Startel"_s)).isEmpty());
}

} // namespace
