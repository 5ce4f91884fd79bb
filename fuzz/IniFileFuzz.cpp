// Reads arbitrary bytes as an INI file, looks up every key it lists and writes keys of its own
// sections and new ones. Must never crash or loop, and checks what the editor promises: the file
// comes back byte for byte, a write reads back (also after the file is read again, in the same
// encoding) and changes no other key, and a refused write changes nothing.
#include "IniFile.h"
#include "NameCase.h"

#include <QHash>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

using Values = QHash<std::pair<QString, QString>, std::optional<QString>>;

// A few sections and keys of the file, as a reader lists them, and the values they read as.
// Bounded, so that a file of many keys does not make each run quadratic.
Values snapshot(const wirs::IniFile &ini)
{
    Values values;
    for (const QString &section : ini.sections().mid(0, 6)) {
        const QStringList keys = ini.keys(section);
        for (const QString &key : keys.mid(0, 6)) {
            const std::optional<QString> value = ini.value(section, key);
            // Every listed key is there to be read.
            if (!value)
                std::abort();
            values.insert({wirs::upperText(section), wirs::upperText(key)}, value);
        }
    }
    return values;
}

// Writes `stored`; when `expected` is given the key must read back as exactly that, otherwise
// (a value written as given, whose blanks and quotes reading takes off) as whatever a fresh read
// of the file gives.
void write(wirs::IniFile &ini, const QString &section, const QString &key, const QString &stored,
           const std::optional<QString> &expected)
{
    const QByteArray before = ini.contents();
    const Values others = snapshot(ini);
    if (!ini.setValue(section, key, stored)) {
        if (ini.contents() != before || ini.errorString().isEmpty())
            std::abort();
        return;
    }
    const std::optional<QString> read = ini.value(section, key);
    if (!read || (expected && read != expected))
        std::abort();
    wirs::IniFile again;
    again.setContents(ini.contents());
    if (again.encoding() != ini.encoding() || again.contents() != ini.contents() ||
        again.value(section, key) != read)
        std::abort();
    const std::pair<QString, QString> written{wirs::upperText(section), wirs::upperText(key)};
    for (auto it = others.cbegin(); it != others.cend(); ++it) {
        if (it.key() != written && again.value(it.key().first, it.key().second) != it.value())
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    wirs::IniFile ini;
    ini.setContents(bytes);
    if (ini.contents() != bytes)
        std::abort();
    snapshot(ini);

    // Values of every kind: plain, Polish, beyond Windows-1250, ones that reading would change
    // unless they are quoted, and a piece of the input itself (as UTF-8 and as raw 16-bit units,
    // which may hold half a surrogate pair).
    const QString fromInput = QString::fromUtf8(bytes.first(std::min<qsizetype>(bytes.size(), 24)));
    QString rawUnits(std::min<qsizetype>(bytes.size() / 2, 12), Qt::Uninitialized);
    std::memcpy(rawUnits.data(), bytes.constData(), size_t(rawUnits.size()) * 2);
    const QString values[] = {u"1"_s,   u"Ślązak"_s, u"Øre €"_s, u" x "_s,
                              u"'q'"_s, u"\"\""_s,   fromInput,  rawUnits};

    QStringList sections = ini.sections().mid(0, 3);
    sections.append(u"Nowa"_s);
    int n = 0;
    for (const QString &section : sections) {
        QStringList keys = ini.keys(section).mid(0, 3);
        keys.append(u"Klucz"_s);
        for (const QString &key : keys) {
            const QString &value = values[n++ % std::size(values)];
            write(ini, section, key, wirs::IniFile::quotedIfNeeded(value), value);
            write(ini, section, key, value, std::nullopt);
        }
    }
    return 0;
}
