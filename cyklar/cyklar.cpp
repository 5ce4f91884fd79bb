#include "FileVersion.h"
#include "ProgramVersion.h"
#include "Startup.h"
#include "main.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    wirs::setEmbeddedFileVersion({WIRS_VERSION_MAJOR, WIRS_VERSION_MINOR, WIRS_VERSION_RELEASE,
                                  WIRS_VERSION_BUILD, QString::fromUtf16(WIRS_FILE_DESCRIPTION)});
    wirs::StartupOptions options;
    options.program = wirs::Program::Cyklar;
    options.createWindows = [] { return std::make_unique<cyklar::TForm1>(); };
    return wirs::runProgram(options);
}
