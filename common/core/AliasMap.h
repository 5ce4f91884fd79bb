#pragma once

#include <QString>
#include <optional>

// Named register locations of this process: "BazaZOZA" and "BazaLok" name the directories
// of the federation and local registers while a program runs.
namespace wirs::aliases {

inline constexpr char16_t Federation[] = u"BazaZOZA";
inline constexpr char16_t Local[] = u"BazaLok";

// False when an alias of that name (compared without regard to case) exists already; the
// existing one then stays in force.
bool registerAlias(const QString &name, const QString &directory);
// False when there was no such alias.
bool deleteAlias(const QString &name);
std::optional<QString> directory(const QString &name);
void clear();

} // namespace wirs::aliases
