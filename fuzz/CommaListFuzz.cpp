// Splits arbitrary text as the settings lists, the result files (",") and the register
// interchange file (";") are split. Must never crash or loop; checks the few properties that
// hold for every input.
#include "CommaList.h"
#include "Cp1250.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text =
        wirs::cp1250::toUnicode(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const QChar separator : {QChar(u','), QChar(u';')}) {
        const QStringList items = wirs::splitCommaList(text, separator);
        // Every item takes at least one character of the text, or is the empty item after
        // a separator; either way there cannot be more items than characters plus one.
        if (items.size() > text.size() + 1)
            std::abort();
        qsizetype total = 0;
        for (const QString &item : items)
            total += item.size();
        if (total > text.size())
            std::abort();
    }
    return 0;
}
