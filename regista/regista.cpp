/*
 * Starts Regista as a windowed program: the shared startup code is given the program kind, the
 * window title and a factory that builds Regista's windows from the command-line arguments,
 * program name dropped.
 */
#include "ProgramVersion.h"
#include "RegistaStart.h"
#include "Startup.h"

#include <QApplication>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    wirs::setEmbeddedFileVersion(programVersion());
    const QStringList arguments = QApplication::arguments().mid(1);
    wirs::StartupOptions options;
    options.program = wirs::Program::Regista;
    options.applicationTitle = u"Baza nazwisk programów WinWIRS"_s;
    options.createWindows = [arguments] { return regista::createRegistaWindows(arguments); };
    return wirs::runProgram(options);
}
