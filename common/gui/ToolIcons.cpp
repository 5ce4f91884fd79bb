#include "ToolIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <optional>

namespace wirs {

namespace {

// Every icon is drawn on a 16 by 16 grid and scaled to the pixmap's size, so each size is drawn
// afresh rather than blown up from a small bitmap.
constexpr qreal Grid = 16.0;

const QColor Ink(0x37, 0x47, 0x4f);
const QColor Paper(0xfa, 0xfa, 0xfa);
const QColor AddGreen(0x2e, 0x7d, 0x32);
const QColor RemoveRed(0xc6, 0x28, 0x28);
const QColor ArrowBlue(0x15, 0x65, 0xc0);
const QColor DiskBlue(0x1e, 0x4f, 0x8a);
const QColor Metal(0xb0, 0xbe, 0xc5);

void drawPlus(QPainter &p, QPointF centre, qreal arm, qreal thickness, const QColor &colour)
{
    p.fillRect(QRectF(centre.x() - arm, centre.y() - thickness / 2, 2 * arm, thickness), colour);
    p.fillRect(QRectF(centre.x() - thickness / 2, centre.y() - arm, thickness, 2 * arm), colour);
}

// Lines of text on a page or a sheet of paper.
void drawTextLines(QPainter &p, qreal left, qreal right, qreal top, int count, qreal step)
{
    p.setPen(QPen(Ink, 1.0));
    for (int i = 0; i < count; ++i) {
        const qreal y = top + i * step + 0.5;
        p.drawLine(QPointF(left, y), QPointF(right - (i == count - 1 ? 2.5 : 0), y));
    }
}

void drawAdd(QPainter &p)
{
    drawPlus(p, {8, 8}, 6, 3, AddGreen);
}

// A plus over a bar: the new one goes above the one that is there.
void drawInsertBefore(QPainter &p)
{
    drawPlus(p, {8, 5.5}, 4.5, 3, AddGreen);
    p.fillRect(QRectF(1.5, 11.5, 13, 3), Ink);
}

void drawRemove(QPainter &p)
{
    p.fillRect(QRectF(2, 6.5, 12, 3), RemoveRed);
}

// A page of rules with a folded corner.
void drawRules(QPainter &p)
{
    QPainterPath page;
    page.moveTo(2.5, 1.5);
    page.lineTo(10, 1.5);
    page.lineTo(13.5, 5);
    page.lineTo(13.5, 14.5);
    page.lineTo(2.5, 14.5);
    page.closeSubpath();
    p.setPen(QPen(Ink, 1.0));
    p.setBrush(Paper);
    p.drawPath(page);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{QPointF(10, 1.5), QPointF(10, 5), QPointF(13.5, 5)});
    drawTextLines(p, 4.5, 11.5, 6.5, 4, 2);
}

void drawPrint(QPainter &p)
{
    p.setPen(QPen(Ink, 1.0));
    p.setBrush(Paper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5)); // the sheet going in
    p.setBrush(Ink);
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
    p.fillRect(QRectF(11.5, 8, 1.5, 1.5), AddGreen); // the power light
    p.setBrush(Paper);
    p.drawRect(QRectF(4.5, 10.5, 7, 4)); // the printed sheet
    drawTextLines(p, 6, 10, 12, 2, 1.5);
}

// A floppy disk with a written label.
void drawSaveAsText(QPainter &p)
{
    QPainterPath disk;
    disk.moveTo(1.5, 1.5);
    disk.lineTo(12.5, 1.5);
    disk.lineTo(14.5, 3.5);
    disk.lineTo(14.5, 14.5);
    disk.lineTo(1.5, 14.5);
    disk.closeSubpath();
    p.setPen(QPen(Ink, 1.0));
    p.setBrush(DiskBlue);
    p.drawPath(disk);
    p.fillRect(QRectF(5, 2, 6, 4), Metal);
    p.fillRect(QRectF(9, 2.5, 1.5, 3), DiskBlue);
    p.fillRect(QRectF(3.5, 8.5, 9, 5.5), Paper);
    drawTextLines(p, 4.5, 11.5, 9.5, 2, 2);
}

