#pragma once

#include "SettingsKeys.h"

#include <QString>
#include <QStringList>

namespace wirs {

// The settings file WINWIRS.INI that the suite shares with the scoring program.
// The environment variable WINWIRS_INI names it when set; on Windows it is in the Windows
// directory; elsewhere it is the one of the Wine prefix (WINEPREFIX or ~/.wine) when such a
// prefix exists, so that a scoring program running under Wine and the suite share one file;
// failing that it lives in the user's configuration directory.
QString settingsFilePath();

// The Wine prefix the scoring program would run in: WINEPREFIX when it is set and names an
// existing directory, else ~/.wine when that exists; empty when there is none. Always empty
// on Windows.
QString winePrefixPath();

// Maps a register directory written as a Windows path ("C:\Program Files\...") to a local
// path. On Windows it is returned unchanged. Elsewhere a drive path goes through the Wine
// prefix's drive (dosdevices link or drive_c), each component matched without regard to case
// against what exists; with no Wine prefix the drive becomes a folder of the user's data
// directory. Paths that are not Windows drive paths are returned unchanged.
QString localPathFromWindows(const QString &path);

// Reads and writes keys of the settings file. The file is read afresh for every call (it
// belongs to another program that may change it); nothing is cached.
class SharedSettings {
public:
    explicit SharedSettings(QString path = settingsFilePath());

    QString path() const { return m_path; }

    // A key of the table, with the table's default; a number key that is not a whole number
    // gives its default too.
    QString read(Setting setting) const;
    int readNumber(Setting setting) const;
    bool write(Setting setting, const QString &value);
    bool write(Setting setting, int value);

    // Absent key: the default. Present with an empty value: the empty text.
    QString readText(const QString &section, const QString &key, const QString &defaultValue) const;
    // Text that is not an integer gives the default.
    int readInt(const QString &section, const QString &key, int defaultValue) const;

    // Change one key, keeping every other byte of the file. False with errorString() on failure;
    // then the file is as before.
    bool writeText(const QString &section, const QString &key, const QString &value);
    bool writeInt(const QString &section, const QString &key, int value);

    QString errorString() const { return m_error; }

private:
    QString m_path;
    QString m_error;
};

// The code lists a program builds from the settings file when its main window is created.
struct CodeLists {
    QStringList districts;    // "Okregi" entries, then (when taken) "Kraje" entries
    int districtCount = 0;    // how many came from "Okregi"
    QStringList coefficients; // "Tytuly" entries, then (when taken) "ObcyTytul"
    int coefficientCount = 0; // how many came from "Tytuly"
    QStringList info;         // "Info" entries
};

CodeLists readStartelLists(const SharedSettings &settings);

// Regista runs in local mode when it has a command-line argument; its mode text is that
// argument upper-cased, or "ZOZA" without one.
struct RegistaMode {
    bool local = false;
    QString text = QStringLiteral("ZOZA");
};
RegistaMode registaModeFromArguments(const QStringList &argumentsAfterProgram);
CodeLists readRegistaLists(const SharedSettings &settings, const RegistaMode &mode);

// The two register directories as stored (Windows form allowed); see localPathFromWindows.
struct RegisterDirectories {
    QString federation; // "BazaZOZA"
    QString local;      // "BazaLokalna"
};
RegisterDirectories readRegisterDirectories(const SharedSettings &settings);

} // namespace wirs
