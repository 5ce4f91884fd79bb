/*
 * Tests the INI reader and writer without touching the disk until the last group. Each test turns
 * raw bytes into an IniFile with parse, looks values up with value, and edits with afterSet, which
 * applies one setValue and returns the new bytes. The reading tests cover case-insensitive names,
 * blank and quote stripping, first-wins duplicates, Ctrl-Z and byte-exact round trips. The writing
 * tests cover where new keys and sections land, line-ending style, encoding chosen by byte-order
 * mark, and refused writes that must leave every byte in place. A parameterised suite then runs
 * whole files through read, write and reread, and the file tests drive load and save on real
 * paths, including a save that fails partway.
 */
#include "IniFile.h"
#include "Cp1250.h"
#include "TestEnvironment.h"
#include "TestPrinting.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace wirs;

namespace {

// Builds the IniFile with setContents, so each test starts from exactly the bytes it names.
IniFile parse(const QByteArray &bytes)
{
    IniFile ini;
    ini.setContents(bytes);
    return ini;
}

// Turns nullopt into the marker <absent>, which none of these tests expects as a real value, so
// one EXPECT_EQ can tell a missing key from an empty one.
QString value(const IniFile &ini, const char16_t *section, const char16_t *key)
{
    const auto v = ini.value(QString::fromUtf16(section), QString::fromUtf16(key));
    return v ? *v : QStringLiteral(u"<absent>");
}

// Parses before, applies one write and returns the resulting bytes. A refused write adds the
// IniFile's errorString to the failure, and the unchanged bytes are still returned, so the
// caller's comparison fails as well.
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
    // The lookup names differ in case from the file's [Listy] and Okregi in both directions, so
    // both section and key matching ignore case.
    const IniFile ini = parse("[Listy]\r\nOkregi=DS,KP\r\n");
    EXPECT_EQ(value(ini, u"LISTY", u"okregi"), QStringLiteral(u"DS,KP"));
    EXPECT_EQ(value(ini, u"listy", u"OKREGI"), QStringLiteral(u"DS,KP"));
}

TEST(IniFileTest, BlanksAroundNamesAndValuesAreIgnored)
{
    // Blanks and tabs around the header, the key and the value are dropped, but the blank inside
    // DS, KP stays. Info= gives an empty string, not absent.
    const IniFile ini = parse("  [ Listy ]  \n\t Okregi \t=  DS, KP \t\nInfo=\n");
    EXPECT_EQ(value(ini, u"Listy", u"Okregi"), QStringLiteral(u"DS, KP"));
    // The lookup names are trimmed as well, so padded names still find the entry.
    EXPECT_EQ(value(ini, u" Listy ", u" Okregi "), QStringLiteral(u"DS, KP"));
    EXPECT_EQ(value(ini, u"Listy", u"Info"), QString());
}

TEST(IniFileTest, AbsentAndEmptyAreDifferent)
{
    // blank= holds only spaces and still reads as present but empty once trimmed.
    const IniFile ini = parse("[S]\nempty=\nblank=   \n");
    ASSERT_TRUE(ini.value(QStringLiteral(u"S"), QStringLiteral(u"empty")).has_value());
    EXPECT_TRUE(ini.value(QStringLiteral(u"S"), QStringLiteral(u"empty"))->isEmpty());
    EXPECT_TRUE(ini.value(QStringLiteral(u"S"), QStringLiteral(u"blank"))->isEmpty());
    // A missing key in an existing section and an existing key in a missing section both give
    // nullopt.
    EXPECT_FALSE(ini.value(QStringLiteral(u"S"), QStringLiteral(u"missing")).has_value());
    EXPECT_FALSE(ini.value(QStringLiteral(u"T"), QStringLiteral(u"empty")).has_value());
}

