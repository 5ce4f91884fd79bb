/*
 * Checks the version helpers by setting or clearing the embedded version information for each
 * test. The values are read back through readFileVersion and through the functions that format the
 * splash, about and build lines. A last test covers deriving the display name from an executable
 * path.
 */
#include "FileVersion.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Sets the embedded version on construction, or clears it with the default constructor, and always
// clears it on destruction, so no test's version reaches the next one.
struct VersionGuard {
    explicit VersionGuard(const wirs::FileVersionInfo &info) { wirs::setEmbeddedFileVersion(info); }
    VersionGuard() { wirs::clearEmbeddedFileVersion(); }
    ~VersionGuard() { wirs::clearEmbeddedFileVersion(); }
};

TEST(FileVersion, ReadFileVersionGivesTheFourNumbers)
{
    VersionGuard guard({2, 1, 0, 6, u"Listy startowe WIRSa"_s});
    // The outputs start at 9 so the test can tell they were written rather than left as they were.
    quint16 major = 9, minor = 9, release = 9, build = 9;
    ASSERT_TRUE(wirs::readFileVersion(major, minor, release, build));
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 1);
    EXPECT_EQ(release, 0);
    EXPECT_EQ(build, 6);
    EXPECT_EQ(wirs::fileDescription(), u"Listy startowe WIRSa"_s);
    EXPECT_EQ(wirs::splashVersionLine(u"Startel"_s), u"Startel, wersja 2.1"_s);
    EXPECT_EQ(wirs::aboutNameLine(u"Startel"_s), u"Startel\nwersja 2.1"_s);
    EXPECT_EQ(wirs::aboutBuildLine(), u"Kompilacja 6"_s);
}

TEST(FileVersion, WithoutVersionInformationOnlyTheNameIsShown)
{
    VersionGuard guard;
    quint16 major = 9, minor = 9, release = 9, build = 9;
    EXPECT_FALSE(wirs::readFileVersion(major, minor, release, build));
    // With no version present all four outputs are reset to zero, not left at 9; as they are
    // unsigned, a zero sum proves each is zero.
    EXPECT_EQ(major + minor + release + build, 0);
    EXPECT_EQ(wirs::splashVersionLine(u"Cyklar"_s), u"Cyklar"_s);
    EXPECT_EQ(wirs::aboutNameLine(u"Cyklar"_s), u"Cyklar"_s);
    EXPECT_TRUE(wirs::aboutBuildLine().isEmpty());
}

TEST(FileVersion, TwoDigitMinorAndBuildWithoutLeadingZeros)
{
    VersionGuard guard({2, 10, 3, 40, {}});
    // Numbers print in plain decimal: minor 10 gives 2.10, and the release number 3 appears in no
    // line.
    EXPECT_EQ(wirs::splashVersionLine(u"X"_s), u"X, wersja 2.10"_s);
    EXPECT_EQ(wirs::aboutBuildLine(), u"Kompilacja 40"_s);
}

TEST(FileVersion, DisplayNameFollowsTheFileOnDisk)
{
    // Leading folders are removed for either slash style and a trailing .exe is dropped, while
    // spaces inside the name are kept.
    EXPECT_EQ(wirs::displayNameOf(u"/opt/wirs/Startel"_s), u"Startel"_s);
    EXPECT_EQ(wirs::displayNameOf(u"C:/Program Files/Wirs/Startel.exe"_s), u"Startel"_s);
    EXPECT_EQ(wirs::displayNameOf(u"/tmp/Kopia listy.exe"_s), u"Kopia listy"_s);
    // displayName() comes from the running test binary, so only a non-empty value that ends
    // programPath() is required.
    EXPECT_FALSE(wirs::displayName().isEmpty());
    EXPECT_TRUE(wirs::programPath().endsWith(wirs::displayName()));
}

} // namespace
