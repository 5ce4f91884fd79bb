#pragma once

#include <QValidator>

namespace wirs {

// For edit boxes whose text goes to a Windows-1250 register or file: a character the code page
// cannot hold is refused as it is typed or pasted, not turned into "?" on the way to disk.
class Cp1250Validator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &position) const override;
};

} // namespace wirs