TEST(IniFileTest, OnePairOfQuotesIsRemoved)
{
    // One outer pair is stripped only when the trimmed value starts and ends with the same quote
    // mark and is at least two characters long. Traced: b loses one pair and leaves "x". c is a
    // lone quote, too short to be a pair. i mixes ' and ", so nothing goes. g is trimmed before
    // the check, so its outer blanks do not block stripping. a and l keep their inner blanks.
    const IniFile ini = parse("[S]\n"
                              "a=\"  x y \"\n"
                              "b=\"\"x\"\"\n"
                              "c=\"\n"
                              "d=\"\"\n"
                              "e=\"x\n"
                              "f=x\"\n"
                              "g=  \"q\"  \n"
                              "h='x'\n"
                              "i='x\"\n"
                              "j='\n"
                              "k=''\n"
                              "l=' x '\n");
    EXPECT_EQ(value(ini, u"S", u"a"), QStringLiteral(u"  x y "));
    EXPECT_EQ(value(ini, u"S", u"b"), QStringLiteral(u"\"x\""));
    EXPECT_EQ(value(ini, u"S", u"c"), QStringLiteral(u"\""));
    EXPECT_EQ(value(ini, u"S", u"d"), QString());
    EXPECT_EQ(value(ini, u"S", u"e"), QStringLiteral(u"\"x"));
    EXPECT_EQ(value(ini, u"S", u"f"), QStringLiteral(u"x\""));
    EXPECT_EQ(value(ini, u"S", u"g"), QStringLiteral(u"q"));
    EXPECT_EQ(value(ini, u"S", u"h"), QStringLiteral(u"x"));
    EXPECT_EQ(value(ini, u"S", u"i"), QStringLiteral(u"'x\""));
    EXPECT_EQ(value(ini, u"S", u"j"), QStringLiteral(u"'"));
    EXPECT_EQ(value(ini, u"S", u"k"), QString());
    EXPECT_EQ(value(ini, u"S", u"l"), QStringLiteral(u" x "));
}

TEST(IniFileTest, FirstSectionOfANameWins)
{
    // [s] repeats [S] in another case, and none of its keys are seen, not even b, which the first
    // section lacks. sections() lists each name once, in its first spelling.
    const IniFile ini = parse("[S]\na=1\n[T]\na=2\n[s]\na=3\nb=4\n");
    EXPECT_EQ(value(ini, u"S", u"a"), QStringLiteral(u"1"));
    EXPECT_EQ(value(ini, u"S", u"b"), QStringLiteral(u"<absent>"));
    EXPECT_EQ(value(ini, u"T", u"a"), QStringLiteral(u"2"));
    EXPECT_EQ(ini.sections(), QStringList({QStringLiteral(u"S"), QStringLiteral(u"T")}));
}

TEST(IniFileTest, FirstKeyOfANameWins)
{
    // Inside one section, the later A does not override the earlier a.
    const IniFile ini = parse("[S]\na=1\nA=2\n");
    EXPECT_EQ(value(ini, u"S", u"a"), QStringLiteral(u"1"));
}

TEST(IniFileTest, LinesBeforeTheFirstSectionAreIgnored)
{
    // a=0 belongs to no section, so neither S nor the empty section name finds it.
    const IniFile ini = parse("a=0\n[S]\nb=1\n");
    EXPECT_EQ(value(ini, u"S", u"a"), QStringLiteral(u"<absent>"));
    EXPECT_EQ(value(ini, u"", u"a"), QStringLiteral(u"<absent>"));
    EXPECT_EQ(value(ini, u"S", u"b"), QStringLiteral(u"1"));
}

TEST(IniFileTest, CommentsAndLinesWithoutEqualsAreNoKeys)
{
    // A leading ;, even after blanks, makes the line a comment. c without = is skipped, so c=3 is
    // the first c. The key ends at the first =, and everything after it, including the second =,
    // is the value.
    const IniFile ini = parse("[S]\n;a=1\n  ; b=2\nc\nc=3\nd = x = y\n");
    EXPECT_EQ(value(ini, u"S", u"a"), QStringLiteral(u"<absent>"));
    EXPECT_EQ(value(ini, u"S", u";a"), QStringLiteral(u"<absent>"));
    EXPECT_EQ(value(ini, u"S", u"b"), QStringLiteral(u"<absent>"));
    EXPECT_EQ(value(ini, u"S", u"c"), QStringLiteral(u"3"));
    EXPECT_EQ(value(ini, u"S", u"d"), QStringLiteral(u"x = y"));
}

TEST(IniFileTest, EveryLineEndingIsALineEnding)
{
    // A lone CR, CRLF and LF all end a line, and the last line needs no ending.
    const IniFile ini = parse("[S]\ra=1\r\nb=2\nc=3");
    EXPECT_EQ(value(ini, u"S", u"a"), QStringLiteral(u"1"));
    EXPECT_EQ(value(ini, u"S", u"b"), QStringLiteral(u"2"));
    EXPECT_EQ(value(ini, u"S", u"c"), QStringLiteral(u"3"));
}

