/*
 * Starts the classification program: it creates the application, records the program version and
 * hands startup to the shared runner, which builds the main window from a factory that also passes
 * it the command line.
 */
#include "ClassificationWindow.h"
#include "ProgramVersion.h"
#include "Startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    wirs::setEmbeddedFileVersion(programVersion());
    wirs::StartupOptions options;
    options.program = wirs::Program::Cyklar;
    options.createWindows = [] {
        auto window = std::make_unique<cyklar::ClassificationWindow>();
        // "Cyklar FILE.ddf" opens that series, as the open command would.
        window->openFromCommandLine(QCoreApplication::arguments());
        return wirs::ProgramWindows{std::move(window)};
    };
    return wirs::runProgram(options);
}
