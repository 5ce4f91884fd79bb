#pragma once

#include "SharedSettings.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace regista {

// Where Regista works, as its arguments and the settings file say: the register it was started
// on, that register's directory and alias, the lists of its drop-down fields and the address
// the federation register is downloaded from, with the longest the download may take.
struct RegistaSetup {
    wirs::RegistaMode mode;
    wirs::CodeLists lists;
    QString directory; // as stored in the settings file
    QString alias;
    QString downloadAddress;
    // "LimitPobierania" in seconds; none when absent, not a number or not positive, and then the
    // download keeps its own limit (the download, not the settings, owns that default).
    std::optional<std::chrono::seconds> downloadTimeout;
};

RegistaSetup readRegistaSetup(const QStringList &argumentsAfterProgram);

// Makes the register directory the working directory, creating it when missing. False when it
// can be neither entered nor created.
bool enterRegisterDirectory(const QString &directory);

} // namespace regista