TEST(IniFileTest, CtrlZIsABlank)
{
    // Ctrl-Z counts as a blank before the header, on an otherwise empty line, around the key,
    // around the = and after the value. The literal is split after \x1a so that the following 1 is
    // not taken into the hex escape.
    const IniFile ini = parse("\x1a[S]\x1a\r\n\x1a\r\na\x1a=\x1a"
                              "1\x1a\r\nb=2\x1a");
    EXPECT_EQ(value(ini, u"S", u"a"), QStringLiteral(u"1"));
    EXPECT_EQ(value(ini, u"S", u"b"), QStringLiteral(u"2"));
    // keys() reports a and b with the Ctrl-Z removed.
    EXPECT_EQ(ini.keys(QStringLiteral(u"S")), QStringList({QStringLiteral(u"a"), QStringLiteral(u"b")}));
}

TEST(IniFileTest, KeysOfTheSectionThatIsRead)
{
    // keys() follows the first section of that name, ignoring case. It skips the comment, the line
    // without =, the duplicate B and the empty key =5, and it ignores the later [s].
    const IniFile ini = parse("[S]\nb=1\n;c=2\nd\na=3\nB=4\n=5\n[T]\nt=1\n[s]\ne=6\n");
    EXPECT_EQ(ini.keys(QStringLiteral(u"s")), QStringList({QStringLiteral(u"b"), QStringLiteral(u"a")}));
    EXPECT_EQ(ini.keys(QStringLiteral(u"T")), QStringList({QStringLiteral(u"t")}));
    // An unknown section gives an empty list, not a failure.
    EXPECT_TRUE(ini.keys(QStringLiteral(u"U")).isEmpty());
}

TEST(IniFileTest, TextIsWindows1250)
{
    // Bytes without a byte-order mark are decoded as Windows-1250. The literal is split so that
    // the d is not swallowed by the preceding hex escape.
    const IniFile ini = parse("[Sedzia]\r\nNazwisko=\xA3\xF3"
                              "d\x9F\r\n");
    EXPECT_EQ(value(ini, u"Sedzia", u"Nazwisko"), QStringLiteral(u"Łódź"));
}

TEST(IniFileTest, ContentsAreKeptByteForByte)
{
    // The length 47 is passed explicitly so the embedded NUL byte is kept. The input mixes a
    // byte-order mark, junk before any section, CR CR LF, an unclosed header, a header with
    // trailing text, an empty key and an unterminated last line, and contents() must return all of
    // it unchanged.
    const QByteArray odd(
        "\xEF\xBB\xBFjunk\r\n[A]\n  x = 1 \r\r\n\n;c\n[B\n\0z=1\r\n[C] trailing\n=v\n\x9C\xB9", 47);
    EXPECT_EQ(parse(odd).contents(), odd);
    // Empty input, and input that is only line endings, round-trip without gaining or losing an
    // ending.
    EXPECT_EQ(parse(QByteArray()).contents(), QByteArray());
    EXPECT_EQ(parse("\n\n").contents(), QByteArray("\n\n"));
    EXPECT_EQ(parse("\r").contents(), QByteArray("\r"));
}

TEST(IniFileTest, SectionHeaderTakesTheTextUpToItsLastBracket)
{
    // The header name runs to the last ] on the line, so A]B keeps its inner bracket. For [C] the
    // last ] follows C, so the note after it is ignored.
    const IniFile ini = parse("[A]B]\nx=1\n[C] ; note\ny=2\n");
    EXPECT_EQ(value(ini, u"A]B", u"x"), QStringLiteral(u"1"));
    EXPECT_EQ(value(ini, u"C", u"y"), QStringLiteral(u"2"));
}

// --- Writing ---

TEST(IniFileTest, ReplacingKeepsTheKeySpellingAndIndentation)
{
    // The key keeps the file's spelling OKREGI and its leading blanks. The blanks around = and the
    // padded old value are replaced by =DS,KP, and the CRLF ending and the following line stay.
    EXPECT_EQ(afterSet("[Listy]\r\n  OKREGI  =  old  \r\nInfo=x\r\n", u"listy", u"Okregi", u"DS,KP"),
              QByteArray("[Listy]\r\n  OKREGI=DS,KP\r\nInfo=x\r\n"));
}

TEST(IniFileTest, ReplacingTheLastLineWithoutEndingKeepsItWithout)
{
    // No line ending is added when the replaced line had none.
    EXPECT_EQ(afterSet("[S]\na=1", u"S", u"a", u"2"), QByteArray("[S]\na=2"));
}

TEST(IniFileTest, NewKeyGoesAfterTheLastKeyOfItsSection)
{
    // The new line follows x=1 and comes before the blank line and the comment that precede [B],
    // so those stay with B.
    EXPECT_EQ(afterSet("[A]\r\nx=1\r\n\r\n; about B\r\n[B]\r\ny=2\r\n", u"A", u"z", u"3"),
              QByteArray("[A]\r\nx=1\r\nz=3\r\n\r\n; about B\r\n[B]\r\ny=2\r\n"));
}

