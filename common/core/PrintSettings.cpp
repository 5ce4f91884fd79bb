#include "PrintSettings.h"

#include "IniFile.h"
#include "SharedSettings.h"
#include "TextConstants.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace wirs {

namespace {
const QString Separator = u"&&"_s;
// A header part is kept to this many characters, as the header boxes held them.
constexpr qsizetype MaxPartLength = 255;

// A colour is three bytes; anything else in the file (a negative number, a system colour of
// another program) would print invisible or undefined, so it falls back to black.
int validColour(int colour)
{
    return colour >= 0 && colour <= 0xFFFFFF ? colour : 0;
}
} // namespace

PrintFont printFont(const PrintSettings &settings)
{
    return {settings.fontName, settings.fontSize, settings.fontStyle & 0x0F, settings.characterSet,
            settings.fontColour};
}

PrintSettings loadPrintSettings(const SharedSettings &settings)
{
    PrintSettings print;
    print.header = settings.read(Setting::PrintHeader);
    print.fontName = settings.read(Setting::PrintFontName);
    print.lineSpacing = settings.readNumber(Setting::PrintLineSpacing);
    // Values the dialog could never have stored are held to its ranges: a huge margin or font
    // would otherwise print hundreds of empty pages.
    print.fontSize = std::clamp(settings.readNumber(Setting::PrintFontSize), MinFontSize, MaxFontSize);
    print.fontStyle = settings.readNumber(Setting::PrintFontStyle) & 0x0F;
    print.characterSet = settings.readNumber(Setting::PrintCharacterSet) & 0xFF;
    print.fontColour = validColour(settings.readNumber(Setting::PrintFontColour));
    print.leftMargin = std::clamp(settings.readNumber(Setting::PrintLeftMargin), MinMargin, MaxMargin);
    print.topMargin = std::clamp(settings.readNumber(Setting::PrintTopMargin), MinMargin, MaxMargin);
    print.orientation = settings.readNumber(Setting::PrintOrientation) & 0xFF;
    return print;
}

bool savePrintSettings(const SharedSettings &settings, const PrintSettings &print, QString *errorString)
{
    const auto fail = [&](const QString &message) {
        if (errorString)
            *errorString = message;
        return false;
    };
    // All keys in one write: a printer section half written would print with a mixture.
    IniFile ini;
    if (!ini.load(settings.path()))
        return fail(ini.errorString());
    const std::pair<Setting, QString> values[] = {
        {Setting::PrintHeader, print.header},
        {Setting::PrintFontName, print.fontName},
        {Setting::PrintLineSpacing, QString::number(print.lineSpacing)},
        {Setting::PrintFontSize, QString::number(print.fontSize)},
        {Setting::PrintFontStyle, QString::number(print.fontStyle & 0x0F)},
        {Setting::PrintCharacterSet, QString::number(print.characterSet & 0xFF)},
        {Setting::PrintFontColour, QString::number(print.fontColour)},
        {Setting::PrintLeftMargin, QString::number(print.leftMargin)},
        {Setting::PrintTopMargin, QString::number(print.topMargin)},
        {Setting::PrintOrientation, QString::number(print.orientation)},
    };
    for (const auto &[setting, value] : values) {
        const SettingKey &key = settingKey(setting);
        if (!ini.setValue(key.sectionText(), key.nameText(), value))
            return fail(ini.errorString());
    }
    QDir().mkpath(QFileInfo(settings.path()).absolutePath());
    if (!ini.save(settings.path()))
        return fail(ini.errorString());
    return true;
}

HeaderParts splitHeader(const QString &header)
{
    HeaderParts parts;
    const qsizetype first = header.indexOf(Separator);
    if (first < 0) {
        parts.left = header;
        return parts;
    }
    parts.left = header.left(first);
    const QString rest = header.mid(first + Separator.size()).left(MaxPartLength);
    const qsizetype second = rest.indexOf(Separator);
    if (second < 0) {
        parts.right = rest;
        return parts;
    }
    parts.centre = rest.left(second);
    parts.right = rest.mid(second + Separator.size()).left(MaxPartLength);
    return parts;
}

QString joinHeader(const HeaderParts &parts)
{
    return parts.left + Separator + parts.centre + Separator + parts.right;
}

QString expandHeaderPart(const QString &part, int page, const QString &dateText)
{
    if (part.compare(u"NRSTR"_s, Qt::CaseInsensitive) == 0)
        return u"Strona "_s + QString::number(page);
    if (part.compare(u"DATA"_s, Qt::CaseInsensitive) == 0)
        return dateText;
    return part;
}

QString shortDateText(const QDate &date, const QString &shortDateFormat, QChar dateSeparator)
{
    // Letters in the format are case-blind and "/" stands for the separator, so the format is
    // turned into Qt's, with every other character quoted as a literal.
    QString qtFormat;
    for (const QChar c : shortDateFormat) {
        switch (c.toLower().unicode()) {
        case u'y':
            qtFormat += u'y';
            break;
        case u'm':
            qtFormat += u'M';
            break;
        case u'd':
            qtFormat += u'd';
            break;
        default: {
            const QChar literal = c == u'/' ? dateSeparator : c;
            qtFormat += literal == u'\'' ? u"''"_s : u"'"_s + literal + u"'"_s;
            break;
        }
        }
    }
    return QLocale::c().toString(date, qtFormat);
}

int roundHalfEven(double value)
{
    const double lower = std::floor(value);
    const double fraction = value - lower;
    double result = lower;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0))
        result = lower + 1.0;
    return static_cast<int>(result);
}

int marginInDots(int millimetres, int dotsPerInch)
{
    return roundHalfEven(millimetres / 25.4 * dotsPerInch);
}

int lineHeight(int sampleTextHeight, int spacing)
{
    const int normal = roundHalfEven(sampleTextHeight * 1.1);
    switch (spacing) {
    case PrintSettings::Dense:
        return roundHalfEven(normal * 0.86);
    case PrintSettings::Sparse:
        return normal + normal / 2;
    default:
        return normal;
    }
}

} // namespace wirs
