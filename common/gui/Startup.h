#pragma once

#include "ProcessFormats.h"

#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace wirs {

class SplashScreen;

// What creating a program's windows gave: its main window, or, when the program has to end
// before it has one (a register directory that can be neither entered nor created), the exit
// code to end it with, without a message.
struct ProgramWindows {
    std::unique_ptr<QWidget> mainWindow;
    int exitCode = 0;

    static ProgramWindows exitWith(int code) { return {nullptr, code}; }
};

struct StartupOptions {
    Program program = Program::Startel;
    // The least time the splash stays on screen, in milliseconds. The windows are built
    // meanwhile; the rest of the wait runs in the event loop, so nothing freezes.
    int splashWaitMs = 0;
    // Task-bar title; empty keeps the platform's default.
    QString applicationTitle;
    // Creates the program's windows while the splash shows and the formats are in force; the
    // main window's closing ends the event loop.
    std::function<ProgramWindows()> createWindows;
};

// A program between its windows being built and its main window being shown.
struct StartedProgram {
    StartedProgram();
    ~StartedProgram();
    StartedProgram(StartedProgram &&) noexcept;
    StartedProgram &operator=(StartedProgram &&) noexcept;

    std::unique_ptr<ScopedProcessFormats> formats;
    std::unique_ptr<SplashScreen> splash; // still on screen
    QElapsedTimer splashShown;
    std::unique_ptr<QWidget> mainWindow;
    int exitCode = 0;

    // How much of the splash's wait is left.
    int remainingSplashMs(int splashWaitMs) const;
    // Shows the main window, then takes the splash away.
    void showMainWindow();
};

// Splash, formats and windows, without the event loop (tests drive the windows themselves).
// The formats stay in force until the returned program is destroyed.
StartedProgram startProgram(const StartupOptions &options);

// The start of every program: splash, formats, windows, the splash's wait, event loop, formats
// put back. Expects a QApplication; returns the program's exit code.
int runProgram(const StartupOptions &options);

} // namespace wirs