TEST(IniFileTest, NewKeyInASectionWithoutKeysGoesRightAfterItsHeader)
{
    // A has no keys, so the new key goes straight after its header, ahead of the blank line.
    EXPECT_EQ(afterSet("[A]\n\n[B]\n", u"A", u"z", u"3"), QByteArray("[A]\nz=3\n\n[B]\n"));
}

TEST(IniFileTest, NewKeyAfterALastLineWithoutEnding)
{
    // An unterminated last line is ended before the new key is appended, in the file's LF style. A
    // file with no line ending at all gets CRLF.
    EXPECT_EQ(afterSet("[A]\nx=1", u"A", u"z", u"3"), QByteArray("[A]\nx=1\nz=3\n"));
    EXPECT_EQ(afterSet("[A]", u"A", u"z", u"3"), QByteArray("[A]\r\nz=3\r\n"));
}

TEST(IniFileTest, NewKeyGoesIntoTheFirstOfDuplicateSections)
{
    // The write goes into the first [S], the one readers use, even though the later [S] already
    // has a b.
    EXPECT_EQ(afterSet("[S]\na=1\n[T]\n[S]\nb=2\n", u"S", u"b", u"9"),
              QByteArray("[S]\na=1\nb=9\n[T]\n[S]\nb=2\n"));
}

TEST(IniFileTest, NewSectionIsAppended)
{
    // A missing section is added at the end together with its key. An empty file, or one with no
    // line ending, gets CRLF, and an unterminated last line is ended first.
    EXPECT_EQ(afterSet("[A]\nx=1\n", u"Startel", u"DrukKlubu", u"1"),
              QByteArray("[A]\nx=1\n[Startel]\nDrukKlubu=1\n"));
    EXPECT_EQ(afterSet("[A]\r\nx=1", u"B", u"y", u"2"), QByteArray("[A]\r\nx=1\r\n[B]\r\ny=2\r\n"));
    EXPECT_EQ(afterSet(QByteArray(), u"B", u"y", u"2"), QByteArray("[B]\r\ny=2\r\n"));
    EXPECT_EQ(afterSet("; only a comment", u"B", u"y", u"2"),
              QByteArray("; only a comment\r\n[B]\r\ny=2\r\n"));
}

TEST(IniFileTest, TheFirstLineEndingSetsTheStyle)
{
    // The first ending is a lone CR, so the new header and key end in CR even though the next line
    // ends in CRLF.
    EXPECT_EQ(afterSet("[A]\rx=1\r\n", u"B", u"y", u"2"), QByteArray("[A]\rx=1\r\n[B]\ry=2\r"));
}

TEST(IniFileTest, AKeyThatLooksLikeASectionStaysAKey)
{
    // [a=1 has no closing bracket, so it is a key of S and can be replaced.
    EXPECT_EQ(afterSet("[S]\n[a=1\n", u"S", u"[a", u"2"), QByteArray("[S]\n[a=2\n"));
    IniFile ini = parse("[S]\n[a=1\n");
    // Writing 2] would give the line [a=2], which a reader would take for a header. The write is
    // refused and the bytes stay as they were.
    EXPECT_FALSE(ini.setValue(QStringLiteral(u"S"), QStringLiteral(u"[a"), QStringLiteral(u"2]")));
    EXPECT_EQ(ini.contents(), QByteArray("[S]\n[a=1\n"));
}

TEST(IniFileTest, KeyBeforeTheFirstSectionIsNotReplaced)
{
    // a=0 stands before any section and is not S's key, so a new a is appended to S and the stray
    // line stays.
    EXPECT_EQ(afterSet("a=0\n[S]\nb=1\n", u"S", u"a", u"5"), QByteArray("a=0\n[S]\nb=1\na=5\n"));
}

TEST(IniFileTest, CommentedKeyIsNotReplaced)
{
    // The commented ;a=0 is not a key, so S counts as having none and the new line goes right
    // after the header, above the comment.
    EXPECT_EQ(afterSet("[S]\n;a=0\n", u"S", u"a", u"5"), QByteArray("[S]\na=5\n;a=0\n"));
}

