/*
 * Cuts entry numbers to their fixed width and sorts them stably, comparing copies left-padded with
 * zero characters so shorter numbers come first, e.g. "9" before "10".
 */
#include "StartList.h"

#include <algorithm>

namespace startel {

QString entryNumber(const QString &text)
{
    return text.left(EntryNumberWidth);
}

void sortEntryNumbers(EntryNumbers &numbers)
{
    const auto padded = [](const QString &n) {
        return QString(std::max<qsizetype>(0, EntryNumberWidth - n.size()), QChar(0)) + n;
    };
    std::stable_sort(numbers.begin(), numbers.end(),
                     [&](const QString &a, const QString &b) { return padded(a) < padded(b); });
}

} // namespace startel
