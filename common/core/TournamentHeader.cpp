/*
 * Implements the helpers declared beside the tournament header: emptying its text fields, the
 * fixed district list, reading the district and event-type values of start-list files, and moving
 * the director's fields between a header and the shared settings. Filling reads the settings only
 * where the header is blank, while storing writes all four keys in a fixed order.
 */
#include "TournamentHeader.h"

#include "NameCase.h"
#include "SharedSettings.h"
#include "TextConstants.h"

using namespace Qt::StringLiterals;

namespace wirs {

void TournamentHeader::clear()
{
    id.clear();
    name.clear();
    subtitle.clear();
    place.clear();
    directorFirstName.clear();
    directorSurname.clear();
    directorId.clear();
    web.clear();
}

const QStringList &headerDistricts()
{
    // A function-local static, built once on the first call and returned by reference, so callers
    // may keep the reference.
    static const QStringList districts = {u"DS"_s, u"KP"_s, u"LB"_s, u"LD"_s, u"LU"_s, u"MA"_s,
                                          u"MP"_s, u"OP"_s, u"PD"_s, u"PK"_s, u"PM"_s, u"SL"_s,
                                          u"SW"_s, u"WM"_s, u"WP"_s, u"ZG"_s, u"ZP"_s};
    return districts;
}

QString districtFromValue(const QString &value)
{
    // An exact, case-sensitive match: "ds" or " DS" gives the empty value.
    return headerDistricts().contains(value) ? value : QString();
}

QChar eventTypeFromValue(const QString &value)
{
    if (value.isEmpty())
        return u'K';
    // Only the first character counts, so "rx" gives 'R' once it is upper-cased.
    const QChar letter = upperChar(value.front());
    if (letter == u'M' || letter == u'O' || letter == u'R')
        return letter;
    return u'K';
}

void fillDirectorFromSettings(TournamentHeader &header, const SharedSettings &settings)
{
    // An identifier of blanks counts as missing. All three director fields are then overwritten
    // together, even a name already typed.
    if (trimText(header.directorId).isEmpty()) {
        header.directorFirstName = settings.read(Setting::DirectorFirstName);
        header.directorSurname = settings.read(Setting::DirectorSurname);
        header.directorId = settings.read(Setting::DirectorId);
    }
    if (trimText(header.web).isEmpty())
        header.web = settings.read(Setting::DirectorWeb);
}

bool storeDirectorInSettings(const TournamentHeader &header, SharedSettings &settings)
{
    // The && stops at the first failed write, so later keys are not tried and earlier ones stay
    // written.
    return settings.write(Setting::DirectorFirstName, header.directorFirstName) &&
           settings.write(Setting::DirectorSurname, header.directorSurname) &&
           settings.write(Setting::DirectorId, header.directorId) &&
           settings.write(Setting::DirectorWeb, header.web);
}

} // namespace wirs