TEST(IniFileTest, ValuesAreWrittenInWindows1250AndReadBack)
{
    // A fresh IniFile is empty, so setValue creates the section in CRLF style and Windows-1250.
    IniFile ini;
    ASSERT_TRUE(
        ini.setValue(QStringLiteral(u"Sedzia"), QStringLiteral(u"Nazwisko"), QStringLiteral(u"Żółć")));
    EXPECT_EQ(ini.contents(), QByteArray("[Sedzia]\r\nNazwisko=\xAF\xF3\xB3\xE6\r\n"));
    EXPECT_EQ(value(ini, u"Sedzia", u"Nazwisko"), QStringLiteral(u"Żółć"));
}

TEST(IniFileTest, WrittenValueIsReadBack)
{
    IniFile ini = parse("[A]\nx=1\n");
    // Each text holds something reading could mistake: an =, a ;, backslashes, mismatched quotes,
    // a lone quote or nothing at all. Each must read back unchanged after overwriting the previous
    // one.
    for (const char16_t *text : {u"", u"abc", u"a=b", u"x;y", u"C:\\Program Files\\X", u"'q\"", u"\""}) {
        ASSERT_TRUE(ini.setValue(QStringLiteral(u"A"), QStringLiteral(u"x"), QString::fromUtf16(text)));
        EXPECT_EQ(value(ini, u"A", u"x"), QString::fromUtf16(text));
    }
}

// As Windows writes it: the value goes in as given, and reading takes the blanks and the quotes
// off again. A caller that needs the value back exactly quotes it first.
TEST(IniFileTest, ValuesThatReadingWouldChangeAreWrittenAsGivenUnlessQuoted)
{
    // Each case gives the text, what a reader gets back when it is written as given, and the line
    // produced from quotedIfNeeded.
    struct Case {
        const char16_t *text;
        const char16_t *readAsGiven;
        QByteArray quotedLine;
    };
    // Traced: " Jan " is written raw and trimmed to Jan when read back, while quoted it becomes "
    // Jan " inside a pair that reading strips. 'q" needs no quotes because its two ends differ,
    // and a lone " is too short to be a pair.
    const Case cases[] = {
        {u" Jan ", u"Jan", "x=\" Jan \""},
        {u"Jan\t", u"Jan", "x=\"Jan\t\""},
        {u"'q'", u"q", "x=\"'q'\""},
        {u"\"q\"", u"q", "x=\"\"q\"\""},
        {u"q\x1a", u"q", "x=\"q\x1a\""},
        {u"q", u"q", "x=q"},
        {u"'q\"", u"'q\"", "x='q\""},
        {u"\"", u"\"", "x=\""},
        {u"", u"", "x="},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // Written as given, the line is the text encoded to Windows-1250 with nothing added or
        // removed.
        EXPECT_EQ(afterSet("[A]\nx=1\n", u"A", u"x", text), "[A]\nx=" + cp1250::fromUnicode(text) + "\n");
        EXPECT_EQ(value(parse(afterSet("[A]\nx=1\n", u"A", u"x", text)), u"A", u"x"),
                  QString::fromUtf16(c.readAsGiven));

        // The quoted form must be the exact expected line and must read back as the original text.
        const QByteArray quoted = afterSet("[A]\nx=1\n", u"A", u"x", IniFile::quotedIfNeeded(text));
        EXPECT_EQ(quoted, "[A]\n" + c.quotedLine + "\n");
        EXPECT_EQ(value(parse(quoted), u"A", u"x"), text);
    }
}

TEST(IniFileTest, ValueThatWindows1250CannotHoldIsRefused)
{
    // Ø and ÿ have no Windows-1250 code, so the write fails, the bytes stay the same, and the
    // error names both characters and the encoding.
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
    // Line breaks in a value or key, an empty key and a key containing = would change the file's
    // lines or keys on rereading, so each of them is refused.
    EXPECT_FALSE(ini.setValue(QStringLiteral(u"S"), QStringLiteral(u"a"), QStringLiteral(u"x\r\n[T]")));
    EXPECT_FALSE(ini.setValue(QStringLiteral(u"S"), QStringLiteral(u"a"), QStringLiteral(u"x\ny")));
    EXPECT_FALSE(ini.setValue(QStringLiteral(u"S"), QStringLiteral(u"a\n"), QStringLiteral(u"x")));
    EXPECT_FALSE(ini.setValue(QStringLiteral(u"S"), QStringLiteral(u""), QStringLiteral(u"x")));
    EXPECT_FALSE(ini.setValue(QStringLiteral(u"S"), QStringLiteral(u"a=b"), QStringLiteral(u"x")));
    // Lines that a reader would take for a comment or a section.
    EXPECT_FALSE(ini.setValue(QStringLiteral(u"S"), QStringLiteral(u" ;a"), QStringLiteral(u"x")));
    EXPECT_FALSE(ini.setValue(QStringLiteral(u"S"), QStringLiteral(u"[T]"), QStringLiteral(u"x")));
    // Key [T with value x] would form the line [T=x], which reads as a header.
    EXPECT_FALSE(ini.setValue(QStringLiteral(u"S"), QStringLiteral(u"[T"), QStringLiteral(u"x]")));
    // The last refusal leaves an error text, and none of the eight refusals changed a byte.
    EXPECT_FALSE(ini.errorString().isEmpty());
    EXPECT_EQ(ini.contents(), before);
}

