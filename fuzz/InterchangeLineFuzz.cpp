// Reads arbitrary bytes as a line of the register interchange file: splitting and the header
// check must never crash or loop, and a report line written from the fields reads back as the
// marker followed by the same fields.
#include "Cp1250.h"
#include "InterchangeLine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line =
        wirs::cp1250::toUnicode(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QStringList fields = regista::InterchangeLine::split(line);
    if (fields.size() > line.size() + 1)
        std::abort();
    regista::InterchangeLine::isHeader(line);

    const QString report = regista::InterchangeLine::reportLine(u"ZMI", fields);
    QStringList readBack = regista::InterchangeLine::split(report);
    if (readBack.isEmpty() || readBack.takeFirst() != u"ZMI" || readBack != fields)
        std::abort();
    return 0;
}
