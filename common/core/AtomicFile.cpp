#include "AtomicFile.h"
#include "PolishTexts.h"

#include <QSaveFile>

namespace wirs {

bool saveFileAtomically(const QString &path, const QByteArray &bytes, QString *errorString)
{
    QSaveFile file(path);
    // Unbuffered: a write error met while QSaveFile flushes its buffer inside commit() is not
    // seen by commit() (Qt 6.4), which would then rename a truncated file over the old one.
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size() &&
        file.flush() && file.commit())
        return true;
    if (errorString)
        *errorString = polishSystemError(file.errorString());
    file.cancelWriting();
    return false;
}

} // namespace wirs
