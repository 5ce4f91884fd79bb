#include "ValueReader.h"

#include <cstddef>
#include <cstdint>

// Every value and integer of any input, until the input runs out; the reader must end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    startel::ValueReader values(bytes);
    qsizetype total = 0;
    while (const std::optional<QByteArray> value = values.next())
        total += value->size();
    if (total > bytes.size())
        __builtin_trap(); // a value can never hold more than the input gave
    startel::ValueReader integers(bytes);
    while (integers.nextInt()) {
    }
    return 0;
}