// --- Files as Windows reads and writes them ---

namespace {

// One lookup checked on the case's before bytes and again after rereading the written file.
struct Read {
    const char16_t *section;
    const char16_t *key;
    const char16_t *value; // nullptr: absent
};

// One setValue, applied in the order listed.
struct Write {
    const char16_t *section;
    const char16_t *key;
    const char16_t *value;
};

// One whole-file scenario: the bytes before, the reads checked on them, the writes applied in
// order, and the exact bytes after. PrintTo makes gtest show the title instead of the raw bytes.
struct WindowsCase {
    const char *title;
    friend void PrintTo(const WindowsCase &c, std::ostream *os) { *os << c.title; }
    QByteArray before;
    std::vector<Read> reads;
    std::vector<Write> writes;
    QByteArray after;
};

// Files that other programs and editors leave, each read as GetPrivateProfileString reads it and
// each written so that the value lands where it reads it.
const WindowsCase WindowsCases[] = {
    {"Windows-1250 with values in quotes",
     "[Sedzia]\r\nImie=\"Jan\"\r\nNazwisko='Kowalski'\r\nID = ' 12 ' \r\nWWW='http://x\"\r\n",
     {{u"Sedzia", u"Imie", u"Jan"},
      {u"Sedzia", u"Nazwisko", u"Kowalski"},
      {u"Sedzia", u"ID", u" 12 "},
      {u"Sedzia", u"WWW", u"'http://x\""}},
     {{u"Sedzia", u"Nazwisko", u"Ślązak"}, {u"Sedzia", u"ID", u"7"}},
     "[Sedzia]\r\nImie=\"Jan\"\r\nNazwisko=\x8Cl\xB9zak\r\nID=7\r\nWWW='http://x\"\r\n"},
    {"a last line ending in Ctrl-Z",
     "[Listy]\r\nOkregi=DS,KP\r\n[Startel]\r\nDrukKlubu=1\x1a",
     {{u"Startel", u"DrukKlubu", u"1"}, {u"Listy", u"Okregi", u"DS,KP"}},
     {{u"Startel", u"DrukKlubu", u"0"}, {u"Listy", u"Info", u",K"}},
     "[Listy]\r\nOkregi=DS,KP\r\nInfo=,K\r\n[Startel]\r\nDrukKlubu=0\x1a"},
    {"UTF-8 after a byte-order mark",
     "\xEF\xBB\xBF[Sedzia]\r\nImie=J\xC3\xB3zef\r\n; "
     "\xC3\x98\r\nNazwisko=\xC3\x98rsted\r\n[Listy]\r\nInfo=,K\r\n",
     {{u"Sedzia", u"Imie", u"Józef"}, {u"Sedzia", u"Nazwisko", u"Ørsted"}, {u"Listy", u"Info", u",K"}},
     {{u"Sedzia", u"Nazwisko", u"Żółć-Øystein"}, {u"sedzia", u"ID", u"12"}, {u"Nowa", u"x", u"ÿ"}},
     "\xEF\xBB\xBF[Sedzia]\r\nImie=J\xC3\xB3zef\r\n; \xC3\x98\r\nNazwisko=\xC5\xBB\xC3\xB3\xC5\x82\xC4\x87-"
     "\xC3\x98ystein\r\nID=12\r\n[Listy]\r\nInfo=,K\r\n[Nowa]\r\nx=\xC3\xBF\r\n"},
};

class WindowsReading : public ::testing::TestWithParam<WindowsCase> {};

} // namespace

