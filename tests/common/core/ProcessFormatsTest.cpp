/*
 * Checks the fixed date, number and list conventions that formatsFor gives each program. It also
 * checks that ScopedProcessFormats switches the process-wide current formats for its lifetime and
 * puts the previous ones back when it goes out of scope.
 */
#include "ProcessFormats.h"

#include "TestPrinting.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using wirs::Program;

namespace {

// Every program writes dates year-month-day with "-" and numbers with ".", whatever the
// user's regional settings; only the list separator differs.
TEST(ProcessFormats, EachProgramHasItsOwnConventions)
{
    struct Case {
        Program program;
        QString shortDate;
        QChar listSeparator;
    };
    const Case cases[] = {{Program::Startel, u"yyyy/mm/dd"_s, u','},
                          {Program::Regista, u"yyyy/MM/dd"_s, u';'},
                          {Program::Cyklar, u"yyyy/mm/dd"_s, u','}};
    for (const Case &c : cases) {
        const wirs::ProcessFormats f = wirs::formatsFor(c.program);
        EXPECT_EQ(f.dateSeparator, u'-');
        EXPECT_EQ(f.shortDateFormat, c.shortDate);
        EXPECT_EQ(f.listSeparator, c.listSeparator);
        EXPECT_EQ(f.decimalSeparator, u'.');
    }
}

TEST(ProcessFormats, SavedFormatsComeBackAtTheEnd)
{
    // These formats are unlike Startel's, so if they were not put back at scope end, the final
    // comparison would fail.
    const wirs::ProcessFormats custom{u'.', u"dd/mm/yyyy"_s, u';', u','};
    wirs::setCurrentFormats(custom);
    {
        wirs::ScopedProcessFormats startel(Program::Startel);
        EXPECT_EQ(wirs::currentFormats(), wirs::formatsFor(Program::Startel));
    }
    EXPECT_EQ(wirs::currentFormats(), custom);
}

} // namespace
