#include "FileVersion.h"
#include "ProgramVersion.h"
#include "Startup.h"
#include "main.h"

#include <QApplication>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    wirs::setEmbeddedFileVersion({WIRS_VERSION_MAJOR, WIRS_VERSION_MINOR, WIRS_VERSION_RELEASE,
                                  WIRS_VERSION_BUILD, QString::fromUtf16(WIRS_FILE_DESCRIPTION)});
    const QStringList arguments = QApplication::arguments().mid(1);
    wirs::StartupOptions options;
    options.program = wirs::Program::Regista;
    options.applicationTitle = u"Baza nazwisk programów WinWIRS"_s;
    options.createWindows = [arguments] { return std::make_unique<regista::TfmMain>(arguments); };
    return wirs::runProgram(options);
}
