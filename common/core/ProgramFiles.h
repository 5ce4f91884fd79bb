#pragma once

#include <QString>
#include <QStringList>

// Where a program of the suite finds the files it reads but never writes (its help page, the
// translations a copy may carry). A program run where it was built, or from a folder copied
// whole as on Windows, has them beside its executable; an installed one has them in the suite's
// data folder of the same prefix (<prefix>/share/wirs beside <prefix>/bin), found from the
// executable's own place so that a package moved to another prefix still finds them.
namespace wirs {

// The folders looked in, in this order: beside the executable, then the installed data folder.
QStringList programFileFolders(const QString &executablePath);

// The installed data folder for an executable at that path.
QString installedFilesFolder(const QString &executablePath);

// The first of those folders that holds a file of that name: its full path, or an empty string.
QString findProgramFile(const QString &executablePath, const QString &fileName);

// The folder beside the executable where the program may write files of its own (the import
// report), as the programs always have on Windows; empty when that folder cannot be written, or
// when the program runs from an installation, whose folders belong to the package and not to
// whoever runs it (root included).
QString writableProgramFolder(const QString &executablePath);

} // namespace wirs
