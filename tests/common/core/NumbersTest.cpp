#include "Numbers.h"
#include "RegisterStore.h"

#include "TestPrinting.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

using namespace wirs;
using namespace Qt::StringLiterals;

namespace {

// What the C locale's reader makes of a text, the reference every decimal must agree with.
std::optional<double> localeValue(const QString &text)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(QStringView(text).trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

QString localeShortest(double value)
{
    return QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
}

// Finite doubles of every magnitude, drawn from their bits with a fixed seed.
std::vector<double> doublesOfEveryMagnitude(int count)
{
    std::mt19937_64 random(20240229);
    std::vector<double> values;
    while (int(values.size()) < count) {
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value))
            values.push_back(value);
    }
    return values;
}

} // namespace

TEST(ParseInteger, TakesOneSignAndDigitsWithinTheRangeOfInt)
{
    const struct {
        QString text;
        std::optional<int> value;
    } cases[] = {
        {u"0"_s, 0},
        {u"42"_s, 42},
        {u"+42"_s, 42},
        {u"-42"_s, -42},
        {u"007"_s, 7},
        {u"-0"_s, 0},
        {u"2147483647"_s, 2147483647},
        {u"-2147483648"_s, -2147483647 - 1},
        {u"2147483648"_s, std::nullopt},
        {u"-2147483649"_s, std::nullopt},
        {u"99999999999999999999"_s, std::nullopt},
        {u""_s, std::nullopt},
        {u"+"_s, std::nullopt},
        {u"-"_s, std::nullopt},
        {u"+-1"_s, std::nullopt},
        {u"-+1"_s, std::nullopt},
        {u"--1"_s, std::nullopt},
        {u"++1"_s, std::nullopt},
        // Blanks are the caller's to trim.
        {u" 1"_s, std::nullopt},
        {u"1 "_s, std::nullopt},
        {u"1.0"_s, std::nullopt},
        {u"1e3"_s, std::nullopt},
        {u"0x1F"_s, std::nullopt},
        // Characters whose low byte is a digit or a sign, and digits of other scripts.
        {u"\u0130"_s, std::nullopt},
        {u"1\u0131"_s, std::nullopt},
        {u"\u012B1"_s, std::nullopt},
        {u"\u0661"_s, std::nullopt},
        {u"\uFF11"_s, std::nullopt},
        {u"\u22121"_s, std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(parseInteger(QStringView(c.text)), c.value) << c.text.toStdString();
        EXPECT_EQ(parseInteger(QByteArrayView(c.text.toUtf8())), c.value)
            << c.text.toStdString() << " as bytes";
    }
    for (const QByteArray &bytes : {QByteArray("1\0", 2), QByteArray("\xB9"), QByteArray("1\xB0")})
        EXPECT_FALSE(parseInteger(QByteArrayView(bytes)).has_value()) << bytes.toHex().toStdString();
}

// Decimals are read by the standard library's reader, not the locale's; both must take the same
// texts and land on the very same double, including the ones whose last digit is rounded.
TEST(ParseDecimal, AgreesWithTheLocaleToTheLastBit)
{
    const QStringList texts{
        u"0"_s, u"12"_s, u"0.5"_s, u"1.5"_s, u" 2.25 "_s, u"0.1"_s, u"0.3"_s, u"7.7"_s, u"123456.789"_s,
        u"0.000001"_s, u"999999999999999"_s, u"9999999999999999"_s, u"99999999.99999999"_s, u"0012.50"_s,
        u"100000"_s, u"-1.5"_s, u"+3"_s, u"1e5"_s, u"12."_s, u".5"_s,
        // Exponents, whole and broken.
        u"1E5"_s, u"1e+5"_s, u"1.5e-3"_s, u"1e0005"_s, u"1.e5"_s, u".5e1"_s, u"1e"_s, u"1e+"_s, u"e5"_s,
        u"1ee5"_s, u"1e+-5"_s,
        // Signs, the minus sign proper among them.
        u"-0"_s, u"+.5"_s, u"-.5"_s, u"--1"_s, u"+-1"_s, u"-+1"_s, u"\u22121.5"_s, u"1e\u22125"_s,
        u"+\u22121"_s, u"1\u2212"_s,
        // Blanks of every kind around it, none inside.
        u"\t1.5\r\n"_s, u"\u00A01.5\u00A0"_s, u"1 5"_s,
        // The edges of the range: the largest double, and numbers so small
        // that they round to the smallest subnormal or to nothing.
        u"1.7976931348623157e308"_s, u"1.7976931348623158e308"_s, u"1.7976931348623159e308"_s, u"1e309"_s,
        u"5e-324"_s, u"3e-324"_s, u"2e-324"_s, u"1e-400"_s, u"0e999999"_s, u"0.0e-400"_s,
        u"2.2250738585072011e-308"_s, u"2.2250738585072012e-308"_s,
        // Long texts whose value lies on, or a hair beside, the midpoint of two
        // doubles: correct rounding decides by the last digit.
        u"9007199254740993"_s, u"9007199254740993.0000000000000001"_s,
        u"1.00000000000000011102230246251565404236316680908203125"_s,
        u"1.00000000000000011102230246251565404236316680908203126"_s,
        u"0.1000000000000000055511151231257827021181583404541015625"_s, u"123456789012345678901234567890"_s,
        u"00000000000000000000000000000000000000001.5"_s,
        // What from_chars reads but the locale does not, or reads only in part.
        u"inf"_s, u"-inf"_s, u"infinity"_s, u"nan"_s, u"nan(1)"_s, u"0x10"_s, u"1.5f"_s, u"1d"_s, u"1_0"_s,
        u"1.5."_s,
        // Characters whose low byte is a digit or a point, and other digits.
        u"1.\u0135"_s, u"\u0131"_s, u"1\u012E5"_s, u"\u0661"_s, u"\uFF11"_s};
    for (const QString &text : texts) {
        const std::optional<double> expected = localeValue(text);
        const std::optional<double> value = parseDecimal(text);
        ASSERT_EQ(value.has_value(), expected.has_value()) << text.toStdString();
        if (value) {
            EXPECT_TRUE(sameBits(*value, *expected))
                << text.toStdString() << ": " << *value << " vs " << *expected;
        }
    }
}

TEST(ParseDecimal, RefusesWhatIsNoNumber)
{
    for (const QString &text :
         {u""_s, u"  "_s, u"1,5"_s, u"1.2.3"_s, u"abc"_s, u"1 000"_s, u"inf"_s, u"nan"_s, u"1e999"_s,
          u"1e-400"_s, u"."_s, u"+-1"_s, u"1.\u0135"_s, u"\u0131"_s})
        EXPECT_FALSE(parseDecimal(text).has_value()) << text.toStdString();
}

// Coefficients are written by the standard library, not by the locale's shortest form; the
// texts must not differ by a character, or a stored coefficient would change on every edit.
TEST(CoefficientText, AgreesWithTheLocalesShortestForm)
{
    std::vector<double> values{
        0.0,  -0.0,     1.0 / 3,   0.1 + 0.2,          1e-7,      123456.125, 999999999999.5, 1e13,
        -2.5, 0.000001, 0.0000015, 4503599627370497.0, 12.000001, 7e-6};
    // Past 2^53, where fixed notation of the exact value (1e23 is 99999999999999991611392)
    // and the shortest digits padded with zeros part; and the extremes of the range.
    for (const double value :
         {9007199254740991.0, 9007199254740992.0, 9007199254740994.0, 1e16, 1e22, 1e23, -1e23,
          123456789012345680000.0, 18446744073709551616.0, 1e300, DBL_MAX, -DBL_MAX, DBL_MIN, 5e-324, -5e-324,
          1.2345678901234567e-310, HUGE_VAL, -HUGE_VAL})
        values.push_back(value);
    for (int i = -3000; i <= 3000; ++i)
        values.push_back(i / 100.0);
    for (int i = 1; i <= 2000; ++i)
        values.push_back(i * 0.001);
    for (const double value : doublesOfEveryMagnitude(5000))
        values.push_back(value);
    for (const double value : values)
        EXPECT_EQ(RegisterStore::numberText(value), localeShortest(value)) << value;
    EXPECT_TRUE(RegisterStore::numberText(EmptyNumber).isEmpty());
}

// A coefficient is written and read again at every edit: the text must give back the very
// double it was written from, or the coefficient would drift.
TEST(CoefficientText, ReadsBackAsTheSameDouble)
{
    std::vector<double> values = doublesOfEveryMagnitude(20000);
    for (const double value : {0.1, 0.3, 1.0 / 3, 2.5, 1e23, DBL_MAX, DBL_MIN, 5e-324, 9007199254740994.0})
        values.push_back(value);
    for (const double value : values) {
        const QString text = RegisterStore::numberText(value);
        const std::optional<double> back = parseDecimal(text);
        ASSERT_TRUE(back.has_value()) << text.toStdString();
        EXPECT_TRUE(sameBits(*back, value)) << text.toStdString() << " read as " << *back;
    }
    EXPECT_EQ(RegisterStore::numberText(-0.0), u"0"_s);
    EXPECT_EQ(RegisterStore::numberText(2.5), u"2.5"_s);
}
