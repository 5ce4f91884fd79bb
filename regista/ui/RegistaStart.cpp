#include "RegistaStart.h"

#include "ConversionWindow.h"
#include "Prompter.h"
#include "RegisterDatabase.h"
#include "RegisterPreparation.h"
#include "RegisterTable.h"
#include "RegisterWindow.h"

#include <QDir>

namespace regista {

namespace {

constexpr int ExitDirectoryUnusable = 255;

// Creates a missing register or converts one of an older layout (or finishes a conversion
// left half done), showing the conversion window only while a conversion runs.
PreparedRegister prepareRegisterInDirectory(const QString &directory)
{
    if (!needsConversion(directory))
        return prepareRegister(directory, {});
    ConversionWindow window;
    window.show();
    return prepareRegister(directory, window.progressCallback());
}

} // namespace

wirs::ProgramWindows createRegistaWindows(const QStringList &argumentsAfterProgram)
{
    RegistaSetup setup = readRegistaSetup(argumentsAfterProgram);
    if (wirs::isServerLocation(setup.directory)) {
        // A register on a server is set up there when it is missing; a server that cannot be
        // reached ends the start as a register folder that cannot be used does.
        try {
            wirs::RegisterTable::create(setup.directory);
        } catch (const wirs::DatabaseError &error) {
            wirs::Prompter::instance().error(nullptr, error.userText());
            if (error.kind() == wirs::DatabaseErrorKind::Unreachable)
                return wirs::ProgramWindows::exitWith(ExitDirectoryUnusable);
        }
        return {std::make_unique<RegisterWindow>(std::move(setup))};
    }
    if (!enterRegisterDirectory(setup.directory))
        return wirs::ProgramWindows::exitWith(ExitDirectoryUnusable);

    const PreparedRegister prepared = prepareRegisterInDirectory(QDir::currentPath());
    // What became of a conversion an earlier start left half done comes first, so that an
    // error that follows reads in its light.
    if (!prepared.notice.isEmpty())
        wirs::Prompter::instance().information(nullptr, prepared.notice);
    switch (prepared.outcome) {
    case PreparedRegister::Outcome::Ready:
        break;
    case PreparedRegister::Outcome::Exit:
        wirs::Prompter::instance().error(nullptr, prepared.error);
        return wirs::ProgramWindows::exitWith(prepared.exitCode);
    case PreparedRegister::Outcome::Failed:
        // The window still comes up; it opens what it can.
        wirs::Prompter::instance().error(nullptr, prepared.error);
        break;
    }
    return {std::make_unique<RegisterWindow>(std::move(setup))};
}

} // namespace regista
