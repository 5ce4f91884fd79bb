/*
 * Adapts the PrintCanvas calls to Qt. PainterCanvas draws through a QPainter begun on a QPrinter
 * for the object's whole life, while PrinterMetricsCanvas only measures, with the printer's font
 * metrics and page layout. Both turn the stored PrintFont into a QFont through qtFont on every
 * use, and colours travel as 0x00BBGGRR integers through qtColour and windowsColour.
 */
#include "PainterCanvas.h"

#include "PrintSettings.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPrinter>

namespace wirs {

QFont qtFont(const PrintFont &font)
{
    QFont qt(font.family);
    // A point size of zero or below becomes 1, since QFont takes only positive sizes.
    qt.setPointSize(font.pointSize > 0 ? font.pointSize : 1);
    qt.setBold(font.style & PrintSettings::Bold);
    qt.setItalic(font.style & PrintSettings::Italic);
    qt.setUnderline(font.style & PrintSettings::Underline);
    qt.setStrikeOut(font.style & PrintSettings::StrikeOut);
    return qt;
}

QColor qtColour(int windowsColour)
{
    // Windows keeps red in the low byte.
    const auto value = static_cast<unsigned>(windowsColour);
    // Example: 0x00563412 gives red 0x12, green 0x34 and blue 0x56, and windowsColour turns it
    // back.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

int windowsColour(const QColor &colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

PainterCanvas::PainterCanvas(QPrinter &printer) : m_printer(printer)
{
    m_painter.begin(&m_printer);
}

PainterCanvas::~PainterCanvas()
{
    // A job not closed by finish is still ended here.
    if (m_painter.isActive())
        m_painter.end();
}

bool PainterCanvas::finish()
{
    // False when the painter never started; after a successful end the destructor has nothing left
    // to close.
    return m_painter.isActive() && m_painter.end();
}

void PainterCanvas::setFont(const PrintFont &font)
{
    m_font = font;
    m_painter.setFont(qtFont(font));
    // The pen follows the font, so text takes the font's colour.
    m_painter.setPen(qtColour(font.colour));
}

int PainterCanvas::textWidth(const QString &text) const
{
    return m_painter.fontMetrics().horizontalAdvance(text);
}

int PainterCanvas::textHeight(const QString &) const
{
    // The printer's text height is the font's cell height, whatever the letters.
    return m_painter.fontMetrics().height();
}

void PainterCanvas::drawText(int x, int y, const QString &text)
{
    // Callers give the line's top while QPainter expects the baseline, so the ascent is added.
    m_painter.drawText(x, y + m_painter.fontMetrics().ascent(), text);
}

void PainterCanvas::newPage()
{
    m_printer.newPage();
    ++m_page;
}

QRect PainterCanvas::printableArea() const
{
    const QPaintDevice *device = m_painter.device();
    // Empty when the painter has no device, as when the job did not start.
    return device ? QRect(0, 0, device->width(), device->height()) : QRect();
}

int PainterCanvas::dotsPerInchX() const
{
    return m_printer.logicalDpiX();
}

int PainterCanvas::dotsPerInchY() const
{
    return m_printer.logicalDpiY();
}

int PrinterMetricsCanvas::textWidth(const QString &text) const
{
    return QFontMetrics(qtFont(m_font), &m_printer).horizontalAdvance(text);
}

int PrinterMetricsCanvas::textHeight(const QString &) const
{
    return QFontMetrics(qtFont(m_font), &m_printer).height();
}

QRect PrinterMetricsCanvas::printableArea() const
{
    // The paint rectangle at the printer's resolution, moved to the origin to match PainterCanvas.
    const QRect paint = m_printer.pageLayout().paintRectPixels(m_printer.resolution());
    return QRect(0, 0, paint.width(), paint.height());
}

int PrinterMetricsCanvas::dotsPerInchX() const
{
    return m_printer.logicalDpiX();
}

int PrinterMetricsCanvas::dotsPerInchY() const
{
    return m_printer.logicalDpiY();
}

} // namespace wirs
