/*
 * Checks InterchangeLine in three ways: how it splits a semicolon-separated line into fields,
 * whether it takes a line for the interchange header, and how it builds report lines, which must
 * split back into the same fields. The split and header cases are tables of named cases run as
 * gtest value-parameterized tests, and each case's name becomes its test name. The header that
 * InterchangeWriter produces is also checked to pass the header test.
 */
#include "InterchangeLine.h"
#include "InterchangeWriter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using regista::InterchangeLine;

namespace {

// One split case: a test name, the input line, and the fields split must return, where a default
// QString stands for an empty field.
struct SplitCase {
    const char16_t *name;
    const char16_t *line;
    QStringList fields;
};

class InterchangeSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(InterchangeSplitTest, SplitsIntoFields)
{
    EXPECT_EQ(InterchangeLine::split(QStringView(GetParam().line)), GetParam().fields);
}

// Outside quotes, both ";" and blanks separate fields, and blanks around a field are dropped.
// Inside quotes, a doubled quote gives one quote, and an unclosed quote runs to the line's end. A
// quote inside an unquoted field stays as written. Trailing separators give empty fields, so
// "1;2;;;;;;;;" gives ten fields, yet "a; " gives the single field "a".
INSTANTIATE_TEST_SUITE_P(
    Lines, InterchangeSplitTest,
    ::testing::Values(
        SplitCase{u"plain", u"12;Jan;Kowalski", {u"12"_s, u"Jan"_s, u"Kowalski"_s}},
        SplitCase{u"empty_between", u"a;;b", {u"a"_s, QString(), u"b"_s}},
        SplitCase{u"trailing_separator", u"a;b;", {u"a"_s, u"b"_s, QString()}},
        SplitCase{u"leading_separator", u";a", {QString(), u"a"_s}}, SplitCase{u"empty_line", u"", {}},
        SplitCase{u"space_splits", u"AZS Wrocław;x", {u"AZS"_s, u"Wrocław"_s, u"x"_s}},
        SplitCase{u"quoted_space", u"\"AZS Wrocław\";x", {u"AZS Wrocław"_s, u"x"_s}},
        SplitCase{u"quoted_separator", u"\"a;b\";c", {u"a;b"_s, u"c"_s}},
        SplitCase{u"doubled_quote", u"\"say \"\"hi\"\"\";c", {u"say \"hi\""_s, u"c"_s}},
        SplitCase{u"blanks_around", u"  a \t;  b  ", {u"a"_s, u"b"_s}},
        SplitCase{u"blank_before_last_separator", u"a; ", {u"a"_s}},
        SplitCase{u"unterminated_quote", u"a;\"b c", {u"a"_s, u"b c"_s}},
        SplitCase{u"quote_inside_unquoted", u"a\"b;c", {u"a\"b"_s, u"c"_s}},
        SplitCase{u"appended_separators", u"1;2;;;;;;;;", {u"1"_s, u"2"_s, {}, {}, {}, {}, {}, {}, {}, {}}}),
    [](const auto &info) { return QString::fromUtf16(info.param.name).toStdString(); });

// One header case: a test name, the line, and whether isHeader must accept it.
struct HeaderCase {
    const char16_t *name;
    const char16_t *line;
    bool accepted;
};

class InterchangeHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(InterchangeHeaderTest, ChecksHeader)
{
    EXPECT_EQ(InterchangeLine::isHeader(QStringView(GetParam().line)), GetParam().accepted);
}

// Accepted: any letter case, quotes and blanks around a name, a last column that begins with
// SKLADKA, and columns past the ninth. Refused: another first name, eight columns, a shortened or
// reordered name, commas, and the empty line.
INSTANTIATE_TEST_SUITE_P(
    Headers, InterchangeHeaderTest,
    ::testing::Values(
        HeaderCase{u"as_written", u"PID;IMIE;NAZWISKO;WK;OKREG;INFO;KLUB;ZNIZKA;SKLADKA", true},
        HeaderCase{u"small_letters", u"pid;imie;nazwisko;wk;okreg;info;klub;znizka;skladka", true},
        HeaderCase{u"longer_last", u"PID;IMIE;NAZWISKO;WK;OKREG;INFO;KLUB;ZNIZKA;SKLADKA2009", true},
        HeaderCase{u"further_columns", u"PID;IMIE;NAZWISKO;WK;OKREG;INFO;KLUB;ZNIZKA;SKLADKA;X;Y", true},
        HeaderCase{u"quoted_and_spaced", u" \"PID\" ; IMIE;NAZWISKO;WK;OKREG;INFO;KLUB;ZNIZKA;SKLADKA", true},
        HeaderCase{u"first_not_pid", u"ID;IMIE;NAZWISKO;WK;OKREG;INFO;KLUB;ZNIZKA;SKLADKA", false},
        HeaderCase{u"eight_columns", u"PID;IMIE;NAZWISKO;WK;OKREG;INFO;KLUB;ZNIZKA", false},
        HeaderCase{u"last_too_short", u"PID;IMIE;NAZWISKO;WK;OKREG;INFO;KLUB;ZNIZKA;SKLADK", false},
        HeaderCase{u"swapped", u"PID;NAZWISKO;IMIE;WK;OKREG;INFO;KLUB;ZNIZKA;SKLADKA", false},
        HeaderCase{u"comma_separated", u"PID,IMIE,NAZWISKO,WK,OKREG,INFO,KLUB,ZNIZKA,SKLADKA", false},
        HeaderCase{u"empty", u"", false}),
    [](const auto &info) { return QString::fromUtf16(info.param.name).toStdString(); });

// Whatever InterchangeWriter puts first in its output must be recognised when the file is read
// back.
TEST(InterchangeLineTest, ExportedHeaderIsAccepted)
{
    EXPECT_TRUE(InterchangeLine::isHeader(regista::InterchangeWriter::headerLine()));
}

TEST(InterchangeLineTest, ReportLineQuotesOnlyWhatNeedsIt)
{
    const QStringList fields{u"00012"_s,
                             u"Jan Maria"_s,
                             u"a;b"_s,
                             u"say \"hi\""_s,
                             QString(),
                             u"tab\there"_s,
                             QString(QChar(u'\0')) + u"x"_s,
                             u"Łódź"_s};
    // The tag comes first and then each field. A field holding a space, tab, ";", quote or NUL is
    // quoted, with its inner quotes doubled; empty, digit-only and plain Polish fields stay bare.
    // With no fields the tag alone is returned.
    EXPECT_EQ(InterchangeLine::reportLine(u"ZŁY", fields),
              u"ZŁY;00012;\"Jan Maria\";\"a;b\";\"say \"\"hi\"\"\";;\"tab\there\";\""_s + QChar(u'\0') +
                  u"x\";Łódź"_s);
    EXPECT_EQ(InterchangeLine::reportLine(u"DOD", {}), u"DOD"_s);
}

TEST(InterchangeLineTest, ReportLineReadsBackToTheSameFields)
{
    const QStringList fields{u"00012"_s, u"Jan Maria"_s, u"a;b"_s, u"\"q\""_s, u"x"_s};
    QStringList read = InterchangeLine::split(InterchangeLine::reportLine(u"ZMI", fields));
    // Stops before takeFirst, which needs a non-empty list.
    ASSERT_FALSE(read.isEmpty());
    EXPECT_EQ(read.takeFirst(), u"ZMI"_s);
    EXPECT_EQ(read, fields);
}

} // namespace
