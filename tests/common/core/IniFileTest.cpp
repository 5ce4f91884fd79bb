#include "IniFile.h"
#include "Cp1250.h"
#include "TestEnvironment.h"
#include "TestPrinting.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <ostream>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace wirs;

namespace {

IniFile parse(const QByteArray &bytes)
{
    IniFile ini;
    ini.setContents(bytes);
    return ini;
}

QString value(const IniFile &ini, const char16_t *section, const char16_t *key)
{
    const auto v = ini.value(QString::fromUtf16(section), QString::fromUtf16(key));
    return v ? *v : QStringLiteral(u"<absent>");
}

QByteArray afterSet(const QByteArray &before, const char16_t *section, const char16_t *key,
                    const QString &text)
{
    IniFile ini = parse(before);
    EXPECT_TRUE(ini.setValue(QString::fromUtf16(section), QString::fromUtf16(key), text))
        << ini.errorString().toStdString();
    return ini.contents();
}

QByteArray afterSet(const QByteArray &before, const char16_t *section, const char16_t *key,
                    const char16_t *text)
{
    return afterSet(before, section, key, QString::fromUtf16(text));
}

} // namespace

// --- Reading ---

TEST(IniFileTest, NamesMatchWithoutRegardToCase)
{
    const IniFile ini = parse("[Listy]\r\nOkregi=DS,KP\r\n");
    EXPECT_EQ(value(ini, u"LISTY", u"okregi"), QStringLiteral(u"DS,KP"));
    EXPECT_EQ(value(ini, u"listy", u"OKREGI"), QStringLiteral(u"DS,KP"));
}

TEST(IniFileTest, BlanksAroundNamesAndValuesAreIgnored)
{
    const IniFile ini = parse("  [ Listy ]  \n\t Okregi \t=  DS, KP \t\nInfo=\n");
    EXPECT_EQ(value(ini, u"Listy", u"Okregi"), QStringLiteral(u"DS, KP"));
    EXPECT_EQ(value(ini, u" Listy ", u" Okregi "), QStringLiteral(u"DS, KP"));
    EXPECT_EQ(value(ini, u"Listy", u"Info"), QString());
}

TEST(IniFileTest, AbsentAndEmptyAreDifferent)
{
    const IniFile ini = parse("[S]\nempty=\nblank=   \n");
    ASSERT_TRUE(ini.value(QStringLiteral(u"S"), QStringLiteral(u"empty")).has_value());
    EXPECT_TRUE(ini.value(QStringLiteral(u"S"), QStringLiteral(u"empty"))->isEmpty());
    EXPECT_TRUE(ini.value(QStringLiteral(u"S"), QStringLiteral(u"blank"))->isEmpty());
    EXPECT_FALSE(ini.value(QStringLiteral(u"S"), QStringLiteral(u"missing")).has_value());
    EXPECT_FALSE(ini.value(QStringLiteral(u"T"), QStringLiteral(u"empty")).has_value());
}

TEST(IniFileTest, OnePairOfQuotesIsRemoved)
{
    const IniFile ini = parse("[S]\n"
                              "a=\"  x y \"\n"
                              "b=\"\"x\"\"\n"
                              "c=\"\n"
                              "d=\"\"\n"
                              "e=\"x\n"
                              "f=x\"\n"
                              "g=  \"q\"  \n"
                              "h='x'\n");
    EXPECT_EQ(value(ini, u"S", u"a"), QStringLiteral(u"  x y "));
    EXPECT_EQ(value(ini, u"S", u"b"), QStringLiteral(u"\"x\""));
    EXPECT_EQ(value(ini, u"S", u"c"), QStringLiteral(u"\""));
    EXPECT_EQ(value(ini, u"S", u"d"), QString());
    EXPECT_EQ(value(ini, u"S", u"e"), QStringLiteral(u"\"x"));
    EXPECT_EQ(value(ini, u"S", u"f"), QStringLiteral(u"x\""));
    EXPECT_EQ(value(ini, u"S", u"g"), QStringLiteral(u"q"));
    EXPECT_EQ(value(ini, u"S", u"h"), QStringLiteral(u"'x'"));
}

TEST(IniFileTest, FirstSectionOfANameWins)
{
    const IniFile ini = parse("[S]\na=1\n[T]\na=2\n[s]\na=3\nb=4\n");
    EXPECT_EQ(value(ini, u"S", u"a"), QStringLiteral(u"1"));
    EXPECT_EQ(value(ini, u"S", u"b"), QStringLiteral(u"<absent>"));
    EXPECT_EQ(value(ini, u"T", u"a"), QStringLiteral(u"2"));
    EXPECT_EQ(ini.sections(), QStringList({QStringLiteral(u"S"), QStringLiteral(u"T")}));
}

