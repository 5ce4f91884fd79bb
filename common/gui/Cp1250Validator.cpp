#include "Cp1250Validator.h"

#include "Cp1250.h"

namespace wirs {

// Accepts the text only when every character maps to Windows-1250, and never answers Intermediate.
QValidator::State Cp1250Validator::validate(QString &input, int &) const
{
    return cp1250::unmappableCharacters(input).isEmpty() ? Acceptable : Invalid;
}

} // namespace wirs
