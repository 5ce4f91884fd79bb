#pragma once

#include "Startup.h"

#include <QStringList>

namespace regista {

// Regista's windows for the arguments after the program name. A register directory that can be
// neither entered nor created ends the program with 255, without a word. The register is
// created or converted before the window comes up; a conversion that cannot make its "BACKUP"
// folder says so and ends the program with 255, any other failure is shown and the window
// still comes up.
wirs::ProgramWindows createRegistaWindows(const QStringList &argumentsAfterProgram);

} // namespace regista