// Reads must match and leave the bytes untouched. Each write must be visible at once, the final
// bytes must equal after, and a fresh parse must find every written value and every read value
// that was not overwritten.
TEST_P(WindowsReading, ReadsAsWindowsAndWritesWhereWindowsReads)
{
    const WindowsCase &c = GetParam();
    IniFile ini = parse(c.before);
    for (const Read &r : c.reads)
        EXPECT_EQ(value(ini, r.section, r.key),
                  r.value ? QString::fromUtf16(r.value) : QStringLiteral(u"<absent>"))
            << test::escaped(QString::fromUtf16(r.key));
    EXPECT_EQ(ini.contents(), c.before);

    for (const Write &w : c.writes) {
        ASSERT_TRUE(ini.setValue(QString::fromUtf16(w.section), QString::fromUtf16(w.key),
                                 QString::fromUtf16(w.value)))
            << ini.errorString().toStdString();
        EXPECT_EQ(value(ini, w.section, w.key), QString::fromUtf16(w.value));
    }
    EXPECT_EQ(ini.contents(), c.after);

    // What was written is there for the next reader of the file, and so is what was not.
    const IniFile reread = parse(ini.contents());
    for (const Write &w : c.writes)
        EXPECT_EQ(value(reread, w.section, w.key), QString::fromUtf16(w.value));
    for (const Read &r : c.reads) {
        // A read counts as overwritten when any write uses the same key, ignoring case; sections
        // are not compared here.
        const bool overwritten = std::any_of(c.writes.begin(), c.writes.end(), [&](const Write &w) {
            return QString::fromUtf16(w.key).compare(QString::fromUtf16(r.key), Qt::CaseInsensitive) == 0;
        });
        if (!overwritten) {
            EXPECT_EQ(value(reread, r.section, r.key), value(ini, r.section, r.key));
        }
    }
}

// Each instance is named Case0, Case1 and so on by index, because the titles contain blanks.
INSTANTIATE_TEST_SUITE_P(Files, WindowsReading, ::testing::ValuesIn(WindowsCases),
                         [](const auto &info) { return "Case" + std::to_string(info.index); });

TEST(IniFileTest, TheByteOrderMarkTellsTheEncoding)
{
    struct Case {
        QByteArray bytes;
        IniFile::Encoding encoding;
    };
    // Each file stores the same Ł in its own encoding, and only the leading byte-order mark, or
    // its absence, decides how it is decoded. The explicit length 22 keeps the zero bytes of the
    // UTF-16 units.
    const Case cases[] = {
        {"[S]\r\na=\xA3\r\n", IniFile::Encoding::Windows1250},
        {"\xEF\xBB\xBF[S]\r\na=\xC5\x81\r\n", IniFile::Encoding::Utf8},
        {QByteArray("\xFF\xFE[\0S\0]\0\r\0\n\0a\0=\0\x41\x01\r\0\n\0", 22),
         IniFile::Encoding::Utf16LittleEndian},
        {QByteArray("\xFE\xFF\0[\0S\0]\0\r\0\n\0a\0=\x01\x41\0\r\0\n", 22),
         IniFile::Encoding::Utf16BigEndian},
    };
    for (const Case &c : cases) {
        IniFile ini = parse(c.bytes);
        EXPECT_EQ(ini.encoding(), c.encoding);
        EXPECT_EQ(value(ini, u"S", u"a"), QStringLiteral(u"Ł"));
        EXPECT_EQ(ini.contents(), c.bytes);
        // A write is stored in the file's own encoding.
        ASSERT_TRUE(ini.setValue(QStringLiteral(u"S"), QStringLiteral(u"b"), QStringLiteral(u"ł")));
        const IniFile reread = parse(ini.contents());
        EXPECT_EQ(reread.encoding(), c.encoding);
        EXPECT_EQ(value(reread, u"S", u"b"), QStringLiteral(u"ł"));
        // The write is appended after the original bytes, so they remain a prefix.
        EXPECT_TRUE(ini.contents().startsWith(c.bytes));
    }
}

TEST(IniFileTest, Utf16IsWrittenInItsOwnUnits)
{
    const QByteArray before("\xFF\xFE[\0S\0]\0\r\0\n\0", 12);
    // Key, =, value and CRLF are written as little-endian 16-bit units after the existing header.
    // A big-endian file holding only its mark gets header and key in big-endian units.
    EXPECT_EQ(afterSet(before, u"S", u"a", u"Ø"), before + QByteArray("a\0=\0\xD8\0\r\0\n\0", 10));
    EXPECT_EQ(afterSet(QByteArray("\xFE\xFF", 2), u"S", u"a", u"1"),
              QByteArray("\xFE\xFF\0[\0S\0]\0\r\0\n\0a\0=\0\x31\0\r\0\n", 22));
    // An odd byte left at the end is no character; it stays at the end, where it shifts no line.
    const QByteArray odd("\xFF\xFE[\0S\0]\0\r\0\n\0a\0=\0\x31\0!", 19);
    EXPECT_EQ(value(parse(odd), u"S", u"a"), QStringLiteral(u"1"));
    EXPECT_EQ(parse(odd).contents(), odd);
    // Replacing a keeps the odd byte last, and adding b inserts the new line before it.
    EXPECT_EQ(afterSet(odd, u"S", u"a", u"2"), QByteArray("\xFF\xFE[\0S\0]\0\r\0\n\0a\0=\0\x32\0!", 19));
    EXPECT_EQ(afterSet(odd, u"S", u"b", u"3"),
              QByteArray("\xFF\xFE[\0S\0]\0\r\0\n\0a\0=\0\x31\0\r\0\n\0b\0=\0\x33\0\r\0\n\0!", 33));
}

