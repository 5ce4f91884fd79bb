/*
 * Gathers where Regista works from its arguments and the shared settings: the mode picks which
 * register's directory and alias are taken. enterRegisterDirectory then makes that directory the
 * process's working directory, creating it when it cannot be entered.
 */
#include "RegistaSetup.h"

#include "AliasMap.h"
#include "TextConstants.h"

#include <QDir>

namespace regista {

RegistaSetup readRegistaSetup(const QStringList &argumentsAfterProgram)
{
    RegistaSetup setup;
    setup.mode = wirs::registaModeFromArguments(argumentsAfterProgram);
    const wirs::SharedSettings settings;
    setup.lists = wirs::readRegistaLists(settings, setup.mode);
    const wirs::RegisterDirectories directories = wirs::readRegisterDirectories(settings);
    setup.directory = setup.mode.local ? directories.local : directories.federation;
    setup.alias = setup.mode.local ? wirs::text(wirs::aliases::Local) : wirs::text(wirs::aliases::Federation);
    setup.downloadAddress = settings.read(wirs::Setting::DownloadAddress);
    const int limit = settings.readNumber(wirs::Setting::DownloadTimeLimit);
    if (limit > 0)
        setup.downloadTimeout = std::chrono::seconds(limit);
    return setup;
}

bool enterRegisterDirectory(const QString &directory)
{
    const QString local = wirs::localPathFromWindows(directory);
    if (QDir::setCurrent(local))
        return true;
    // QDir::mkpath also returns true for a directory that already exists, so a directory that
    // exists but cannot be entered still fails, at the second setCurrent.
    return QDir().mkpath(local) && QDir::setCurrent(local);
}

} // namespace regista
