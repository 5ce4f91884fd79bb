// Reads arbitrary bytes as a tournament's result file and ranks what it gives. Must never crash
// or loop; checks what holds for every input.
#include "Classification.h"
#include "ResultFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const cyklar::ResultFile result =
        cyklar::parseResultFile(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    cyklar::Classification classification;
    for (const cyklar::ResultLine &line : result.lines) {
        if (line.id.isEmpty())
            std::abort();
        classification.setPoints(line.id, 1, line.points, {});
    }
    classification.recalculateTotals();
    for (int column = 0; column < cyklar::Classification::FixedColumns; ++column) {
        classification.sort(column);
        for (int r = 0; r < classification.rowCount(); ++r) {
            const cyklar::PlayerRow &row = classification.row(r);
            if (row.lp != r + 1 || row.total == 0 || row.points.size() != 2 || !row.points[0].isEmpty())
                std::abort();
            if (column == cyklar::Classification::Suma && r > 0 &&
                classification.row(r - 1).total < row.total)
                std::abort();
        }
    }
    return 0;
}
