#include "ScriptedPrompter.h"

#include <QDialog>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace wirs;
using namespace wirs::test;
using namespace Qt::StringLiterals;

namespace {

// Runs `body` with its failures caught in `failures` rather than failing this test.
void catchFailures(::testing::TestPartResultArray &failures, const std::function<void()> &body)
{
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    body();
}

// Every kind of answer left in the script fails the test when the prompter goes, and the failure
// names the answer, so that a prompt which never came cannot pass unnoticed.
TEST(ScriptedPrompterTest, AnAnswerNoPromptUsedFailsTheTestAndIsNamed)
{
    const struct {
        const char *title;
        std::function<void(ScriptedPrompter &)> script;
        const char *named;
    } cases[] = {
        {"message", [](ScriptedPrompter &p) { p.answerMessage(PromptButton::Yes); },
         "answer Yes to a message"},
        {"open file", [](ScriptedPrompter &p) { p.answerOpenFile(u"/tmp/lista.lu3"_s); },
         "open-file answer \"/tmp/lista.lu3\""},
        {"save file", [](ScriptedPrompter &p) { p.answerSaveFile(u"/tmp/wydruk.pdf"_s); },
         "save-file answer \"/tmp/wydruk.pdf\""},
        {"dialog returning a result",
         [](ScriptedPrompter &p) {
             p.answerDialog(std::function<int(QDialog &)>([](QDialog &) { return 1; }));
         },
         "answer to a dialog"},
        {"dialog acting on itself",
         [](ScriptedPrompter &p) { p.answerDialog([](QDialog &d) { d.accept(); }); }, "answer to a dialog"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        ::testing::TestPartResultArray failures;
        catchFailures(failures, [&] {
            ScriptedPrompter prompter;
            c.script(prompter);
            EXPECT_FALSE(prompter.scriptUsed());
        });
        ASSERT_EQ(failures.size(), 1);
        EXPECT_TRUE(failures.GetTestPartResult(0).nonfatally_failed());
        EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find(c.named), std::string::npos)
            << failures.GetTestPartResult(0).message();
    }
}

// The failure points at the test line that scripted the answer, and lists what did come.
TEST(ScriptedPrompterTest, AnUnusedAnswerIsReportedWhereItWasScripted)
{
    int scriptedAt = 0;
    ::testing::TestPartResultArray failures;
    catchFailures(failures, [&] {
        ScriptedPrompter prompter;
        prompter.answerMessage(PromptButton::Ok);
        scriptedAt = __LINE__ + 1;
        prompter.answerMessage(PromptButton::No);
        prompter.message(nullptr, PromptIcon::Warning, {}, u"Brak pliku"_s, PromptButtons::Ok);
    });
    ASSERT_EQ(failures.size(), 1);
    const ::testing::TestPartResult &failure = failures.GetTestPartResult(0);
    EXPECT_STREQ(failure.file_name(), __FILE__);
    EXPECT_EQ(failure.line_number(), scriptedAt);
    const std::string message = failure.message();
    EXPECT_NE(message.find("answer No to a message"), std::string::npos) << message;
    EXPECT_NE(message.find("Brak pliku"), std::string::npos) << message;
}

// clear() between the scenes of one test does not sweep an unused answer away.
TEST(ScriptedPrompterTest, ClearingTheScriptReportsWhatWasLeft)
{
    ::testing::TestPartResultArray failures;
    catchFailures(failures, [] {
        ScriptedPrompter prompter;
        prompter.answerSaveFile(u"/tmp/a.pdf"_s);
        prompter.clear();
        EXPECT_TRUE(prompter.scriptUsed());
    });
    ASSERT_EQ(failures.size(), 1);
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("save-file answer \"/tmp/a.pdf\""),
              std::string::npos);
}

// A script used to the end passes, whatever the order of the kinds, and scriptUsed() follows it
// on the way.
TEST(ScriptedPrompterTest, AScriptUsedToTheEndPasses)
{
    ::testing::TestPartResultArray failures;
    catchFailures(failures, [] {
        ScriptedPrompter prompter;
        prompter.answerOpenFile(u"/tmp/lista.lu3"_s);
        prompter.answerMessage(PromptButton::Yes);
        prompter.answerDialog([](QDialog &d) { d.accept(); });
        EXPECT_FALSE(prompter.scriptUsed());
        EXPECT_EQ(prompter.message(nullptr, PromptIcon::Question, {}, u"Zapisać?"_s, PromptButtons::YesNo),
                  PromptButton::Yes);
        EXPECT_EQ(prompter.openFileName(nullptr, u"Otwórz"_s, {}, {}), u"/tmp/lista.lu3"_s);
        EXPECT_FALSE(prompter.scriptUsed());
        QDialog dialog;
        EXPECT_EQ(prompter.exec(dialog), QDialog::Accepted);
        EXPECT_TRUE(prompter.scriptUsed());
    });
    for (int i = 0; i < failures.size(); ++i)
        ADD_FAILURE() << failures.GetTestPartResult(i).message();
}

// A prompt nobody scripted still fails the test, and is answered as if cancelled.
TEST(ScriptedPrompterTest, APromptNobodyScriptedFails)
{
    PromptButton answer = PromptButton::None;
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter prompter;
            answer = prompter.message(nullptr, PromptIcon::Question, {}, u"Usunąć?"_s, PromptButtons::YesNo);
        },
        "Unexpected message");
    EXPECT_EQ(answer, PromptButton::Cancel);
}

} // namespace
