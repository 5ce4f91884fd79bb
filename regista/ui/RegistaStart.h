#pragma once

#include "Startup.h"

#include <QStringList>

namespace regista {

// Regista's windows for the arguments after the program name. A register directory that can be
// neither entered nor created ends the program with 255, without a word.
wirs::ProgramWindows createRegistaWindows(const QStringList &argumentsAfterProgram);

} // namespace regista
