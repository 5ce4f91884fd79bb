#pragma once

#include <QChar>
#include <QStringView>
#include <cstdio>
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
