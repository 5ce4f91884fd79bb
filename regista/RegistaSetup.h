#pragma once

#include "SharedSettings.h"

#include <QString>
#include <QStringList>

namespace regista {

// Where Regista works, as its arguments and the settings file say: the register it was started
// on, that register's directory and alias, the lists of its drop-down fields and the address
// the federation register is downloaded from.
struct RegistaSetup {
    wirs::RegistaMode mode;
    wirs::CodeLists lists;
    QString directory; // as stored in the settings file
    QString alias;
    QString downloadAddress;
};

RegistaSetup readRegistaSetup(const QStringList &argumentsAfterProgram);

// Makes the register directory the working directory, creating it when missing. False when it
// can be neither entered nor created.
bool enterRegisterDirectory(const QString &directory);

} // namespace regista
