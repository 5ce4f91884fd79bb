#pragma once

#include "Clock.h"
#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>

namespace wirs {

class SharedSettings;

// Dates of the start-list files, fixed by the format whatever the user's regional settings.
inline constexpr char16_t HeaderDateFormat[] = u"yyyy-MM-dd";

// The header of a tournament: what the header dialog shows and every start-list file carries.
struct TournamentHeader {
    QString id;
    QString name;
    QString subtitle;
    QDate date = today();
    QString place;
    QString district; // one of headerDistricts(), or empty for none
    QChar eventType;  // 'M', 'O', 'R' or 'K'; null for none
    QString directorFirstName;
    QString directorSurname;
    QString directorId;
    QString web = QStringLiteral("http://");

    // Empties the eight text fields; date, district and event type stay.
    void clear();

    bool operator==(const TournamentHeader &) const = default;
};

// The seventeen districts a tournament header may name, in the order the dialog lists them.
const QStringList &headerDistricts();

// The four event-type letters, in the order the dialog lists them.
inline constexpr char16_t EventTypeLetters[] = u"MORK";

// A district value of a start-list file: a header district, or empty for anything else ("?").
QString districtFromValue(const QString &value);
// An event-type value of a start-list file: "M", "O" or "R" by its first letter in any case;
// everything else, "?" and the empty value included, is a club event.
QChar eventTypeFromValue(const QString &value);

// The tournament director and the web address are remembered in section "Sedzia" of the shared
// settings file between tournaments. Fills the director when the header has no director's
// identifier, and the web address when it has none.
void fillDirectorFromSettings(TournamentHeader &header, const SharedSettings &settings);
// Writes the four fields back as they stand. False at the first key that cannot be written.
bool storeDirectorInSettings(const TournamentHeader &header, SharedSettings &settings);

} // namespace wirs
