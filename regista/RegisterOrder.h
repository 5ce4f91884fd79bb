#pragma once

#include "RegisterSchema.h"

#include <QString>
#include <optional>

namespace regista {

// Which index orders the register when a column is chosen as the sort column: the index over
// the column's field (the primary one, empty name, for ID); nothing for the club, which has
// no index.
std::optional<QString> indexForField(wirs::Field field);

// The field an index orders by; the primary index (empty name) orders by ID.
std::optional<wirs::Field> fieldOfIndex(const QString &indexName);

} // namespace regista
