/*
 * Turns text into Windows-1250 bytes through cp1250::fromUnicode, refusing any unmappable
 * character. Joins lines with CR LF, and writes files through saveFileAtomically after making
 * their folder.
 */
#include "TextOutput.h"

#include "AtomicFile.h"
#include "Cp1250.h"

#include <QDir>
#include <QFileInfo>

namespace wirs::generator {

QByteArray encodeStrict(QStringView text)
{
    QString unmappable;
    QByteArray bytes = cp1250::fromUnicode(text, &unmappable);
    // fromUnicode reports the characters it could not map; any of them aborts, with both those
    // characters and the whole text in the message.
    if (!unmappable.isEmpty())
        throw EncodingError(QStringLiteral("Windows-1250 cannot hold \"%1\" in \"%2\"")
                                .arg(unmappable, text.toString())
                                .toStdString());
    return bytes;
}

QByteArray crlfLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += encodeStrict(line);
        bytes += "\r\n";
    }
    return bytes;
}

bool saveBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    // A missing folder is created first; both failures return false with the path in *error.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("%1: cannot create its folder").arg(path);
        return false;
    }
    QString reason;
    if (!saveFileAtomically(path, bytes, &reason)) {
        *error = QStringLiteral("%1: %2").arg(path, reason);
        return false;
    }
    return true;
}

} // namespace wirs::generator
