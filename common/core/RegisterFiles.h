#pragma once

#include <QString>
#include <QStringView>

// Files of a register directory besides the database. Their names are matched without regard
// to case, since the registers are shared with programs that wrote them under other spellings.
namespace wirs::registerFiles {

// Writes the layout marker ("1.1" CR LF) and makes it read-only (and system, on Windows).
// A read-only marker left from earlier is not overwritten: that is a write error, as it is
// where the attribute is enforced. Throws DatabaseError with the reason.
void writeMarker(const QString &directory, QStringView markerName);

} // namespace wirs::registerFiles
