#pragma once

#include "ProcessFormats.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace wirs {

struct StartupOptions {
    Program program = Program::Startel;
    // Milliseconds the splash stays on screen before the windows are created (blocking).
    int splashWaitMs = 0;
    // Task-bar title; empty keeps the platform's default.
    QString applicationTitle;
    // Creates the program's windows; the first returned is the main window, whose closing
    // ends the event loop. Runs while the splash is on screen and the formats are in force.
    std::function<std::unique_ptr<QWidget>()> createWindows;
};

// The start of every program: splash, formats, windows, event loop, formats put back.
// Expects a QApplication; returns the event loop's exit code.
int runProgram(const StartupOptions &options);

// Steps 1 to 6 without the event loop (tests drive the window themselves). The formats stay in
// force until the returned guard is destroyed.
struct StartedProgram {
    std::unique_ptr<ScopedProcessFormats> formats;
    std::unique_ptr<QWidget> mainWindow;
};
StartedProgram startProgram(const StartupOptions &options);

} // namespace wirs
