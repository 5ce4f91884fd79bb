// Every byte string survives a trip through Unicode and back, byte for byte.
#include "Cp1250.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = wirs::cp1250::toUnicode(bytes);
    if (text.size() != bytes.size())
        std::abort();
    QString unmappable;
    const QByteArray back = wirs::cp1250::fromUnicode(text, &unmappable);
    if (back != bytes || !unmappable.isEmpty())
        std::abort();
    return 0;
}
