#pragma once

#include "RegisterSchema.h"

#include <QString>
#include <array>

namespace regista {

// The search of the register window: one search text per field; a record passes when every
// text that is not empty matches its field. The first name must begin with its text, every
// other field must contain its text. Only the letters a to z are compared without regard to
// case; Polish letters must match exactly, as the federation's old program compared them.
class RegisterFilter {
public:
    void setText(wirs::Field field, const QString &text);
    QString text(wirs::Field field) const { return m_texts[static_cast<int>(field)]; }
    bool isEmpty() const;

    bool accepts(const wirs::PlayerRecord &record) const;

    // The case rule of the search: a to z to capitals, every other character as it is.
    static QString upperAsciiLetters(const QString &text);

private:
    std::array<QString, wirs::FieldCount> m_texts; // already upper-cased
};

} // namespace regista
