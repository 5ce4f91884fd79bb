/*
 * Draws the suite's pictures at run time. drawLogo paints a band with a vertical green gradient,
 * four rounded cards carrying the suit symbols and the program's name to their right. drawEmblem
 * paints one card with a single suit on a transparent square.
 */
#include "Logo.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace wirs {

namespace {
const QString kSuits = u"\u2660\u2665\u2666\u2663"_s; // spades, hearts, diamonds, clubs

QColor suitColour(int suit)
{
    // Indices 1 and 2, the heart and diamond of kSuits, are red, and the rest are near black.
    return (suit == 1 || suit == 2) ? QColor(0xc0, 0x10, 0x20) : QColor(0x10, 0x10, 0x10);
}
} // namespace

QPixmap drawLogo(const QSize &size, const QString &programName)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient felt(0, 0, 0, size.height());
    felt.setColorAt(0, QColor(0x1b, 0x6b, 0x3a));
    felt.setColorAt(1, QColor(0x0e, 0x45, 0x24));
    p.fillRect(pixmap.rect(), felt);

    QFont suitFont(u"DejaVu Sans"_s);
    suitFont.setPixelSize(size.height() / 3);
    p.setFont(suitFont);
    // Cards and gaps scale with the height. Example: height 90 gives step 38, with 32×38 cards at
    // x 12, 50, 88 and 126 and their tops at 26.
    const int step = size.height() / 3 + 8;
    for (int i = 0; i < 4; ++i) {
        const QRect card(12 + i * step, size.height() / 2 - step / 2, step - 6, step);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xfa, 0xf8, 0xf0));
        p.drawRoundedRect(card, 6, 6);
        p.setPen(suitColour(i));
        p.drawText(card, Qt::AlignCenter, kSuits.mid(i, 1));
    }

    QFont nameFont(u"DejaVu Sans"_s);
    nameFont.setPixelSize(size.height() / 3);
    nameFont.setBold(true);
    p.setFont(nameFont);
    p.setPen(QColor(0xff, 0xf6, 0xc8));
    // The name starts 12 dots after the last card; with step 38 that is x 176, and the width left
    // is the band's width minus 176.
    const QRect textArea(12 + 4 * step + 12, 0, size.width() - (24 + 4 * step), size.height());
    p.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft, programName);
    return pixmap;
}

QPixmap drawEmblem(int side, int suit)
{
    QPixmap pixmap(side, side);
    // Filled transparent so the corners outside the rounded card show through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xfa, 0xf8, 0xf0));
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRoundedRect(QRect(1, 1, side - 2, side - 2), side / 8, side / 8);
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(side * 2 / 3);
    p.setFont(font);
    // suit % 4 wraps larger indices onto the four symbols.
    p.setPen(suitColour(suit % 4));
    p.drawText(QRect(0, 0, side, side), Qt::AlignCenter, kSuits.mid(suit % 4, 1));
    return pixmap;
}

} // namespace wirs
