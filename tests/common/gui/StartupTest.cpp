#include "Startup.h"
#include "FileVersion.h"
#include "ScriptedPrompter.h"
#include "AboutBox.h"
#include "SplashScreen.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct VersionGuard {
    explicit VersionGuard(const wirs::FileVersionInfo &info) { wirs::setEmbeddedFileVersion(info); }
    ~VersionGuard() { wirs::clearEmbeddedFileVersion(); }
};

TEST(Splash, ShowsNameAndVersion)
{
    VersionGuard guard({2, 1, 0, 6, {}});
    wirs::SplashScreen splash;
    EXPECT_EQ(splash.size(), QSize(548, 268));
    EXPECT_EQ(splash.Label1->text(), wirs::displayName() + u", wersja 2.1"_s);
    EXPECT_EQ(splash.Label1->font().family(), u"Comic Sans MS"_s);
    EXPECT_EQ(splash.Label1->font().pixelSize(), 21);
}

TEST(About, ButtonStyleClosesWithOk)
{
    VersionGuard guard({1, 9, 0, 2, {}});
    wirs::AboutBox about(wirs::AboutCaptionRegista, wirs::AboutBox::Closing::Button);
    EXPECT_EQ(about.windowTitle(), u"About ..."_s);
    EXPECT_EQ(about.Label1->text(), wirs::displayName() + u"\nwersja 1.9"_s);
    EXPECT_EQ(about.Label3->text(), u"Kompilacja 2"_s);
    ASSERT_NE(about.BitBtn1, nullptr);
    EXPECT_EQ(about.BitBtn1->toolTip(), u"OK!"_s);
    EXPECT_TRUE(about.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    about.show();
    QTest::keyClick(&about, Qt::Key_A); // a key alone does not close it
    EXPECT_TRUE(about.isVisible());
    QTest::mouseClick(about.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST(About, AnyInputStyleClosesOnClickOrKey)
{
    wirs::clearEmbeddedFileVersion();
    for (bool byKey : {false, true}) {
        wirs::AboutBox about(wirs::AboutCaptionCyklar, wirs::AboutBox::Closing::AnyInput);
        EXPECT_EQ(about.BitBtn1, nullptr);
        EXPECT_EQ(about.Label1->text(), wirs::displayName());
        EXPECT_TRUE(about.Label3->text().isEmpty());
        EXPECT_FALSE(about.Label1->isEnabled());
        about.show();
        if (byKey)
            QTest::keyClick(&about, Qt::Key_X);
        else
            QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(about.result(), QDialog::Accepted) << (byKey ? "key" : "click");
        EXPECT_FALSE(about.isVisible());
    }
}

TEST(About, EachShowingIsAFreshBox)
{
    VersionGuard guard({2, 1, 0, 6, {}});
    wirs::test::ScriptedPrompter prompter;
    QStringList seen;
    QList<QDialog *> boxes;
    for (int i = 0; i < 2; ++i) {
        prompter.answerDialog([&](QDialog &dialog) {
            boxes << &dialog;
            seen << dialog.findChild<QLabel *>(u"Label1"_s)->text();
            dialog.findChild<QPushButton *>(u"BitBtn1"_s)->click();
        });
    }
    wirs::showAbout(nullptr, wirs::AboutCaptionStartel, wirs::AboutBox::Closing::Button);
    wirs::showAbout(nullptr, wirs::AboutCaptionStartel, wirs::AboutBox::Closing::Button);
    ASSERT_EQ(prompter.prompts().size(), 2);
    EXPECT_EQ(prompter.prompts()[0].caption, u"o programie..."_s);
    EXPECT_EQ(seen, QStringList(
                        {wirs::displayName() + u"\nwersja 2.1"_s, wirs::displayName() + u"\nwersja 2.1"_s}));
    EXPECT_TRUE(prompter.scriptUsed());
}

TEST(Startup, WindowsAreCreatedUnderTheProgramsFormatsWhichAreRestoredAfterwards)
{
    const wirs::ProcessFormats before{u'.', u"dd.MM.yyyy"_s, u',', u','};
    wirs::setCurrentFormats(before);
    wirs::ProcessFormats duringCreation;
    bool splashShown = false;
    {
        wirs::StartupOptions options;
        options.program = wirs::Program::Regista;
        options.applicationTitle = u"Baza nazwisk programów WinWIRS"_s;
        options.createWindows = [&] {
            duringCreation = wirs::currentFormats();
            for (QWidget *w : QApplication::topLevelWidgets())
                splashShown = splashShown || (qobject_cast<wirs::SplashScreen *>(w) && w->isVisible());
            auto window = std::make_unique<QWidget>();
            window->setWindowTitle(u"Baza nazwisk dla Wirsa"_s);
            return window;
        };
        wirs::StartedProgram started = wirs::startProgram(options);
        ASSERT_TRUE(started.mainWindow);
        EXPECT_EQ(started.mainWindow->windowTitle(), u"Baza nazwisk dla Wirsa"_s);
        EXPECT_EQ(QApplication::applicationDisplayName(), u"Baza nazwisk programów WinWIRS"_s);
        EXPECT_EQ(wirs::currentFormats().listSeparator, u';');
        // The splash is gone once the windows exist.
        for (QWidget *w : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<wirs::SplashScreen *>(w), nullptr);
    }
    EXPECT_TRUE(splashShown);
    EXPECT_EQ(duringCreation, wirs::formatsFor(wirs::Program::Regista));
    EXPECT_EQ(wirs::currentFormats(), before);
}

} // namespace