TEST(IniFileTest, Utf8FileTakesWhatWindows1250CannotHoldButNotHalfACharacter)
{
    // A file with only a UTF-8 mark accepts Ø and €, which Windows-1250 lacks, and the new section
    // uses CRLF.
    IniFile ini = parse("\xEF\xBB\xBF");
    ASSERT_TRUE(ini.setValue(QStringLiteral(u"S"), QStringLiteral(u"a"), QStringLiteral(u"Øystein €")));
    EXPECT_EQ(ini.contents(), QByteArray("\xEF\xBB\xBF[S]\r\na=\xC3\x98ystein \xE2\x82\xAC\r\n"));

    const QByteArray before = ini.contents();
    // A lone high surrogate has no UTF-8 form, so the write is refused, the error names UTF-8 and
    // the bytes stay.
    const QChar loneSurrogate(char16_t(0xD800));
    EXPECT_FALSE(ini.setValue(QStringLiteral(u"S"), QStringLiteral(u"a"), QString(loneSurrogate)));
    EXPECT_TRUE(ini.errorString().contains(QStringLiteral(u"UTF-8"))) << ini.errorString().toStdString();
    EXPECT_EQ(ini.contents(), before);
}

TEST(IniFileTest, ReplacingTheLastLineKeepsItsCtrlZ)
{
    // The blank and the Ctrl-Z around the old value are not part of it. The new value replaces
    // only the value, and the trailing Ctrl-Z bytes stay after it.
    EXPECT_EQ(afterSet("[S]\r\na=1 \x1a\x1a", u"S", u"a", u"22"), QByteArray("[S]\r\na=22\x1a\x1a"));
    EXPECT_EQ(afterSet("[S]\r\na=\x1a", u"S", u"a", u"2"), QByteArray("[S]\r\na=2\x1a"));
}

// --- Files ---

TEST(IniFileTest, MissingFileIsEmpty)
{
    test::TestEnvironment env;
    IniFile ini;
    // load of a missing path succeeds and leaves empty contents and no sections.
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
    // Loading a missing file after a real one also drops the earlier contents.
    ASSERT_TRUE(ini.load(env.filePath(QStringLiteral(u"none.ini"))));
    EXPECT_TRUE(ini.contents().isEmpty());
}

TEST(IniFileTest, UnreadableFileIsReported)
{
    test::TestEnvironment env;
    // A directory named like an INI file cannot be read as one. The error begins with the Polish
    // text and shows the path with native separators.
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
    // Only the value changes: the comment, the LF endings and the missing final ending stay, and
    // the new value is in Windows-1250.
    EXPECT_EQ(env.readFile(path), QByteArray("; foreign\n[A]\nx=\xB9"));
    // No temporary or backup file is left beside the saved one.
    EXPECT_EQ(QDir(env.path()).entryList(QDir::Files), QStringList({QStringLiteral(u"a.ini")}));
}

TEST(IniFileTest, FailedSaveIsReportedInPolishWithTheFileName)
{
    test::TestEnvironment env;
    const QString blocker = env.filePath(QStringLiteral(u"file"));
    env.writeFile(blocker, "x");
    // The path runs through an ordinary file as if it were a directory, so the save cannot create
    // it, and the blocking file must stay untouched.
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
    // A 4000-character value exceeds the 1024-byte limit set below, so the write cannot complete.
    ASSERT_TRUE(ini.setValue(QStringLiteral(u"A"), QStringLiteral(u"x"), QString(4000, u'z')));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that going over the limit makes the write fail with an error instead
    // of ending the process. Both the limit and the handler are restored right after the save,
    // before the checks run.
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
    // The old bytes must still be whole, and no temporary file may remain.
    EXPECT_EQ(env.readFile(path), old);
    EXPECT_EQ(QDir(env.path()).entryList(QDir::Files), QStringList({QStringLiteral(u"WINWIRS.INI")}));
}
#endif
