/*
 * Tests the splash screen, the About box and the startup sequence. VersionGuard sets a version for
 * the test's scope, and the labels show parts of it. The About box closes either through its OK
 * button or on any click or key, depending on its style, and each showAbout creates a new box.
 * startProgram builds the windows while the splash is up and under the program's own formats. The
 * main window appears only from showMainWindow, and the earlier formats return once StartedProgram
 * is gone. runProgram also covers the splash wait and exit codes.
 */
#include "Startup.h"
#include "AboutBox.h"
#include "FileVersion.h"
#include "ScriptedPrompter.h"
#include "SplashScreen.h"
#include "WidgetLookup.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QLabel *label(const QWidget &parent, const QString &name)
{
    return wirs::test::child<QLabel>(&parent, name);
}

// Sets the embedded version for one scope and clears it on destruction, so later tests see no
// version.
struct VersionGuard {
    explicit VersionGuard(const wirs::FileVersionInfo &info) { wirs::setEmbeddedFileVersion(info); }
    ~VersionGuard() { wirs::clearEmbeddedFileVersion(); }
};

TEST(Splash, ShowsNameAndVersion)
{
    VersionGuard guard({2, 1, 0, 6, {}});
    wirs::SplashScreen splash;
    EXPECT_EQ(splash.size(), QSize(548, 268));
    EXPECT_EQ(label(splash, u"Label1"_s)->text(), wirs::displayName() + u", wersja 2.1"_s);
    EXPECT_EQ(label(splash, u"Label1"_s)->font().family(), u"Comic Sans MS"_s);
    EXPECT_EQ(label(splash, u"Label1"_s)->font().pixelSize(), 21);
}

TEST(About, ButtonStyleClosesWithOk)
{
    VersionGuard guard({1, 9, 0, 2, {}});
    wirs::AboutBox about(wirs::AboutCaptionRegista, wirs::AboutBox::Closing::Button);
    EXPECT_EQ(about.windowTitle(), u"About ..."_s);
    EXPECT_EQ(label(about, u"Label1"_s)->text(), wirs::displayName() + u"\nwersja 1.9"_s);
    EXPECT_EQ(label(about, u"Label3"_s)->text(), u"Kompilacja 2"_s);
    QPushButton *ok = about.findChild<QPushButton *>(u"BitBtn1"_s);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->toolTip(), u"OK!"_s);
    EXPECT_TRUE(about.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    about.show();
    // In the button style, a key press alone leaves the box open.
    QTest::keyClick(&about, Qt::Key_A); // a key alone does not close it
    EXPECT_TRUE(about.isVisible());
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST(About, AnyInputStyleClosesOnClickOrKey)
{
    // With no version, Label1 holds only the name and the build label is empty.
    wirs::clearEmbeddedFileVersion();
    for (bool byKey : {false, true}) {
        wirs::AboutBox about(wirs::AboutCaptionCyklar, wirs::AboutBox::Closing::AnyInput);
        EXPECT_EQ(about.findChild<QPushButton *>(u"BitBtn1"_s), nullptr);
        EXPECT_EQ(label(about, u"Label1"_s)->text(), wirs::displayName());
        EXPECT_TRUE(label(about, u"Label3"_s)->text().isEmpty());
        EXPECT_FALSE(label(about, u"Label1"_s)->isEnabled());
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
    // Two calls give two prompts, each a new box with its own label text and caption.
    ASSERT_EQ(prompter.prompts().size(), 2);
    EXPECT_EQ(prompter.prompts()[0].caption, u"o programie..."_s);
    EXPECT_EQ(seen, QStringList(
                        {wirs::displayName() + u"\nwersja 2.1"_s, wirs::displayName() + u"\nwersja 2.1"_s}));
    EXPECT_TRUE(prompter.scriptUsed());
}

// Searches all top-level widgets, since the splash has no owner the test could ask.
bool splashIsUp()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<wirs::SplashScreen *>(w) && w->isVisible())
            return true;
    }
    return false;
}