TEST(IniFileTest, FirstKeyOfANameWins)
{
    const IniFile ini = parse("[S]\na=1\nA=2\n");
    EXPECT_EQ(value(ini, u"S", u"a"), QStringLiteral(u"1"));
}

TEST(IniFileTest, LinesBeforeTheFirstSectionAreIgnored)
{
    const IniFile ini = parse("a=0\n[S]\nb=1\n");
    EXPECT_EQ(value(ini, u"S", u"a"), QStringLiteral(u"<absent>"));
    EXPECT_EQ(value(ini, u"", u"a"), QStringLiteral(u"<absent>"));
    EXPECT_EQ(value(ini, u"S", u"b"), QStringLiteral(u"1"));
}

TEST(IniFileTest, CommentsAndLinesWithoutEqualsAreNoKeys)
{
    const IniFile ini = parse("[S]\n;a=1\n  ; b=2\nc\nc=3\nd = x = y\n");
    EXPECT_EQ(value(ini, u"S", u"a"), QStringLiteral(u"<absent>"));
    EXPECT_EQ(value(ini, u"S", u";a"), QStringLiteral(u"<absent>"));
    EXPECT_EQ(value(ini, u"S", u"b"), QStringLiteral(u"<absent>"));
    EXPECT_EQ(value(ini, u"S", u"c"), QStringLiteral(u"3"));
    EXPECT_EQ(value(ini, u"S", u"d"), QStringLiteral(u"x = y"));
}

TEST(IniFileTest, EveryLineEndingIsALineEnding)
{
    const IniFile ini = parse("[S]\ra=1\r\nb=2\nc=3");
    EXPECT_EQ(value(ini, u"S", u"a"), QStringLiteral(u"1"));
    EXPECT_EQ(value(ini, u"S", u"b"), QStringLiteral(u"2"));
    EXPECT_EQ(value(ini, u"S", u"c"), QStringLiteral(u"3"));
}

TEST(IniFileTest, TextIsWindows1250)
{
    const IniFile ini = parse("[Sedzia]\r\nNazwisko=\xA3\xF3"
                              "d\x9F\r\n");
    EXPECT_EQ(value(ini, u"Sedzia", u"Nazwisko"), QStringLiteral(u"Łódź"));
}

TEST(IniFileTest, ContentsAreKeptByteForByte)
{
    const QByteArray odd(
        "\xEF\xBB\xBFjunk\r\n[A]\n  x = 1 \r\r\n\n;c\n[B\n\0z=1\r\n[C] trailing\n=v\n\x9C\xB9", 47);
    EXPECT_EQ(parse(odd).contents(), odd);
    EXPECT_EQ(parse(QByteArray()).contents(), QByteArray());
    EXPECT_EQ(parse("\n\n").contents(), QByteArray("\n\n"));
    EXPECT_EQ(parse("\r").contents(), QByteArray("\r"));
}

TEST(IniFileTest, SectionHeaderTakesTheTextUpToItsLastBracket)
{
    const IniFile ini = parse("[A]B]\nx=1\n[C] ; note\ny=2\n");
    EXPECT_EQ(value(ini, u"A]B", u"x"), QStringLiteral(u"1"));
    EXPECT_EQ(value(ini, u"C", u"y"), QStringLiteral(u"2"));
}

// --- Writing ---

TEST(IniFileTest, ReplacingKeepsTheKeySpellingAndIndentation)
{
    EXPECT_EQ(afterSet("[Listy]\r\n  OKREGI  =  old  \r\nInfo=x\r\n", u"listy", u"Okregi", u"DS,KP"),
              QByteArray("[Listy]\r\n  OKREGI=DS,KP\r\nInfo=x\r\n"));
}

TEST(IniFileTest, ReplacingTheLastLineWithoutEndingKeepsItWithout)
{
    EXPECT_EQ(afterSet("[S]\na=1", u"S", u"a", u"2"), QByteArray("[S]\na=2"));
}

TEST(IniFileTest, NewKeyGoesAfterTheLastKeyOfItsSection)
{
    EXPECT_EQ(afterSet("[A]\r\nx=1\r\n\r\n; about B\r\n[B]\r\ny=2\r\n", u"A", u"z", u"3"),
              QByteArray("[A]\r\nx=1\r\nz=3\r\n\r\n; about B\r\n[B]\r\ny=2\r\n"));
}

TEST(IniFileTest, NewKeyInASectionWithoutKeysGoesRightAfterItsHeader)
{
    EXPECT_EQ(afterSet("[A]\n\n[B]\n", u"A", u"z", u"3"), QByteArray("[A]\nz=3\n\n[B]\n"));
}

