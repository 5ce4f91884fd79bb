#include "Numbers.h"
#include "RegisterStore.h"

#include "TestPrinting.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cstring>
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

} // namespace

// Short plain decimals take a quicker road than the locale's reader; they must land on the
// very same double, including the ones whose last digit is rounded.
TEST(ParseDecimal, AgreesWithTheLocaleToTheLastBit)
{
    const QStringList texts{u"0"_s,
                            u"12"_s,
                            u"0.5"_s,
                            u"1.5"_s,
                            u" 2.25 "_s,
                            u"0.1"_s,
                            u"0.3"_s,
                            u"7.7"_s,
                            u"123456.789"_s,
                            u"0.000001"_s,
                            u"999999999999999"_s,
                            u"9999999999999999"_s,
                            u"99999999.99999999"_s,
                            u"0012.50"_s,
                            u"100000"_s,
                            u"-1.5"_s,
                            u"+3"_s,
                            u"1e5"_s,
                            u"12."_s,
                            u".5"_s};
    for (const QString &text : texts) {
        const std::optional<double> expected = localeValue(text);
        const std::optional<double> value = parseDecimal(text);
        ASSERT_EQ(value.has_value(), expected.has_value()) << text.toStdString();
        if (value) {
            EXPECT_TRUE(sameBits(*value, *expected)) << text.toStdString() << ": " << *value << " vs " << *expected;
        }
    }
}

TEST(ParseDecimal, RefusesWhatIsNoNumber)
{
    for (const QString &text : {u""_s, u"  "_s, u"1,5"_s, u"1.2.3"_s, u"abc"_s, u"1 000"_s, u"inf"_s, u"nan"_s,
                                u"1e999"_s, u"."_s})
        EXPECT_FALSE(parseDecimal(text).has_value()) << text.toStdString();
}

// Coefficients are written by a quicker road than the locale's shortest form; the texts must
// not differ by a character, or a stored coefficient would change on every edit.
TEST(CoefficientText, AgreesWithTheLocalesShortestForm)
{
    std::vector<double> values{0.0,    -0.0,      1.0 / 3,  0.1 + 0.2, 1e-7,         123456.125, 999999999999.5,
                               1e13,   -2.5,      0.000001, 0.0000015, 4503599627370497.0, 12.000001, 7e-6};
    for (int i = -3000; i <= 3000; ++i)
        values.push_back(i / 100.0);
    for (int i = 1; i <= 2000; ++i)
        values.push_back(i * 0.001);
    for (const double value : values) {
        EXPECT_EQ(RegisterStore::numberText(value),
                  QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest))
            << value;
    }
    EXPECT_TRUE(RegisterStore::numberText(EmptyNumber).isEmpty());
}
