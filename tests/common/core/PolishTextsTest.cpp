#include "PolishTexts.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Qt's own buttons and dialogs speak Polish once the translation is installed: a question that
// names "Nie" must find a button of that name.
TEST(PolishTextsTest, QtsOwnButtonsArePolish)
{
    ASSERT_TRUE(wirs::installQtPolishTranslation(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), u"&Tak"_s);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No"), u"&Nie"_s);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Anuluj"_s);
}

TEST(PolishTextsTest, TheSystemsFileErrorsArePolish)
{
    const struct {
        QString system;
        QString polish;
    } cases[] = {
        {QString::fromLocal8Bit(std::strerror(ENOSPC)), u"brak miejsca na dysku"_s},
        {QString::fromLocal8Bit(std::strerror(EACCES)), u"brak uprawnień"_s},
        {QString::fromLocal8Bit(std::strerror(EROFS)), u"nośnik tylko do odczytu"_s},
        {u"Unknown error"_s, u"nieznany błąd"_s},
        // What it does not know is kept, rather than lost.
        {u"Nie można zapisać"_s, u"Nie można zapisać"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wirs::polishSystemError(c.system), c.polish) << c.system.toStdString();
}

} // namespace
