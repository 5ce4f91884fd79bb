/*
 * Holds the settings file's keys as one table indexed by Setting: each row names the section and
 * key, the value's type, and the default used when the key is absent. Compile-time checks require
 * each row to sit at its enumerator's position and the table to end at the last enumerator, so
 * settingKey() can index the array directly and settingKeys() can hand out the whole table as a
 * span.
 */
#include "SettingsKeys.h"

#include <QtGlobal>

namespace wirs {

namespace {

using enum SettingType;

// The same section and key may appear on two rows with different defaults, one for each program
// that reads it; number keys leave the text default empty and use the last column.
constexpr SettingKey Keys[] = {
    {Setting::Districts, u"Listy", u"Okregi", Text, u"DS,KP,LB,LD,LU,MA,MP,OP,PD,PK,PM,SL,SW,WM,WP,ZG,ZP", 0},
    {Setting::CountriesForStartel, u"Listy", u"Kraje", Text, u"NZ,BYR,GBR,GER,HOL,LAT,LIT,RUS,SWE,UKR,USA",
     0},
    {Setting::CountriesForRegista, u"Listy", u"Kraje", Text, u",BYR,GBR,GER,HOL,LAT,LIT,RUS,SWE,UKR,USA", 0},
    {Setting::Coefficients, u"Listy", u"Tytuly", Text, u"0,0.5,1,1.5,2.5,4,7,12,18", 0},
    {Setting::ForeignCoefficient, u"Listy", u"ObcyTytul", Text, u"5", 0},
    {Setting::InfoForStartel, u"Listy", u"Info", Text, u",K,M,KM,J,KJ,S,KS,N,KN", 0},
    {Setting::InfoForRegista, u"Listy", u"Info", Text, u",K,M,MK,J,JK,S,SK,N,NK", 0},
    {Setting::FederationRegister, u"Kartoteki", u"BazaZOZA", Text,
     u"C:\\Program Files\\Common Files\\BazyZOZA\\BAZAI", 0},
    {Setting::LocalRegister, u"Kartoteki", u"BazaLokalna", Text,
     u"C:\\Program Files\\Common Files\\BazyZOZA\\LOKALNA", 0},
    {Setting::DownloadTimeLimit, u"Kartoteki", u"LimitPobierania", Number, u"", 0},
    {Setting::DownloadAddress, u"ZavavURL", u"AdresBazy", Text,
     u"https://www.pzbs.pl/zavav/download/baza.csv", 0},
    {Setting::PrintClub, u"Startel", u"DrukKlubu", Number, u"", 0},
    {Setting::DirectorFirstName, u"Sedzia", u"Imie", Text, u"", 0},
    {Setting::DirectorSurname, u"Sedzia", u"Nazwisko", Text, u"", 0},
    {Setting::DirectorId, u"Sedzia", u"ID", Text, u"", 0},
    {Setting::DirectorWeb, u"Sedzia", u"WWW", Text, u"http://www.pzbs.pl", 0},
    {Setting::PrintHeader, u"DRUKARKA", u"Banner", Text, u"", 0},
    {Setting::PrintFontName, u"DRUKARKA", u"Czcionka", Text, u"Arial", 0},
    {Setting::PrintLineSpacing, u"DRUKARKA", u"Odstęp", Number, u"", 1},
    {Setting::PrintFontSize, u"DRUKARKA", u"Rozmiar", Number, u"", 10},
    {Setting::PrintFontStyle, u"DRUKARKA", u"Styl", Number, u"", 0},
    {Setting::PrintCharacterSet, u"DRUKARKA", u"Kod", Number, u"", 238},
    {Setting::PrintFontColour, u"DRUKARKA", u"Kolor", Number, u"", 0},
    {Setting::PrintLeftMargin, u"DRUKARKA", u"Lewy margines", Number, u"", 0},
    {Setting::PrintTopMargin, u"DRUKARKA", u"Gorny margines", Number, u"", 0},
    {Setting::PrintOrientation, u"DRUKARKA", u"Orientacja", Number, u"", 0},
};

// The table is indexed by Setting; a row out of place would hand out another key's default.
constexpr bool inOrder()
{
    // Each row's enumerator must equal its index, so a swapped or missing row fails the build.
    for (std::size_t i = 0; i < std::size(Keys); ++i)
        if (static_cast<std::size_t>(Keys[i].setting) != i)
            return false;
    return true;
}
static_assert(inOrder());
// Together with inOrder() this ties the table to the enumeration exactly: a Setting added without
// its row also fails the build.
static_assert(std::size(Keys) == static_cast<std::size_t>(Setting::PrintOrientation) + 1);

} // namespace

std::span<const SettingKey> settingKeys()
{
    // A span over the static array, valid for the whole run of the program.
    return Keys;
}

const SettingKey &settingKey(Setting setting)
{
    // Direct indexing holds because the static checks tie each enumerator to its row.
    return Keys[static_cast<std::size_t>(setting)];
}

} // namespace wirs
