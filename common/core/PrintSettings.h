#pragma once

#include "PrintCanvas.h"

#include <QDate>
#include <QString>

namespace wirs {

class SharedSettings;

// How the start list (and any other grid) goes to paper: the ten values kept in section
// "DRUKARKA" of the shared settings file.
struct PrintSettings {
    enum Spacing { Dense = 0, Normal = 1, Sparse = 2 };
    enum StyleBit { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
    enum Orientation { Portrait = 0, Landscape = 1 };

    int leftMargin = 0;  // millimetres from the printable area's left edge
    int topMargin = 0;   // millimetres from its top edge
    int lineSpacing = 1; // Spacing; any other value prints as Normal
    QString fontName = QStringLiteral("Arial");
    int fontSize = 10;      // points
    int characterSet = 238; // Windows character-set number, 0..255 (238: East European)
    int fontStyle = 0;      // StyleBit flags, the four low bits only
    int fontColour = 0;     // 0x00BBGGRR, 0 is black
    int orientation = 0;    // Orientation
    QString header;         // left, centre and right parts joined by "&&"

    bool operator==(const PrintSettings &) const = default;
};

// The ranges the settings dialog allows; values read from the file are held to them.
inline constexpr int MinMargin = 0;
inline constexpr int MaxMargin = 50;   // millimetres
inline constexpr int MinFontSize = 6;  // points
inline constexpr int MaxFontSize = 72; // points

// The font the settings describe, for a print canvas.
PrintFont printFont(const PrintSettings &settings);

// Reads section "DRUKARKA"; absent keys (or a missing file) give the defaults above. Margins and
// the font size are held to the dialog's ranges, a colour that is not one gives black.
PrintSettings loadPrintSettings(const SharedSettings &settings);
// Writes all ten keys in one change of the file. False with errorString set on failure; then the
// file is as before.
bool savePrintSettings(const SharedSettings &settings, const PrintSettings &print,
                       QString *errorString = nullptr);

// The running header's three parts.
struct HeaderParts {
    QString left;
    QString centre;
    QString right;
    bool operator==(const HeaderParts &) const = default;
};

// One "&&" gives a left and a right part; none gives only a left part.
HeaderParts splitHeader(const QString &header);
// Always two separators, also around empty parts.
QString joinHeader(const HeaderParts &parts);
// "NRSTR" (any case, the whole part) becomes "Strona <page>", "DATA" the date text; anything else
// stays as typed.
QString expandHeaderPart(const QString &part, int page, const QString &dateText);

// A date in a short date format of the programs' kind: "y", "m" and "d" in either case for year,
// month and day, "/" for the date separator ("yyyy/mm/dd" with "-" gives 2024-03-09).
QString shortDateText(const QDate &date, const QString &shortDateFormat, QChar dateSeparator);

// The page set-up arithmetic, in printer dots. Every rounding goes to the nearest whole number
// with halves to the even neighbour, the printers' own rule.
int roundHalfEven(double value);
// A margin in millimetres at the given resolution: 20 mm at 600 dpi is 472 dots.
int marginInDots(int millimetres, int dotsPerInch);
// The line height from the height of the sample text and the spacing choice.
int lineHeight(int sampleTextHeight, int spacing);

// The text whose height sets the line height (tallest capitals and deepest descenders), and
// the text whose width is the gap between columns.
inline constexpr char16_t LineHeightSample[] = u"ŻŹŚŃgj";
inline constexpr char16_t ColumnGapSample[] = u"W";

} // namespace wirs
