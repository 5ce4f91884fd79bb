#include "ParadoxTable.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

// The Paradox reader works on a file (pxlib reads through stdio), so each input is written to
// one file of a folder that lives as long as the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("BAZAI.DB"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    regista::ParadoxTable table;
    if (table.read(path)) {
        for (const QStringList &record : table.records())
            Q_ASSERT(record.size() == table.fieldCount());
    }
    return 0;
}
