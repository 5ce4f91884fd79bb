/*
 * Translates between register fields and the indexes that order by them, using the schema's index
 * definitions. Each lookup yields nothing when no definition matches.
 */
#include "RegisterOrder.h"

namespace regista {

std::optional<QString> indexForField(wirs::Field field)
{
    for (const wirs::IndexDef &index : wirs::indexDefs()) {
        if (index.field == field)
            return QString::fromUtf16(index.name);
    }
    return std::nullopt;
}

std::optional<wirs::Field> fieldOfIndex(const QString &indexName)
{
    if (const wirs::IndexDef *index = wirs::findIndexDef(indexName))
        return index->field;
    return std::nullopt;
}

} // namespace regista
