#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace startel {

// Reads the values of the scoring program's text files (tournament files and start lists):
// values are separated by blanks, "*" starts a comment that runs to the end of its line, and
// a value in double quotes may span blanks and lines. Works on the raw Windows-1250 bytes.
class ValueReader {
public:
    explicit ValueReader(QByteArrayView data) : m_data(data) {}

    // The next value, without its quotes; nullopt when the file ends first (also inside an
    // unclosed quote).
    std::optional<QByteArray> next();
    // The next value as an integer: "++" is the largest int, text that is no decimal integer 0.
    std::optional<int> nextInt();

    static bool isBlank(char c);

private:
    void skipBlanksAndComments();
    std::optional<QByteArray> nextWord();

    QByteArrayView m_data;
    qsizetype m_pos = 0;
};

} // namespace startel
