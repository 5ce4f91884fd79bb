#include "ProgramFiles.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

// The build passes the data folder as seen from the folder of executables; without it the
// usual layout of a prefix is assumed.
#ifndef WIRS_FILES_FROM_BIN
#define WIRS_FILES_FROM_BIN "../share/wirs"
#endif

namespace wirs {

QString installedFilesFolder(const QString &executablePath)
{
    const QDir programFolder = QFileInfo(executablePath).absoluteDir();
    return QDir::cleanPath(programFolder.filePath(QString::fromUtf8(WIRS_FILES_FROM_BIN)));
}

QStringList programFileFolders(const QString &executablePath)
{
    return {QFileInfo(executablePath).absolutePath(), installedFilesFolder(executablePath)};
}

QString findProgramFile(const QString &executablePath, const QString &fileName)
{
    for (const QString &folder : programFileFolders(executablePath)) {
        const QFileInfo candidate(QDir(folder).filePath(fileName));
        if (candidate.isFile())
            return candidate.filePath();
    }
    return {};
}

QString writableProgramFolder(const QString &executablePath)
{
    const QFileInfo folder(QFileInfo(executablePath).absolutePath());
    if (!folder.isDir() || !folder.isWritable() || QFileInfo(installedFilesFolder(executablePath)).isDir())
        return {};
    return folder.absoluteFilePath();
}

} // namespace wirs