TEST(IniFileTest, NewKeyAfterALastLineWithoutEnding)
{
    EXPECT_EQ(afterSet("[A]\nx=1", u"A", u"z", u"3"), QByteArray("[A]\nx=1\nz=3\n"));
    EXPECT_EQ(afterSet("[A]", u"A", u"z", u"3"), QByteArray("[A]\r\nz=3\r\n"));
}

TEST(IniFileTest, NewKeyGoesIntoTheFirstOfDuplicateSections)
{
    EXPECT_EQ(afterSet("[S]\na=1\n[T]\n[S]\nb=2\n", u"S", u"b", u"9"),
              QByteArray("[S]\na=1\nb=9\n[T]\n[S]\nb=2\n"));
}

TEST(IniFileTest, NewSectionIsAppended)
{
    EXPECT_EQ(afterSet("[A]\nx=1\n", u"Startel", u"DrukKlubu", u"1"),
              QByteArray("[A]\nx=1\n[Startel]\nDrukKlubu=1\n"));
    EXPECT_EQ(afterSet("[A]\r\nx=1", u"B", u"y", u"2"), QByteArray("[A]\r\nx=1\r\n[B]\r\ny=2\r\n"));
    EXPECT_EQ(afterSet(QByteArray(), u"B", u"y", u"2"), QByteArray("[B]\r\ny=2\r\n"));
    EXPECT_EQ(afterSet("; only a comment", u"B", u"y", u"2"),
              QByteArray("; only a comment\r\n[B]\r\ny=2\r\n"));
}

TEST(IniFileTest, TheFirstLineEndingSetsTheStyle)
{
    EXPECT_EQ(afterSet("[A]\rx=1\r\n", u"B", u"y", u"2"), QByteArray("[A]\rx=1\r\n[B]\ry=2\r"));
}

TEST(IniFileTest, KeyBeforeTheFirstSectionIsNotReplaced)
{
    EXPECT_EQ(afterSet("a=0\n[S]\nb=1\n", u"S", u"a", u"5"), QByteArray("a=0\n[S]\nb=1\na=5\n"));
}

TEST(IniFileTest, CommentedKeyIsNotReplaced)
{
    EXPECT_EQ(afterSet("[S]\n;a=0\n", u"S", u"a", u"5"), QByteArray("[S]\na=5\n;a=0\n"));
}

TEST(IniFileTest, ValuesAreWrittenInWindows1250AndReadBack)
{
    IniFile ini;
    ASSERT_TRUE(
        ini.setValue(QStringLiteral(u"Sedzia"), QStringLiteral(u"Nazwisko"), QStringLiteral(u"Żółć")));
    EXPECT_EQ(ini.contents(), QByteArray("[Sedzia]\r\nNazwisko=\xAF\xF3\xB3\xE6\r\n"));
    EXPECT_EQ(value(ini, u"Sedzia", u"Nazwisko"), QStringLiteral(u"Żółć"));
}

TEST(IniFileTest, WrittenValueIsReadBack)
{
    IniFile ini = parse("[A]\nx=1\n");
    for (const char16_t *text : {u"", u"abc", u"a=b", u"x;y", u"C:\\Program Files\\X"}) {
        ASSERT_TRUE(ini.setValue(QStringLiteral(u"A"), QStringLiteral(u"x"), QString::fromUtf16(text)));
        EXPECT_EQ(value(ini, u"A", u"x"), QString::fromUtf16(text));
    }
}

TEST(IniFileTest, ValueThatWindows1250CannotHoldIsRefused)
{
    const QByteArray before("[Sedzia]\nNazwisko=Nowak\n");
    IniFile ini = parse(before);
    EXPECT_FALSE(
        ini.setValue(QStringLiteral(u"Sedzia"), QStringLiteral(u"Nazwisko"), QStringLiteral(u"Ørsted ÿ")));
    EXPECT_EQ(ini.contents(), before);
    EXPECT_TRUE(ini.errorString().contains(QStringLiteral(u"Ø"))) << ini.errorString().toStdString();
    EXPECT_TRUE(ini.errorString().contains(QStringLiteral(u"ÿ")));
    EXPECT_TRUE(ini.errorString().contains(QStringLiteral(u"Windows-1250")));
    // Later success clears the error.
    EXPECT_TRUE(
        ini.setValue(QStringLiteral(u"Sedzia"), QStringLiteral(u"Nazwisko"), QStringLiteral(u"Dvorak")));
    EXPECT_TRUE(ini.errorString().isEmpty());
}

