#include "AliasMap.h"

#include "NameCase.h"

#include <QHash>

namespace wirs::aliases {

namespace {

// The Paradox engine kept aliases in a configuration shared by every program on the machine;
// nothing in the suite relies on that beyond one process, so a map of this process serves.
// The programs are single-threaded, hence no lock.
QHash<QString, QString> &map()
{
    static QHash<QString, QString> aliases;
    return aliases;
}

QString keyOf(const QString &name)
{
    return upperText(name);
}

} // namespace

bool registerAlias(const QString &name, const QString &directory)
{
    const QString key = keyOf(name);
    if (map().contains(key))
        return false;
    map().insert(key, directory);
    return true;
}

bool deleteAlias(const QString &name)
{
    return map().remove(keyOf(name)) > 0;
}

std::optional<QString> directory(const QString &name)
{
    const auto it = map().constFind(keyOf(name));
    if (it == map().constEnd())
        return std::nullopt;
    return it.value();
}

void clear()
{
    map().clear();
}

} // namespace wirs::aliases
