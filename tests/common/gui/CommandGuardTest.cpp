#include "CommandGuard.h"
#include "RegisterSchema.h"
#include "ScriptedPrompter.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {

TEST(CommandGuard, ACommandThatEndsSaysNothing)
{
    wirs::test::ScriptedPrompter prompter;
    int runs = 0;
    EXPECT_TRUE(wirs::runCommand(nullptr, [&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(prompter.prompts().isEmpty());
}

// Whatever a command throws stops in the guard as one Polish error, and what the command held
// by scope (here the wait cursor) is released.
TEST(CommandGuard, EveryFailureIsShownInPolishAndReleasesTheWaitCursor)
{
    const struct {
        const char *what;
        std::function<void()> fail;
        QString text;
    } cases[] = {
        {"engine error",
         [] { throw wirs::DatabaseError(wirs::DatabaseErrorKind::Other, u"Baza jest zajęta."_s); },
         wirs::DatabaseError(wirs::DatabaseErrorKind::Other, u"Baza jest zajęta."_s).userText()},
        {"no memory", [] { throw std::bad_alloc(); },
         u"Zabrakło pamięci, polecenie nie zostało wykonane do końca."_s},
        {"no thread",
         [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); },
         u"System odmówił wykonania polecenia: "_s},
        {"anything else", [] { throw std::runtime_error("vector::_M_range_check"); },
         u"Polecenie przerwał nieoczekiwany błąd: vector::_M_range_check"_s},
        {"not an exception at all", [] { throw 42; }, u"Polecenie przerwał nieoczekiwany błąd."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        wirs::test::ScriptedPrompter prompter;
        prompter.answerMessage(wirs::PromptButton::Ok);
        const bool ended = wirs::runCommand(nullptr, [&] {
            const wirs::WaitCursor busy;
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
            c.fail();
        });
        EXPECT_FALSE(ended);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        ASSERT_EQ(prompter.prompts().size(), 1);
        EXPECT_EQ(prompter.prompts().front().icon, wirs::PromptIcon::Error);
        EXPECT_TRUE(prompter.prompts().front().text.startsWith(c.text))
            << prompter.prompts().front().text.toStdString();
    }
}

} // namespace
