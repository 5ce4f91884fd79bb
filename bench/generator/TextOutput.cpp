#include "TextOutput.h"

#include "Cp1250.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace wirs::generator {

QByteArray encodeStrict(QStringView text)
{
    QString unmappable;
    QByteArray bytes = cp1250::fromUnicode(text, &unmappable);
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
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("%1: cannot create its folder").arg(path);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace wirs::generator
