#include "StartList.h"

#include <algorithm>

namespace startel {

TTurIden entryNumber(const QString &text)
{
    return text.left(EntryNumberWidth);
}

void sortEntryNumbers(TTurArray &numbers)
{
    const auto padded = [](const TTurIden &n) {
        return QString(std::max<qsizetype>(0, EntryNumberWidth - n.size()), QChar(0)) + n;
    };
    std::stable_sort(numbers.begin(), numbers.end(),
                     [&](const TTurIden &a, const TTurIden &b) { return padded(a) < padded(b); });
}

} // namespace startel
