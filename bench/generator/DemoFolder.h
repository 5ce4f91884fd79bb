#pragma once

#include "RegisterTable.h"

#include <QList>
#include <QString>

namespace wirs::generator {

// The players of the demo registers; the same every time.
struct DemoRegisters {
    QList<PlayerRecord> federation;
    QList<PlayerRecord> local;
    bool operator==(const DemoRegisters &) const = default;
};
DemoRegisters demoRegisters();

// Paths inside the demo folder.
namespace demo {
inline constexpr char16_t SettingsFile[] = u"WINWIRS.INI";
inline constexpr char16_t FederationFile[] = u"registers/zoza.txt";
inline constexpr char16_t LocalFile[] = u"registers/lokalna.txt";
} // namespace demo

// Writes the settings file, the two register interchange files, a pairs and a teams
// tournament with their start lists, and a series of three tournaments. False with a reason
// when a file cannot be written; throws EncodingError on a text Windows-1250 cannot hold.
bool writeDemoFolder(const QString &folder, const DemoRegisters &registers, QString *error);

} // namespace wirs::generator
