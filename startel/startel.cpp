/*
 * Program entry: sets the embedded version, then hands startup to runProgram with a two-second
 * splash wait and the start-list window as its only window.
 */
#include "ProgramVersion.h"
#include "StartListWindow.h"
#include "Startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    wirs::setEmbeddedFileVersion(programVersion());
    wirs::StartupOptions options;
    options.program = wirs::Program::Startel;
    options.splashWaitMs = 2000;
    options.createWindows = [] { return wirs::ProgramWindows{std::make_unique<startel::StartListWindow>()}; };
    return wirs::runProgram(options);
}