TEST(IniFileTest, LineBreaksInAValueAreRefused)
{
    const QByteArray before("[S]\na=1\n");
    IniFile ini = parse(before);
    EXPECT_FALSE(ini.setValue(QStringLiteral(u"S"), QStringLiteral(u"a"), QStringLiteral(u"x\r\n[T]")));
    EXPECT_FALSE(ini.setValue(QStringLiteral(u"S"), QStringLiteral(u"a"), QStringLiteral(u"x\ny")));
    EXPECT_FALSE(ini.setValue(QStringLiteral(u"S"), QStringLiteral(u"a\n"), QStringLiteral(u"x")));
    EXPECT_FALSE(ini.setValue(QStringLiteral(u"S"), QStringLiteral(u""), QStringLiteral(u"x")));
    EXPECT_FALSE(ini.setValue(QStringLiteral(u"S"), QStringLiteral(u"a=b"), QStringLiteral(u"x")));
    EXPECT_FALSE(ini.errorString().isEmpty());
    EXPECT_EQ(ini.contents(), before);
}

// --- Files ---

TEST(IniFileTest, MissingFileIsEmpty)
{
    test::TestEnvironment env;
    IniFile ini;
    EXPECT_TRUE(ini.load(env.filePath(QStringLiteral(u"none.ini"))));
    EXPECT_TRUE(ini.contents().isEmpty());
    EXPECT_TRUE(ini.sections().isEmpty());
}

TEST(IniFileTest, LoadReplacesWhatWasThere)
{
    test::TestEnvironment env;
    const QString path = env.filePath(QStringLiteral(u"a.ini"));
    env.writeFile(path, "[A]\nx=1\n");
    IniFile ini = parse("[B]\ny=2\n");
    ASSERT_TRUE(ini.load(path));
    EXPECT_EQ(ini.contents(), QByteArray("[A]\nx=1\n"));
    ASSERT_TRUE(ini.load(env.filePath(QStringLiteral(u"none.ini"))));
    EXPECT_TRUE(ini.contents().isEmpty());
}

TEST(IniFileTest, UnreadableFileIsReported)
{
    test::TestEnvironment env;
    const QString dir = env.makeDir(QStringLiteral(u"adir.ini"));
    IniFile ini;
    EXPECT_FALSE(ini.load(dir));
    EXPECT_TRUE(ini.errorString().startsWith(QStringLiteral(u"Nie można odczytać pliku")))
        << ini.errorString().toStdString();
    EXPECT_TRUE(ini.errorString().contains(QDir::toNativeSeparators(dir)));
}

TEST(IniFileTest, SaveWritesTheContents)
{
    test::TestEnvironment env;
    const QString path = env.filePath(QStringLiteral(u"a.ini"));
    env.writeFile(path, "; foreign\n[A]\nx=1");
    IniFile ini;
    ASSERT_TRUE(ini.load(path));
    ASSERT_TRUE(ini.setValue(QStringLiteral(u"A"), QStringLiteral(u"x"), QStringLiteral(u"ą")));
    ASSERT_TRUE(ini.save(path)) << ini.errorString().toStdString();
    EXPECT_EQ(env.readFile(path), QByteArray("; foreign\n[A]\nx=\xB9"));
    EXPECT_EQ(QDir(env.path()).entryList(QDir::Files), QStringList({QStringLiteral(u"a.ini")}));
}

TEST(IniFileTest, FailedSaveIsReportedInPolishWithTheFileName)
{
    test::TestEnvironment env;
    const QString blocker = env.filePath(QStringLiteral(u"file"));
    env.writeFile(blocker, "x");
    const QString path = blocker + QStringLiteral(u"/WINWIRS.INI");
    IniFile ini = parse("[A]\nx=1\n");
    EXPECT_FALSE(ini.save(path));
    EXPECT_TRUE(ini.errorString().startsWith(QStringLiteral(u"Nie można zapisać pliku")))
        << ini.errorString().toStdString();
    EXPECT_TRUE(ini.errorString().contains(QDir::toNativeSeparators(path)));
    EXPECT_EQ(env.readFile(blocker), QByteArray("x"));
}

#ifdef Q_OS_UNIX
// A write that fails half-way (here: over the file size limit, which holds even for root)
// must leave the old file whole.
TEST(IniFileTest, FailedSaveLeavesTheOldFileWhole)
{
    test::TestEnvironment env;
    const QString path = env.filePath(QStringLiteral(u"WINWIRS.INI"));
    const QByteArray old("[A]\r\nx=1\r\n; keep me\r\n");
    env.writeFile(path, old);

    IniFile ini;
    ASSERT_TRUE(ini.load(path));
    ASSERT_TRUE(ini.setValue(QStringLiteral(u"A"), QStringLiteral(u"x"), QString(4000, u'z')));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved_ok = ini.save(path);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved_ok);
    EXPECT_TRUE(ini.errorString().startsWith(QStringLiteral(u"Nie można zapisać pliku")))
        << ini.errorString().toStdString();
    EXPECT_EQ(env.readFile(path), old);
    EXPECT_EQ(QDir(env.path()).entryList(QDir::Files), QStringList({QStringLiteral(u"WINWIRS.INI")}));
}
#endif
