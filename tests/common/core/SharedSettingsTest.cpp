/*
 * Tests SharedSettings, which reads keys of an INI file with a default for each and writes single
 * keys back. Writes keep every other byte of the file, use the file's own line endings and store
 * text in Windows-1250. The tests also cover the code lists that Startel and Regista build from
 * the "Listy" section, the register folders, and how the settings path and Windows drive paths map
 * onto a Wine prefix or the user's data folder. EnvironmentVariable and IsolatedHome change
 * process environment variables for the length of one test and restore them in reverse order of
 * construction.
 */
#include "SharedSettings.h"
#include "Cp1250.h"
#include "TestEnvironment.h"
#include "TestPrinting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <ostream>

using namespace wirs;

namespace {

// Turns a UTF-16 literal into a QString, so the Polish letters in the test texts need no 8-bit
// codec.
QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Keeps the items in the order given, because the list tests compare whole lists, where order
// matters.
QStringList list(std::initializer_list<const char16_t *> items)
{
    QStringList result;
    for (const char16_t *item : items)
        result.append(QString::fromUtf16(item));
    return result;
}

// The 17 district codes that every default district list starts with; the Startel default puts its
// district count, 17, just after them.
const QStringList Districts = list({u"DS", u"KP", u"LB", u"LD", u"LU", u"MA", u"MP", u"OP", u"PD", u"PK",
                                    u"PM", u"SL", u"SW", u"WM", u"WP", u"ZG", u"ZP"});
// The ten country codes that follow index 18 in the default lists of Startel and of Regista's
// local mode; index 17 sits between them and the districts.
const QStringList Countries =
    list({u"BYR", u"GBR", u"GER", u"HOL", u"LAT", u"LIT", u"RUS", u"SWE", u"UKR", u"USA"});
// The nine default coefficients; some modes append a tenth, "5", after them.
const QStringList Titles = list({u"0", u"0.5", u"1", u"1.5", u"2.5", u"4", u"7", u"12", u"18"});

// Sets or unsets an environment variable for the lifetime of the object.
class EnvironmentVariable {
public:
    // Saves whether the variable was set and its old bytes before changing it. A nullopt value
    // unsets the variable, while an empty QString sets it to empty text, which
    // EmptyWinwirsIniIsNotSet relies on. QFile::encodeName turns the text into the local 8-bit
    // file name encoding.
    EnvironmentVariable(const char *name, const std::optional<QString> &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_previous(qgetenv(name))
    {
        if (value)
            qputenv(name, QFile::encodeName(*value));
        else
            qunsetenv(name);
    }
    // Puts back the state saved in the constructor. m_name is only a pointer, so the name must
    // outlive the object; every use here passes a string literal.
    ~EnvironmentVariable()
    {
        if (m_had)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }
    // Copying is deleted so that two objects never restore the same variable.
    EnvironmentVariable(const EnvironmentVariable &) = delete;
    EnvironmentVariable &operator=(const EnvironmentVariable &) = delete;

private:
    const char *m_name;
    // Needed apart from m_previous because qgetenv gives empty bytes both for an unset variable
    // and for one set to empty text.
    bool m_had;
    QByteArray m_previous;
};

// A home of its own without any Wine prefix, and no WINWIRS_INI: what a user of a machine
// without the scoring program has.
class IsolatedHome {
public:
    // HOME points at a fresh "home" folder and the four other variables are unset. With the XDG
    // variables gone, QStandardPaths falls back to HOME/.config and HOME/.local/share, which the
    // path tests expect. Members are restored in reverse order when the object goes out of scope.
    explicit IsolatedHome(const test::TestEnvironment &env)
        : m_home("HOME", env.makeDir(QStringLiteral(u"home"))), m_ini("WINWIRS_INI", std::nullopt),
          m_prefix("WINEPREFIX", std::nullopt), m_config("XDG_CONFIG_HOME", std::nullopt),
          m_data("XDG_DATA_HOME", std::nullopt)
    {
    }
    // QDir::homePath reads HOME, so this gives the isolated folder only while the object is alive.
    QString home() const { return QDir::homePath(); }

private:
    EnvironmentVariable m_home;
    EnvironmentVariable m_ini;
    EnvironmentVariable m_prefix;
    EnvironmentVariable m_config;
    EnvironmentVariable m_data;
};

} // namespace

// --- Reading and writing keys ---

TEST(SharedSettingsTest, PathComesFromTheEnvironment)
{
    // TestEnvironment sets up a settings path of its own; both the free function and a
    // default-built SharedSettings must report that path.
    test::TestEnvironment env;
    EXPECT_EQ(settingsFilePath(), env.settingsPath());
    EXPECT_EQ(SharedSettings().path(), env.settingsPath());
}

TEST(SharedSettingsTest, MissingFileGivesDefaults)
{
    test::TestEnvironment env;
    const SharedSettings settings;
    EXPECT_EQ(settings.readText(s(u"Listy"), s(u"Okregi"), s(u"def")), s(u"def"));
    EXPECT_EQ(settings.readInt(s(u"Startel"), s(u"DrukKlubu"), 7), 7);
    // Reading alone must not create the file.
    EXPECT_FALSE(QFileInfo::exists(env.settingsPath()));
}

TEST(SharedSettingsTest, AbsentKeyGivesTheDefaultAndEmptyKeyTheEmptyText)
{
    test::TestEnvironment env;
    // An empty value, a value of spaces and a quoted empty value are all read as empty text rather
    // than the default. Only a key or section that is absent gives the default.
    env.writeSettings(QStringLiteral(u"[Sedzia]\r\nImie=\r\nNazwisko=  \r\nWWW=\"\"\r\n"));
    const SharedSettings settings;
    EXPECT_EQ(settings.readText(s(u"Sedzia"), s(u"Imie"), s(u"def")), QString());
    EXPECT_EQ(settings.readText(s(u"Sedzia"), s(u"Nazwisko"), s(u"def")), QString());
    EXPECT_EQ(settings.readText(s(u"Sedzia"), s(u"WWW"), s(u"def")), QString());
    EXPECT_EQ(settings.readText(s(u"Sedzia"), s(u"ID"), s(u"def")), s(u"def"));
    EXPECT_EQ(settings.readText(s(u"Inna"), s(u"Imie"), s(u"def")), s(u"def"));
}

TEST(SharedSettingsTest, PolishTextIsRead)
{
    test::TestEnvironment env;
    env.writeSettings(QStringLiteral(u"[Sedzia]\r\nNazwisko=Łódzki-Ślązak\r\n"));
    // Section and key names are matched without regard to case.
    EXPECT_EQ(SharedSettings().readText(s(u"sedzia"), s(u"NAZWISKO"), QString()), s(u"Łódzki-Ślązak"));
}

// One row of the readInt table; a null text means no file is written, so the key is absent.
struct IntCase {
    const char16_t *text; // nullptr: key absent
    int expected;
};

// Lets gtest show a failing row by its text, or as "absent", instead of a raw memory dump.
void PrintTo(const IntCase &c, std::ostream *os)
{
    if (c.text)
        *os << '\'' << QString::fromUtf16(c.text).toStdString() << '\'';
    else
        *os << "absent";
}

class ReadIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(ReadIntTest, ParsesIntegersOnly)
{
    test::TestEnvironment env;
    const IntCase &c = GetParam();
    // The empty-text row still writes "DrukKlubu=", and that too must fall back to -42.
    if (c.text)
        env.writeSettings(QStringLiteral(u"[Startel]\r\nDrukKlubu=") + QString::fromUtf16(c.text) +
                          QStringLiteral(u"\r\n"));
    EXPECT_EQ(SharedSettings().readInt(s(u"Startel"), s(u"DrukKlubu"), -42), c.expected);
}

// The rows show the rules: surrounding spaces, tabs and quotes are dropped, one sign is allowed
// and leading zeros are decimal. Fractions, inner spaces, trailing letters, lone or doubled signs
// and hex all give the default. The int range holds exactly: 2147483647 and -2147483648 are read,
// but one beyond either end gives -42. The minimum is written -2147483647 - 1 because the literal
// 2147483648 does not fit an int before it is negated.
INSTANTIATE_TEST_SUITE_P(Values, ReadIntTest,
                         ::testing::Values(IntCase{nullptr, -42}, IntCase{u"", -42}, IntCase{u"0", 0},
                                           IntCase{u"1", 1}, IntCase{u"12", 12}, IntCase{u" 5 ", 5},
                                           IntCase{u"\t5", 5}, IntCase{u"-3", -3}, IntCase{u"+7", 7},
                                           IntCase{u"007", 7}, IntCase{u"\"9\"", 9}, IntCase{u"abc", -42},
                                           IntCase{u"1.5", -42}, IntCase{u"1 2", -42}, IntCase{u"12x", -42},
                                           IntCase{u"-", -42}, IntCase{u"+", -42}, IntCase{u"--1", -42},
                                           IntCase{u"0x10", -42}, IntCase{u"2147483647", 2147483647},
                                           IntCase{u"-2147483648", -2147483647 - 1},
                                           IntCase{u"2147483648", -42}, IntCase{u"-2147483649", -42},
                                           IntCase{u"99999999999999999999999", -42}));

// One settings object sees each later change, so the file is read again on every call and nothing
// is cached.
TEST(SharedSettingsTest, EachReadSeesTheFileAsItIsNow)
{
    test::TestEnvironment env;
    const SharedSettings settings;
    // The first read happens before the file exists.
    EXPECT_EQ(settings.readText(s(u"A"), s(u"x"), s(u"def")), s(u"def"));
    env.writeSettings(QStringLiteral(u"[A]\nx=1\n"));
    EXPECT_EQ(settings.readText(s(u"A"), s(u"x"), s(u"def")), s(u"1"));
    env.writeSettings(QStringLiteral(u"[A]\nx=2\n"));
    EXPECT_EQ(settings.readText(s(u"A"), s(u"x"), s(u"def")), s(u"2"));
}

TEST(SharedSettingsTest, WritingCreatesTheFile)
{
    test::TestEnvironment env;
    SharedSettings settings;
    // A new file gets CRLF endings, with sections in the order they were first written.
    ASSERT_TRUE(settings.writeText(s(u"Sedzia"), s(u"Nazwisko"), s(u"Żak")))
        << settings.errorString().toStdString();
    ASSERT_TRUE(settings.writeInt(s(u"Startel"), s(u"DrukKlubu"), 1));
    // The expected bytes hold the surname in Windows-1250, one byte per letter, not UTF-8.
    EXPECT_EQ(env.readFile(env.settingsPath()), QByteArray("[Sedzia]\r\nNazwisko=\xAF"
                                                           "ak\r\n[Startel]\r\nDrukKlubu=1\r\n"));
    EXPECT_EQ(settings.readText(s(u"Sedzia"), s(u"Nazwisko"), QString()), s(u"Żak"));
    EXPECT_EQ(settings.readInt(s(u"Startel"), s(u"DrukKlubu"), 0), 1);
}

TEST(SharedSettingsTest, WritingCreatesMissingFolders)
{
    test::TestEnvironment env;
    // Both missing parent folders, a and b, are made on the first write.
    SharedSettings settings(env.filePath(QStringLiteral(u"a/b/WINWIRS.INI")));
    ASSERT_TRUE(settings.writeInt(s(u"Startel"), s(u"DrukKlubu"), 0)) << settings.errorString().toStdString();
    EXPECT_EQ(env.readFile(settings.path()), QByteArray("[Startel]\r\nDrukKlubu=0\r\n"));
}

TEST(SharedSettingsTest, WriteIntWritesNegativeNumbers)
{
    test::TestEnvironment env;
    SharedSettings settings;
    ASSERT_TRUE(settings.writeInt(s(u"A"), s(u"n"), -15));
    EXPECT_EQ(settings.readInt(s(u"A"), s(u"n"), 0), -15);
}

// A settings file as the scoring program and a text editor leave it: comments, odd spacing,
// other and duplicate sections, Polish letters, and no line ending after the last line.
const char16_t ForeignText[] = u"; WINWIRS - ustawienia\r\n"
                               u"[Ogolne]\r\n"
                               u"Jezyk = PL\r\n"
                               u"Klub=\"Łódzki KS\"\r\n"
                               u"\r\n"
                               u"[Sedzia]\r\n"
                               u"  imie  =  Jan   \r\n"
                               u"Nazwisko=Ślązak\r\n"
                               u"; ID jeszcze nie nadany\r\n"
                               u"\r\n"
                               u"[DRUKARKA]\r\n"
                               u"Czcionka=Arial\r\n"
                               u"[sedzia]\r\n"
                               u"ID=99999\r\n"
                               u"[Koniec]\r\n"
                               u"x=ąćę";

// The foreign text as the other program stores it: Windows-1250 bytes.
QByteArray foreignFile()
{
    return cp1250::fromUnicode(QStringView(ForeignText));
}

TEST(SharedSettingsTest, WritingAKeyKeepsEveryOtherByte)
{
    test::TestEnvironment env;
    const QByteArray before = foreignFile();
    env.writeFile(env.settingsPath(), before);
    SharedSettings settings;
    // "SEDZIA" finds "[Sedzia]". Only that key's line changes: its indentation and the key's
    // spelling "imie" stay, while the spaces around "=" and after the value go.
    ASSERT_TRUE(settings.writeText(s(u"SEDZIA"), s(u"Imie"), s(u"Józef")));

    QByteArray expected = before;
    expected.replace(QByteArray("  imie  =  Jan   \r\n"), QByteArray("  imie=J\xF3"
                                                                     "zef\r\n"));
    EXPECT_EQ(env.readFile(env.settingsPath()), expected);
}

TEST(SharedSettingsTest, WritingANewKeyKeepsEveryOtherByte)
{
    test::TestEnvironment env;
    const QByteArray before = foreignFile();
    env.writeFile(env.settingsPath(), before);
    // The earlier "[Sedzia]" section is the one readers use, so the later "[sedzia]" section's ID
    // is never read.
    SharedSettings settings;
    // "ID" lives only in the duplicate section, which readers do not see: it goes into the first.
    EXPECT_EQ(settings.readText(s(u"Sedzia"), s(u"ID"), s(u"none")), s(u"none"));
    // The new key goes right after the last key line of the first matching section, ahead of its
    // comment line and blank line.
    ASSERT_TRUE(settings.writeText(s(u"Sedzia"), s(u"ID"), s(u"12345")));

    QByteArray expected = before;
    expected.replace(cp1250::fromUnicode(u"Nazwisko=Ślązak\r\n"),
                     cp1250::fromUnicode(u"Nazwisko=Ślązak\r\nID=12345\r\n"));
    EXPECT_EQ(env.readFile(env.settingsPath()), expected);
    EXPECT_EQ(settings.readText(s(u"Sedzia"), s(u"ID"), s(u"none")), s(u"12345"));
}

TEST(SharedSettingsTest, WritingANewSectionAfterALastLineWithoutEnding)
{
    test::TestEnvironment env;
    const QByteArray before = foreignFile();
    env.writeFile(env.settingsPath(), before);
    SharedSettings settings;
    // The unterminated last line first gets the file's CRLF ending, then the new section follows.
    ASSERT_TRUE(settings.writeInt(s(u"Startel"), s(u"DrukKlubu"), 1));
    EXPECT_EQ(env.readFile(env.settingsPath()), before + "\r\n[Startel]\r\nDrukKlubu=1\r\n");
}

TEST(SharedSettingsTest, WritingTheLastKeyOfAFileWithoutEnding)
{
    test::TestEnvironment env;
    const QByteArray before = foreignFile();
    env.writeFile(env.settingsPath(), before);
    SharedSettings settings;
    // "X" matches the file's "x". chop(5) drops "x=" and the three one-byte letters after it. The
    // new value replaces them with no line ending added, because the old line had none.
    ASSERT_TRUE(settings.writeText(s(u"Koniec"), s(u"X"), s(u"ż")));
    QByteArray expected = before;
    expected.chop(5);
    expected += "x=\xBF";
    EXPECT_EQ(env.readFile(env.settingsPath()), expected);
}

TEST(SharedSettingsTest, WritingKeepsAnLfOnlyFile)
{
    test::TestEnvironment env;
    // In an LF-only file every written line ends in LF. The whole text after "=", including " ;
    // stary", is replaced while the indentation stays. The new Info key goes after Okregi and
    // before the blank line. The new Sedzia section is added at the end with no blank line before
    // it.
    const QByteArray before(
        "[Listy]\nOkregi=DS,KP\n\n[Startel]\n   DrukKlubu   =  0 ; stary\n\n[Inne]\nA=\xA3\n");
    env.writeFile(env.settingsPath(), before);
    SharedSettings settings;
    ASSERT_TRUE(settings.writeInt(s(u"Startel"), s(u"DrukKlubu"), 1));
    ASSERT_TRUE(settings.writeText(s(u"Listy"), s(u"Info"), s(u",K")));
    ASSERT_TRUE(settings.writeText(s(u"Sedzia"), s(u"WWW"), s(u"http://example.org")));
    EXPECT_EQ(env.readFile(env.settingsPath()),
              QByteArray("[Listy]\nOkregi=DS,KP\nInfo=,K\n\n[Startel]\n   DrukKlubu=1\n\n[Inne]\nA=\xA3\n"
                         "[Sedzia]\nWWW=http://example.org\n"));
}

TEST(SharedSettingsTest, WritingTheSameValueLeavesTheFileAlone)
{
    test::TestEnvironment env;
    // Writing a value the key already has leaves the bytes as they were.
    const QByteArray before("[A]\r\nx=1\r\n");
    env.writeFile(env.settingsPath(), before);
    SharedSettings settings;
    ASSERT_TRUE(settings.writeText(s(u"A"), s(u"x"), s(u"1")));
    EXPECT_EQ(env.readFile(env.settingsPath()), before);
}

TEST(SharedSettingsTest, ValueThatWindows1250CannotHoldIsRefusedAndNothingChanges)
{
    test::TestEnvironment env;
    const QByteArray before = foreignFile();
    env.writeFile(env.settingsPath(), before);
    SharedSettings settings;
    // Windows-1250 cannot hold the letter Ø, so the write fails, the error names the letter, the
    // file is left as it was, and the old value is still read.
    EXPECT_FALSE(settings.writeText(s(u"Sedzia"), s(u"Imie"), s(u"Øystein")));
    EXPECT_TRUE(settings.errorString().contains(s(u"Ø"))) << settings.errorString().toStdString();
    EXPECT_EQ(env.readFile(env.settingsPath()), before);
    EXPECT_EQ(settings.readText(s(u"Sedzia"), s(u"Imie"), QString()), s(u"Jan"));
    // The next successful write clears the message.
    EXPECT_TRUE(settings.writeText(s(u"Sedzia"), s(u"Imie"), s(u"Ola")));
    EXPECT_TRUE(settings.errorString().isEmpty());
}

TEST(SharedSettingsTest, FailedWriteIsReported)
{
    test::TestEnvironment env;
    // A plain file stands where the folder should be, so the folder cannot be made. The error then
    // names the path with native separators, and a later read gives the default.
    const QString blocker = env.filePath(QStringLiteral(u"blocker"));
    env.writeFile(blocker, "x");
    SharedSettings settings(blocker + QStringLiteral(u"/WINWIRS.INI"));
    EXPECT_FALSE(settings.writeInt(s(u"Startel"), s(u"DrukKlubu"), 1));
    EXPECT_TRUE(settings.errorString().contains(QDir::toNativeSeparators(settings.path())))
        << settings.errorString().toStdString();
    EXPECT_EQ(settings.readInt(s(u"Startel"), s(u"DrukKlubu"), 0), 0);
}

TEST(SharedSettingsTest, UnreadableFileGivesDefaultsAndIsNotOverwritten)
{
    test::TestEnvironment env;
    // A folder sits at the settings path. Reads give defaults, the write fails with a message, and
    // the folder is left in place.
    const QString dir = env.makeDir(QStringLiteral(u"WINWIRS.INI"));
    SharedSettings settings(dir);
    EXPECT_EQ(settings.readText(s(u"A"), s(u"x"), s(u"def")), s(u"def"));
    EXPECT_FALSE(settings.writeText(s(u"A"), s(u"x"), s(u"1")));
    EXPECT_FALSE(settings.errorString().isEmpty());
    EXPECT_TRUE(QFileInfo(dir).isDir());
}

// --- Startel's lists ---

TEST(SharedSettingsTest, StartelListsWithoutASettingsFile)
{
    test::TestEnvironment env;
    // Startel's defaults are the 17 districts, "NZ" and the 10 countries, 28 in all, with
    // districtCount 17 marking where the districts end. The coefficients are the nine titles plus
    // "5", with coefficientCount 9.
    const CodeLists lists = readStartelLists(SharedSettings());
    ASSERT_EQ(lists.districts.size(), 28);
    EXPECT_EQ(lists.districtCount, 17);
    EXPECT_EQ(lists.districts.mid(0, 17), Districts);
    EXPECT_EQ(lists.districts[17], s(u"NZ"));
    EXPECT_EQ(lists.districts.mid(18), Countries);
    ASSERT_EQ(lists.coefficients.size(), 10);
    EXPECT_EQ(lists.coefficientCount, 9);
    EXPECT_EQ(lists.coefficients.mid(0, 9), Titles);
    EXPECT_EQ(lists.coefficients[9], s(u"5"));
    EXPECT_EQ(lists.info, list({u"", u"K", u"M", u"KM", u"J", u"KJ", u"S", u"KS", u"N", u"KN"}));
}

TEST(SharedSettingsTest, StartelWithEmptyKrajeAndObcyTytulAddsNothing)
{
    test::TestEnvironment env;
    // Empty Kraje and ObcyTytul add nothing at all, not even an empty entry, unlike Regista's
    // local mode.
    env.writeSettings(QStringLiteral(u"[Listy]\r\nKraje=\r\nObcyTytul=\r\n"));
    const CodeLists lists = readStartelLists(SharedSettings());
    EXPECT_EQ(lists.districts, Districts);
    EXPECT_EQ(lists.districtCount, 17);
    EXPECT_EQ(lists.coefficients, Titles);
    EXPECT_EQ(lists.coefficientCount, 9);
}

TEST(SharedSettingsTest, StartelListsFromTheFile)
{
    test::TestEnvironment env;
    // Entries are split at commas and at spaces, so "BB CC" gives two entries. Quotes keep "D D"
    // whole, and an empty place between commas stays an empty entry. districtCount 4 counts the
    // entries that came from Okregi.
    env.writeSettings(QStringLiteral(u"[Listy]\r\n"
                                     u"Okregi=AA, BB CC,\"D D\"\r\n"
                                     u"Kraje=POL,,X\r\n"
                                     u"Tytuly=1,2\r\n"
                                     u"ObcyTytul=9\r\n"
                                     u"Info=K,\r\n"));
    const CodeLists lists = readStartelLists(SharedSettings());
    EXPECT_EQ(lists.districts, list({u"AA", u"BB", u"CC", u"D D", u"POL", u"", u"X"}));
    EXPECT_EQ(lists.districtCount, 4);
    EXPECT_EQ(lists.coefficients, list({u"1", u"2", u"9"}));
    EXPECT_EQ(lists.coefficientCount, 2);
    EXPECT_EQ(lists.info, list({u"K", u""}));
}

TEST(SharedSettingsTest, StartelJoinsTheTextsBeforeSplitting)
{
    // An empty "Okregi" counts no districts, but the joining "," still gives an empty first entry.
    test::TestEnvironment env;
    // Okregi "" joined with Kraje "NZ" gives ",NZ", which splits into "" and "NZ". Tytuly and
    // ObcyTytul give "" and "5" the same way. An empty Info, which has nothing joined to it, gives
    // an empty list.
    env.writeSettings(
        QStringLiteral(u"[Listy]\r\nOkregi=\r\nKraje=NZ\r\nTytuly=\r\nObcyTytul=5\r\nInfo=\r\n"));
    const CodeLists lists = readStartelLists(SharedSettings());
    EXPECT_EQ(lists.districtCount, 0);
    EXPECT_EQ(lists.districts, list({u"", u"NZ"}));
    EXPECT_EQ(lists.coefficientCount, 0);
    EXPECT_EQ(lists.coefficients, list({u"", u"5"}));
    EXPECT_TRUE(lists.info.isEmpty());
}

// --- Regista's mode and lists ---

TEST(SharedSettingsTest, RegistaMode)
{
    // Without arguments the mode is not local and its text is ZOZA. Any argument makes it local,
    // with the first argument upper-cased as the text, Polish letters included; "zoza" is local
    // yet has the same text.
    RegistaMode mode = registaModeFromArguments({});
    EXPECT_FALSE(mode.local);
    EXPECT_EQ(mode.text, s(u"ZOZA"));

    mode = registaModeFromArguments(list({u"zoza"}));
    EXPECT_TRUE(mode.local);
    EXPECT_EQ(mode.text, s(u"ZOZA"));

    mode = registaModeFromArguments(list({u"lok", u"zoza"}));
    EXPECT_TRUE(mode.local);
    EXPECT_EQ(mode.text, s(u"LOK"));

    mode = registaModeFromArguments(list({u"łódź"}));
    EXPECT_TRUE(mode.local);
    EXPECT_EQ(mode.text, s(u"ŁÓDŹ"));
}

TEST(SharedSettingsTest, RegistaListsWithoutFileOrArgument)
{
    test::TestEnvironment env;
    // Outside local mode Regista uses only the 17 districts and 9 titles. Its info codes read "MK"
    // where Startel's read "KM".
    const CodeLists lists = readRegistaLists(SharedSettings(), registaModeFromArguments({}));
    EXPECT_EQ(lists.districts, Districts);
    EXPECT_EQ(lists.coefficients, Titles);
    EXPECT_EQ(lists.info, list({u"", u"K", u"M", u"MK", u"J", u"JK", u"S", u"SK", u"N", u"NK"}));
}

TEST(SharedSettingsTest, RegistaListsWithoutFileAndAnotherArgument)
{
    test::TestEnvironment env;
    // In local mode with a text other than ZOZA, the districts match Startel's except that an
    // empty entry takes the place of "NZ".
    const CodeLists lists = readRegistaLists(SharedSettings(), registaModeFromArguments(list({u"lokalna"})));
    ASSERT_EQ(lists.districts.size(), 28);
    EXPECT_EQ(lists.districts.mid(0, 17), Districts);
    EXPECT_EQ(lists.districts[17], QString());
    EXPECT_EQ(lists.districts.mid(18), Countries);
    ASSERT_EQ(lists.coefficients.size(), 10);
    EXPECT_EQ(lists.coefficients.mid(0, 9), Titles);
    EXPECT_EQ(lists.coefficients.last(), s(u"5"));
    EXPECT_EQ(lists.info.size(), 10);
}

TEST(SharedSettingsTest, RegistaListsWithoutFileAndZozaArgument)
{
    test::TestEnvironment env;
    // With a ZOZA argument the countries are left out, but "5" is still added to the coefficients.
    const CodeLists lists = readRegistaLists(SharedSettings(), registaModeFromArguments(list({u"Zoza"})));
    EXPECT_EQ(lists.districts, Districts);
    ASSERT_EQ(lists.coefficients.size(), 10);
    EXPECT_EQ(lists.coefficients.last(), s(u"5"));
}

TEST(SharedSettingsTest, RegistaWithEmptyKrajeAddsOneEmptyEntryInLocalMode)
{
    test::TestEnvironment env;
    // Empty Kraje and ObcyTytul, traced through the three modes.
    env.writeSettings(QStringLiteral(u"[Listy]\r\nKraje=\r\nObcyTytul=\r\n"));
    const SharedSettings settings;

    // Local with another text adds one empty entry to each list.
    CodeLists lists = readRegistaLists(settings, registaModeFromArguments(list({u"x"})));
    EXPECT_EQ(lists.districts, Districts + list({u""}));
    EXPECT_EQ(lists.coefficients, Titles + list({u""}));

    // Local ZOZA skips Kraje but still adds the empty ObcyTytul.
    lists = readRegistaLists(settings, registaModeFromArguments(list({u"ZOZA"})));
    EXPECT_EQ(lists.districts, Districts);
    EXPECT_EQ(lists.coefficients, Titles + list({u""}));

    // Not local, so neither key is read.
    lists = readRegistaLists(settings, registaModeFromArguments({}));
    EXPECT_EQ(lists.districts, Districts);
    EXPECT_EQ(lists.coefficients, Titles);
}

TEST(SharedSettingsTest, RegistaListsFromTheFile)
{
    test::TestEnvironment env;
    // Section and key names match whatever their case, spaces around entries are dropped, and the
    // quoted "A B" stays whole.
    env.writeSettings(QStringLiteral(
        u"[LISTY]\r\nokregi = AA , BB\r\nkraje=CZE\r\nTytuly=1\r\nObcyTytul=3\r\nInfo=\"A B\",C\r\n"));
    const CodeLists lists = readRegistaLists(SharedSettings(), registaModeFromArguments(list({u"l"})));
    EXPECT_EQ(lists.districts, list({u"AA", u"BB", u"CZE"}));
    EXPECT_EQ(lists.coefficients, list({u"1", u"3"}));
    EXPECT_EQ(lists.info, list({u"A B", u"C"}));
}

// --- Register directories ---

TEST(SharedSettingsTest, RegisterDirectoriesDefaultAndFromTheFile)
{
    test::TestEnvironment env;
    // Without a file both folders have default Windows paths.
    RegisterDirectories dirs = readRegisterDirectories(SharedSettings());
    EXPECT_EQ(dirs.federation, s(u"C:\\Program Files\\Common Files\\BazyZOZA\\BAZAI"));
    EXPECT_EQ(dirs.local, s(u"C:\\Program Files\\Common Files\\BazyZOZA\\LOKALNA"));

    // A trailing backslash is kept, and an empty value is read as empty, not as the default.
    env.writeSettings(QStringLiteral(u"[Kartoteki]\r\nBazaZOZA=D:\\Bazy\\ZOZA\\\r\nBazaLokalna=\r\n"));
    dirs = readRegisterDirectories(SharedSettings());
    EXPECT_EQ(dirs.federation, s(u"D:\\Bazy\\ZOZA\\"));
    EXPECT_EQ(dirs.local, QString());
}

// --- Where the settings file and the registers live ---

TEST(SharedSettingsTest, WithoutWineTheFileIsInTheConfigurationFolder)
{
    test::TestEnvironment env;
    // With no Wine prefix, the settings file lives in the configuration folder.
    const IsolatedHome home(env);
    EXPECT_TRUE(winePrefixPath().isEmpty());
    EXPECT_EQ(settingsFilePath(), home.home() + QStringLiteral(u"/.config/wirs/WINWIRS.INI"));
    EXPECT_EQ(settingsFilePath(), QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                      QStringLiteral(u"/wirs/WINWIRS.INI"));
}

TEST(SharedSettingsTest, EmptyWinwirsIniIsNotSet)
{
    test::TestEnvironment env;
    const IsolatedHome home(env);
    // WINWIRS_INI set to empty text is treated as if it were unset.
    const EnvironmentVariable empty("WINWIRS_INI", QString());
    EXPECT_EQ(settingsFilePath(), home.home() + QStringLiteral(u"/.config/wirs/WINWIRS.INI"));
}

TEST(SharedSettingsTest, WinePrefixFromTheEnvironment)
{
    test::TestEnvironment env;
    const IsolatedHome home(env);
    const QString prefix = env.makeDir(QStringLiteral(u"prefix"));
    // An existing WINEPREFIX is used as the prefix. With no file there, the name WINWIRS.INI is
    // given under drive_c/windows.
    const EnvironmentVariable winePrefix("WINEPREFIX", prefix);
    EXPECT_EQ(winePrefixPath(), prefix);
    EXPECT_EQ(settingsFilePath(), prefix + QStringLiteral(u"/drive_c/windows/WINWIRS.INI"));

    env.makeDir(QStringLiteral(u"prefix/drive_c/windows"));
    // A file there whose name differs only in case is used as it is spelled on disk.
    env.writeFile(prefix + QStringLiteral(u"/drive_c/windows/winwirs.ini"), "[A]\r\n");
    EXPECT_EQ(settingsFilePath(), prefix + QStringLiteral(u"/drive_c/windows/winwirs.ini"));
}

TEST(SharedSettingsTest, WinePrefixInTheHomeFolder)
{
    test::TestEnvironment env;
    const IsolatedHome home(env);
    // ~/.wine with drive_c/windows counts as a prefix when WINEPREFIX is unset.
    QDir(home.home()).mkpath(QStringLiteral(u".wine/drive_c/windows"));
    EXPECT_EQ(winePrefixPath(), home.home() + QStringLiteral(u"/.wine"));
    EXPECT_EQ(settingsFilePath(), home.home() + QStringLiteral(u"/.wine/drive_c/windows/WINWIRS.INI"));

    // A WINEPREFIX that does not exist is passed over.
    const EnvironmentVariable winePrefix("WINEPREFIX", env.filePath(QStringLiteral(u"missing")));
    EXPECT_EQ(winePrefixPath(), home.home() + QStringLiteral(u"/.wine"));
}

TEST(SharedSettingsTest, PathsThatAreNoDrivePathsStayAsTheyAre)
{
    test::TestEnvironment env;
    const IsolatedHome home(env);
    // Empty, Unix, UNC and relative paths, a digit before the colon and a bare letter are all
    // returned unchanged.
    for (const char16_t *path :
         {u"", u"/home/x/BAZAI", u"\\\\serwer\\bazy\\BAZAI", u"bazy\\BAZAI", u"1:\\x", u"C"})
        EXPECT_EQ(localPathFromWindows(s(path)), s(path));
}

TEST(SharedSettingsTest, DrivePathsWithoutWineGoToTheDataFolder)
{
    test::TestEnvironment env;
    const IsolatedHome home(env);
    // Without Wine a drive letter becomes a lower-case drive_<letter> folder under the data
    // folder. Backslashes become slashes, a trailing separator is dropped, and a bare "C:" gives
    // the drive folder itself.
    const QString data = home.home() + QStringLiteral(u"/.local/share/wirs");
    EXPECT_EQ(localPathFromWindows(s(u"C:\\Program Files\\Common Files\\BazyZOZA\\BAZAI")),
              data + QStringLiteral(u"/drive_c/Program Files/Common Files/BazyZOZA/BAZAI"));
    EXPECT_EQ(localPathFromWindows(s(u"c:/bazy/lok/")), data + QStringLiteral(u"/drive_c/bazy/lok"));
    EXPECT_EQ(localPathFromWindows(s(u"D:\\")), data + QStringLiteral(u"/drive_d"));
    EXPECT_EQ(localPathFromWindows(s(u"C:")), data + QStringLiteral(u"/drive_c"));
}

TEST(SharedSettingsTest, DrivePathsInAWinePrefixMatchExistingNamesWithoutRegardToCase)
{
    test::TestEnvironment env;
    const IsolatedHome home(env);
    const QString prefix = env.makeDir(QStringLiteral(u"prefix"));
    const EnvironmentVariable winePrefix("WINEPREFIX", prefix);
    // Each component that exists is matched without regard to case and takes its spelling from
    // disk. Once a component is missing, as "Nowy" is, the rest keeps the spelling given.
    env.makeDir(QStringLiteral(u"prefix/drive_c/Program Files/Common Files/BazyZOZA"));

    EXPECT_EQ(localPathFromWindows(s(u"C:\\PROGRAM FILES\\common files\\BAZYzoza\\BAZAI")),
              prefix + QStringLiteral(u"/drive_c/Program Files/Common Files/BazyZOZA/BAZAI"));
    EXPECT_EQ(localPathFromWindows(s(u"c:/program files/Nowy/Sub")),
              prefix + QStringLiteral(u"/drive_c/Program Files/Nowy/Sub"));
}

TEST(SharedSettingsTest, DrivePathsFollowTheDosdevicesLink)
{
    test::TestEnvironment env;
    const IsolatedHome home(env);
    const QString prefix = env.makeDir(QStringLiteral(u"prefix"));
    const EnvironmentVariable winePrefix("WINEPREFIX", prefix);
    // realD is reald/Bazy, so the d: link points at reald and "BAZY" must match the folder Bazy.
    const QString realC = env.makeDir(QStringLiteral(u"realc"));
    const QString realD = env.makeDir(QStringLiteral(u"reald/Bazy"));
    env.makeDir(QStringLiteral(u"prefix/dosdevices"));
    ASSERT_TRUE(QFile::link(realC, prefix + QStringLiteral(u"/dosdevices/c:")));
    ASSERT_TRUE(QFile::link(QFileInfo(realD).path(), prefix + QStringLiteral(u"/dosdevices/d:")));
    // Expected paths are canonical because the mapping resolves the links, and possibly the
    // temporary folder's own links too.
    const QString canonicalC = QFileInfo(realC).canonicalFilePath();
    const QString canonicalD = QFileInfo(realD).canonicalFilePath();

    EXPECT_EQ(localPathFromWindows(s(u"C:\\Bazy")), canonicalC + QStringLiteral(u"/Bazy"));
    EXPECT_EQ(localPathFromWindows(s(u"d:\\BAZY\\Lok")), canonicalD + QStringLiteral(u"/Lok"));
    // No link for E: in the prefix: the data folder.
    EXPECT_EQ(localPathFromWindows(s(u"E:\\x")),
              home.home() + QStringLiteral(u"/.local/share/wirs/drive_e/x"));
}
