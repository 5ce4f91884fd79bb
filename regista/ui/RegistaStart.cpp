#include "RegistaStart.h"

#include "RegisterWindow.h"

namespace regista {

namespace {
constexpr int ExitDirectoryUnusable = 255;
} // namespace

wirs::ProgramWindows createRegistaWindows(const QStringList &argumentsAfterProgram)
{
    RegistaSetup setup = readRegistaSetup(argumentsAfterProgram);
    if (!enterRegisterDirectory(setup.directory))
        return wirs::ProgramWindows::exitWith(ExitDirectoryUnusable);
    return {std::make_unique<RegisterWindow>(std::move(setup))};
}

} // namespace regista
