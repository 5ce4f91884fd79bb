#pragma once

#include <QString>
#include <span>

namespace wirs {

// Every key of the settings file that the programs read or write. The file belongs to the
// scoring program as well, so its sections, keys and defaults are its own and are spelled once,
// in the table behind settingKey().
enum class Setting {
    Districts,           // [Listy] Okregi
    CountriesForStartel, // [Listy] Kraje, as Startel reads it
    CountriesForRegista, // [Listy] Kraje, as Regista reads it (an empty first entry)
    Coefficients,        // [Listy] Tytuly
    ForeignCoefficient,  // [Listy] ObcyTytul
    InfoForStartel,      // [Listy] Info, as Startel reads it
    InfoForRegista,      // [Listy] Info, as Regista reads it
    FederationRegister,  // [Kartoteki] BazaZOZA
    LocalRegister,       // [Kartoteki] BazaLokalna
    DownloadTimeLimit,   // [Kartoteki] LimitPobierania, seconds; 0 or less: none
    DownloadAddress,     // [ZavavURL] AdresBazy
    PrintClub,           // [Startel] DrukKlubu
    DirectorFirstName,   // [Sedzia] Imie
    DirectorSurname,     // [Sedzia] Nazwisko
    DirectorId,          // [Sedzia] ID
    DirectorWeb,         // [Sedzia] WWW
    PrintHeader,         // [DRUKARKA] Banner
    PrintFontName,       // [DRUKARKA] Czcionka
    PrintLineSpacing,    // [DRUKARKA] Odstęp
    PrintFontSize,       // [DRUKARKA] Rozmiar
    PrintFontStyle,      // [DRUKARKA] Styl
    PrintCharacterSet,   // [DRUKARKA] Kod
    PrintFontColour,     // [DRUKARKA] Kolor
    PrintLeftMargin,     // [DRUKARKA] Lewy margines
    PrintTopMargin,      // [DRUKARKA] Gorny margines
    PrintOrientation,    // [DRUKARKA] Orientacja
};

enum class SettingType { Text, Number };

struct SettingKey {
    Setting setting;
    const char16_t *section;
    const char16_t *name;
    SettingType type;
    const char16_t *defaultText; // a text key's value when it is absent
    int defaultNumber;           // a number key's value when it is absent or no whole number

    QString sectionText() const { return QString::fromUtf16(section); }
    QString nameText() const { return QString::fromUtf16(name); }
    QString defaultValue() const
    {
        return type == SettingType::Text ? QString::fromUtf16(defaultText) : QString::number(defaultNumber);
    }
};

// The whole table, in the order of Setting.
std::span<const SettingKey> settingKeys();
const SettingKey &settingKey(Setting setting);

} // namespace wirs
