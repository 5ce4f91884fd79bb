#pragma once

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

// Sections, keys and defaults used by the programs.
namespace ini {
inline constexpr char16_t Listy[] = u"Listy";
inline constexpr char16_t Okregi[] = u"Okregi";
inline constexpr char16_t Kraje[] = u"Kraje";
inline constexpr char16_t Tytuly[] = u"Tytuly";
inline constexpr char16_t ObcyTytul[] = u"ObcyTytul";
inline constexpr char16_t Info[] = u"Info";
inline constexpr char16_t Kartoteki[] = u"Kartoteki";
inline constexpr char16_t BazaZOZA[] = u"BazaZOZA";
inline constexpr char16_t BazaLokalna[] = u"BazaLokalna";
inline constexpr char16_t LimitPobierania[] = u"LimitPobierania";
inline constexpr char16_t ZavavURL[] = u"ZavavURL";
inline constexpr char16_t AdresBazy[] = u"AdresBazy";
inline constexpr char16_t Startel[] = u"Startel";
inline constexpr char16_t DrukKlubu[] = u"DrukKlubu";
inline constexpr char16_t Sedzia[] = u"Sedzia";
inline constexpr char16_t Imie[] = u"Imie";
inline constexpr char16_t Nazwisko[] = u"Nazwisko";
inline constexpr char16_t ID[] = u"ID";
inline constexpr char16_t WWW[] = u"WWW";

inline constexpr char16_t DefaultOkregi[] = u"DS,KP,LB,LD,LU,MA,MP,OP,PD,PK,PM,SL,SW,WM,WP,ZG,ZP";
inline constexpr char16_t DefaultKrajeStartel[] = u"NZ,BYR,GBR,GER,HOL,LAT,LIT,RUS,SWE,UKR,USA";
inline constexpr char16_t DefaultKrajeRegista[] = u",BYR,GBR,GER,HOL,LAT,LIT,RUS,SWE,UKR,USA";
inline constexpr char16_t DefaultTytuly[] = u"0,0.5,1,1.5,2.5,4,7,12,18";
inline constexpr char16_t DefaultObcyTytul[] = u"5";
inline constexpr char16_t DefaultInfoStartel[] = u",K,M,KM,J,KJ,S,KS,N,KN";
inline constexpr char16_t DefaultInfoRegista[] = u",K,M,MK,J,JK,S,SK,N,NK";
inline constexpr char16_t DefaultBazaZOZA[] = u"C:\\Program Files\\Common Files\\BazyZOZA\\BAZAI";
inline constexpr char16_t DefaultBazaLokalna[] = u"C:\\Program Files\\Common Files\\BazyZOZA\\LOKALNA";
inline constexpr char16_t DefaultAdresBazy[] = u"https://www.pzbs.pl/zavav/download/baza.csv";
inline constexpr char16_t DefaultWWW[] = u"http://www.pzbs.pl";
} // namespace ini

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