void drawClose(QPainter &p)
{
    p.setPen(QPen(RemoveRed, 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

// An arrow pointing right, turned by `degrees` about the middle of the grid.
void drawArrow(QPainter &p, qreal degrees)
{
    p.translate(Grid / 2, Grid / 2);
    p.rotate(degrees);
    p.translate(-Grid / 2, -Grid / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(ArrowBlue);
    p.drawPolygon(QPolygonF{QPointF(2, 6.5), QPointF(8, 6.5), QPointF(8, 2.5), QPointF(14, 8),
                            QPointF(8, 13.5), QPointF(8, 9.5), QPointF(2, 9.5)});
}

const QColor CoinGold(0xc9, 0x9a, 0x1c);

// A stack of three coins.
void drawFinances(QPainter &p)
{
    p.setPen(QPen(Ink, 0.8));
    p.setBrush(CoinGold);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QRectF(2.5, 10.5 - 3.5 * i, 11, 4.5));
}

void draw(QPainter &p, ToolIcon icon)
{
    switch (icon) {
    case ToolIcon::Add:
        return drawAdd(p);
    case ToolIcon::InsertBefore:
        return drawInsertBefore(p);
    case ToolIcon::Remove:
        return drawRemove(p);
    case ToolIcon::Rules:
        return drawRules(p);
    case ToolIcon::Print:
        return drawPrint(p);
    case ToolIcon::SaveAsText:
        return drawSaveAsText(p);
    case ToolIcon::Close:
        return drawClose(p);
    case ToolIcon::MoveRight:
        return drawArrow(p, 0);
    case ToolIcon::MoveLeft:
        return drawArrow(p, 180);
    case ToolIcon::MoveUp:
        return drawArrow(p, -90);
    case ToolIcon::MoveDown:
        return drawArrow(p, 90);
    case ToolIcon::Finances:
        return drawFinances(p);
    }
}

QPixmap drawnPixmap(ToolIcon icon, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / Grid, size / Grid);
    draw(p, icon);
    return pixmap;
}

// The style's icons that say what a tool button of ours does.
std::optional<QStyle::StandardPixmap> standardPixmap(ToolIcon icon)
{
    switch (icon) {
    case ToolIcon::SaveAsText:
        return QStyle::SP_DialogSaveButton;
    case ToolIcon::Close:
        return QStyle::SP_DialogCloseButton;
    default:
        return std::nullopt;
    }
}

// The style's pixmap at exactly `size` pixels: a smaller one is centred on a clear square.
// Null when the style has none (a theme of vector icons that this build cannot read).
QPixmap styledPixmap(const QIcon &styleIcon, int size)
{
    QPixmap found = styleIcon.pixmap(QSize(size, size), 1.0);
    if (found.isNull())
        return {};
    found.setDevicePixelRatio(1.0);
    if (found.size() == QSize(size, size))
        return found;
    QPixmap square(size, size);
    square.fill(Qt::transparent);
    QPainter p(&square);
    p.drawPixmap((size - found.width()) / 2, (size - found.height()) / 2, found);
    return square;
}

} // namespace

QIcon toolIcon(ToolIcon icon)
{
    QIcon styleIcon;
    if (const std::optional<QStyle::StandardPixmap> standard = standardPixmap(icon))
        styleIcon = QApplication::style()->standardIcon(*standard);
    QIcon result;
    for (const int size : ToolIconSizes) {
        QPixmap pixmap = styleIcon.isNull() ? QPixmap() : styledPixmap(styleIcon, size);
        result.addPixmap(pixmap.isNull() ? drawnPixmap(icon, size) : pixmap);
    }
    return result;
}

} // namespace wirs
