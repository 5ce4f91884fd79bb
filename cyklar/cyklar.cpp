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
        return wirs::ProgramWindows{std::make_unique<cyklar::ClassificationWindow>()};
    };
    return wirs::runProgram(options);
}
