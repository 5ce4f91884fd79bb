#include "Startup.h"

#include "ExitProgram.h"
#include "SplashScreen.h"

#include <QApplication>
#include <QThread>

namespace wirs {

StartedProgram startProgram(const StartupOptions &options)
{
    StartedProgram started;
    {
        auto splash = std::make_unique<SplashScreen>();
        splash->show();
        splash->repaint();
        QApplication::processEvents();
        // The splash is meant to be read; nothing else happens meanwhile.
        if (options.splashWaitMs > 0)
            QThread::msleep(static_cast<unsigned long>(options.splashWaitMs));

        started.formats = std::make_unique<ScopedProcessFormats>(options.program);
        if (!options.applicationTitle.isEmpty())
            QApplication::setApplicationDisplayName(options.applicationTitle);
        if (options.createWindows)
            started.mainWindow = options.createWindows();
    }
    return started;
}

int runProgram(const StartupOptions &options)
{
    StartedProgram started;
    try {
        started = startProgram(options);
    } catch (const ExitProgram &exit) {
        return exit.code;
    }
    if (!started.mainWindow)
        return 1;
    started.mainWindow->show();
    // Closing the main window ends the loop; dialogs kept hidden for later do not hold it.
    QApplication::setQuitOnLastWindowClosed(true);
    const int code = QApplication::exec();
    started.mainWindow.reset();
    started.formats.reset();
    return code;
}

} // namespace wirs
