#pragma once

#include <QDir>
#include <QString>
#include <QStringView>

// Finding files by name without regard to case. The registers, the settings file and the
// tournament files are shared with programs that run on Windows (or under Wine), where names
// differ in case only in spelling, so "Bazai.db" and "BAZAI.DB" are one file to them and to us.
namespace wirs::files {

// The name of the entry of `directory` that matches `name` under the Windows-1250 case rules:
// the exact spelling first (so that the choice does not depend on the listing order where the
// file system tells such names apart), then any spelling. Empty when none matches.
QString findEntry(const QString &directory, QStringView name,
                  QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::System);

// The path of that entry, or empty.
QString findFile(const QString &directory, QStringView name);

// The existing file that `path` names, its file name matched without regard to case; empty
// when there is none.
QString findIgnoringCase(const QString &path);

} // namespace wirs::files