TEST(Startup, WindowsAreBuiltUnderTheProgramsFormatsWhileTheSplashShows)
{
    const wirs::ProcessFormats before{u'.', u"dd.MM.yyyy"_s, u',', u','};
    // These formats must come back once the started program has gone.
    wirs::setCurrentFormats(before);
    wirs::ProcessFormats duringCreation;
    bool splashShown = false;
    {
        wirs::StartupOptions options;
        options.program = wirs::Program::Regista;
        options.applicationTitle = u"Baza nazwisk programów WinWIRS"_s;
        options.createWindows = [&] {
            duringCreation = wirs::currentFormats();
            splashShown = splashIsUp();
            auto window = std::make_unique<QWidget>();
            window->setWindowTitle(u"Baza nazwisk dla Wirsa"_s);
            return wirs::ProgramWindows{std::move(window)};
        };
        wirs::StartedProgram started = wirs::startProgram(options);
        ASSERT_TRUE(started.mainWindow);
        EXPECT_EQ(started.mainWindow->windowTitle(), u"Baza nazwisk dla Wirsa"_s);
        EXPECT_EQ(QApplication::applicationDisplayName(), u"Baza nazwisk programów WinWIRS"_s);
        // The comma list separator set earlier reads as a semicolon while the program runs.
        EXPECT_EQ(wirs::currentFormats().listSeparator, u';');
        EXPECT_TRUE(splashIsUp());
        // The main window stays hidden until showMainWindow, which also takes down the splash.
        EXPECT_FALSE(started.mainWindow->isVisible());

        started.showMainWindow();
        EXPECT_FALSE(splashIsUp());
        EXPECT_TRUE(started.mainWindow->isVisible());
    }
    EXPECT_TRUE(splashShown);
    EXPECT_EQ(duringCreation, wirs::formatsFor(wirs::Program::Regista));
    // Destroying StartedProgram at the end of the block restored the earlier formats.
    EXPECT_EQ(wirs::currentFormats(), before);
}

// The splash's wait runs in the event loop: timers fire and the window stays alive meanwhile,
// and the main window comes up only once the wait is over.
TEST(Startup, TheSplashWaitDoesNotFreezeTheEventLoop)
{
    bool firedDuringWait = false;
    bool splashUpThen = false;
    bool mainHiddenThen = false;
    bool mainShownAfterWait = false;
    QWidget *main = nullptr;
    wirs::StartupOptions options;
    options.program = wirs::Program::Startel;
    // A 400 ms wait gives the zero-delay timer below time to fire while the splash is still up.
    options.splashWaitMs = 400;
    options.createWindows = [&] {
        auto window = std::make_unique<QWidget>();
        main = window.get();
        QTimer::singleShot(0, window.get(), [&] {
            firedDuringWait = true;
            splashUpThen = splashIsUp();
            mainHiddenThen = !main->isVisible();
        });
        // Polls until the main window is up, then closes it, which ends the loop.
        auto *poll = new QTimer(window.get());
        QObject::connect(poll, &QTimer::timeout, window.get(), [&] {
            if (main->isVisible()) {
                mainShownAfterWait = !splashIsUp();
                main->close();
            }
        });
        // Checks every 20 ms, so the close happens soon after the wait ends.
        poll->start(20);
        return wirs::ProgramWindows{std::move(window)};
    };
    // Closing the main window ends the loop, and runProgram returns 0.
    EXPECT_EQ(wirs::runProgram(options), 0);
    EXPECT_TRUE(firedDuringWait);
    EXPECT_TRUE(splashUpThen);
    EXPECT_TRUE(mainHiddenThen);
    EXPECT_TRUE(mainShownAfterWait);
}

TEST(Startup, AProgramWithoutAMainWindowEndsWithItsExitCode)
{
    wirs::StartupOptions options;
    // With no main window, runProgram returns the given code, and no splash is left showing.
    options.createWindows = [] { return wirs::ProgramWindows::exitWith(255); };
    EXPECT_EQ(wirs::runProgram(options), 255);
    EXPECT_FALSE(splashIsUp());
}

} // namespace
