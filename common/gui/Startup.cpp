/*
 * Brings a program up in a fixed order: icon and desktop identity, a splash painted at once, the
 * translation, the process formats, then the windows. runProgram shows the main window once the
 * splash's least time has passed, runs the event loop, and destroys the main window before putting
 * the formats back.
 */
#include "Startup.h"
#include "PolishTexts.h"

#include "ProgramIcon.h"
#include "SplashScreen.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>

namespace wirs {

StartedProgram::StartedProgram() = default;
StartedProgram::~StartedProgram() = default;
StartedProgram::StartedProgram(StartedProgram &&) noexcept = default;
StartedProgram &StartedProgram::operator=(StartedProgram &&) noexcept = default;

int StartedProgram::remainingSplashMs(int splashWaitMs) const
{
    if (!splashShown.isValid())
        return 0;
    // E.g. a 2000 ms wait with 1500 ms gone leaves 500; past the wait it is 0, never negative.
    return int(std::max<qint64>(0, splashWaitMs - splashShown.elapsed()));
}

void StartedProgram::showMainWindow()
{
    // The main window comes up before the splash goes, so that there is never a moment
    // without a window of the program on screen.
    if (mainWindow)
        mainWindow->show();
    splash.reset();
}

StartedProgram startProgram(const StartupOptions &options)
{
    StartedProgram started;
    // Before the first window, so that the splash already carries the program's icon.
    applyProgramIdentity(options.program);
    started.splash = std::make_unique<SplashScreen>();
    started.splash->show();
    started.splash->repaint();
    // Painting and processing events now puts the splash on screen before window creation holds up
    // the loop.
    QApplication::processEvents();
    started.splashShown.start();

    // Static: the translation is installed once per process, however often startProgram runs.
    static const bool translated = installQtPolishTranslation(*QCoreApplication::instance());
    Q_UNUSED(translated);
    started.formats = std::make_unique<ScopedProcessFormats>(options.program);
    if (!options.applicationTitle.isEmpty())
        QApplication::setApplicationDisplayName(options.applicationTitle);
    if (options.createWindows) {
        ProgramWindows windows = options.createWindows();
        started.mainWindow = std::move(windows.mainWindow);
        started.exitCode = windows.exitCode;
    }
    return started;
}

int runProgram(const StartupOptions &options)
{
    StartedProgram started = startProgram(options);
    if (!started.mainWindow)
        return started.exitCode != 0 ? started.exitCode : 1;
    QApplication::setQuitOnLastWindowClosed(true);
    // The lambda holds started by reference, which lives until exec returns.
    QTimer::singleShot(started.remainingSplashMs(options.splashWaitMs), started.mainWindow.get(),
                       [&started] { started.showMainWindow(); });
    const int code = QApplication::exec();
    started.mainWindow.reset();
    started.formats.reset();
    return code;
}

} // namespace wirs
