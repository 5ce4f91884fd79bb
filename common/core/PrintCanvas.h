#pragma once

#include <QRect>
#include <QString>

namespace wirs {

// The font a canvas draws with, in the terms of the print settings.
struct PrintFont {
    QString family;
    int pointSize = 10;
    int style = 0;        // PrintSettings::StyleBit flags
    int characterSet = 0; // kept for printers that choose glyphs by it
    int colour = 0;       // 0x00BBGGRR
    bool operator==(const PrintFont &) const = default;
};

// What the grid printer needs of a page to draw on: a real printer in the program, a recorder in
// the tests. Coordinates are printer dots; a text's point is its top left corner.
class PrintCanvas {
public:
    virtual ~PrintCanvas() = default;

    virtual void setFont(const PrintFont &font) = 0;
    virtual PrintFont font() const = 0;
    virtual int textWidth(const QString &text) const = 0;
    virtual int textHeight(const QString &text) const = 0;
    virtual void drawText(int x, int y, const QString &text) = 0;
    virtual void newPage() = 0;
    // 1 for the first page.
    virtual int pageNumber() const = 0;
    // The part of the page the printer can reach, in the canvas's coordinates.
    virtual QRect printableArea() const = 0;
    virtual int dotsPerInchX() const = 0;
    virtual int dotsPerInchY() const = 0;
};

} // namespace wirs
