#pragma once

// How Qt values print in test messages: one header for every suite, so that a failing
// comparison of texts shows the texts, not their bytes' addresses.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdio>
#include <ostream>
#include <string>

namespace wirs::test {

// Control characters escaped, so that a parameter prints on one line of the test list.
inline std::string escaped(QStringView text)
{
    std::string out;
    for (const QChar c : text) {
        if (c.unicode() < 32) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", unsigned(c.unicode()));
            out += buffer;
        } else {
            out += QStringView(&c, 1).toUtf8().toStdString();
        }
    }
    return out;
}

} // namespace wirs::test

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << wirs::test::escaped(text) << '"';
}
// Bytes as text, with every byte outside printable ASCII as \xNN: readable for INI lines and
// exact for Windows-1250 and DOS letters.
inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"';
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 32 && b < 127 && b != '\\') {
            *os << c;
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", unsigned(b));
            *os << buffer;
        }
    }
    *os << '"';
}
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '[';
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", " : "") << '"' << wirs::test::escaped(list[i]) << '"';
    *os << ']';
}
QT_END_NAMESPACE
