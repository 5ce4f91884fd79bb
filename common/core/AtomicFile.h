#pragma once

#include <QByteArray>
#include <QString>

namespace wirs {

// Replaces the file with the bytes in one step: they go to a temporary file beside it, which is
// renamed over the old one only when every byte is on disk. On failure the old file is whole,
// no temporary file is left, and `errorString` (when given) holds the system's reason.
bool saveFileAtomically(const QString &path, const QByteArray &bytes, QString *errorString = nullptr);

} // namespace wirs
