/*
 * Writes the layout marker of a register folder. An existing file found by files::findFile is
 * reused under its own spelling unless its write bits are all clear; otherwise a new one is made.
 * The five bytes are written and flushed, then the write bits are dropped. Every failure throws a
 * DatabaseError whose Polish message carries the native path.
 */
#include "RegisterFiles.h"
#include "PolishTexts.h"

#include "FileLookup.h"
#include "RegisterSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace wirs::registerFiles {

namespace {

// The file's own write bits, not whether this user may write (an administrator always may):
// a marker is read-only as a file attribute, whoever runs the program.
constexpr QFileDevice::Permissions AnyWrite =
    QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;

// All read bits and no write bit, so the marker ends with its write bits cleared.
constexpr QFileDevice::Permissions ReadOnly =
    QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// Because it is [[noreturn]], each check can stand as a lone if branch with nothing after it.
[[noreturn]] void failWrite(const QString &path, const QString &reason)
{
    throw DatabaseError(u"Błąd zapisu pliku %1: %2"_s.arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

void writeMarker(const QString &directory, QStringView markerName)
{
    QString path = files::findFile(directory, markerName);
    if (path.isEmpty())
        path = QDir(directory).filePath(markerName.toString());
    else if (!(QFile::permissions(path) & AnyWrite))
        failWrite(path, u"plik jest tylko do odczytu"_s);

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        failWrite(path, polishSystemError(file.errorString()));
    const QByteArray content = QByteArrayLiteral("1.1\r\n");
    if (file.write(content) != content.size() || !file.flush())
        failWrite(path, polishSystemError(file.errorString()));
    file.close();

    if (!QFile::setPermissions(path, ReadOnly))
        failWrite(path, u"nie można ustawić atrybutu tylko do odczytu"_s);
#ifdef Q_OS_WIN
    // On Windows the file attributes are then set to read-only and system together.
    SetFileAttributesW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                       FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM);
#endif
}

} // namespace wirs::registerFiles
