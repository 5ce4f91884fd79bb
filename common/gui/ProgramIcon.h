#pragma once

#include "ProcessFormats.h"

#include <QIcon>
#include <QString>

namespace wirs {

// The name the program is installed under on a desktop: its menu entry is <name>.desktop and
// its icon in the icon theme is <name>.
QString desktopEntryName(Program program);

// The program's icon at every size the suite draws it, from the icons built into the program.
QIcon programIcon(Program program);

// Gives the application the program's icon (every window without one of its own shows it) and
// ties its windows to the program's menu entry, so that a desktop groups them under it.
void applyProgramIdentity(Program program);

} // namespace wirs
