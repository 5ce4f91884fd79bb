#pragma once

#include "PrintCanvas.h"

#include <QPainter>

class QPrinter;

namespace wirs {

// A print job on a real printer (or a PDF file, or a preview page): opens the job on
// construction and closes it on destruction. The painter's coordinates start at the printable
// area's top left corner, as the printer's own canvas does.
class PainterCanvas : public PrintCanvas {
public:
    explicit PainterCanvas(QPrinter &printer);
    ~PainterCanvas() override;
    PainterCanvas(const PainterCanvas &) = delete;
    PainterCanvas &operator=(const PainterCanvas &) = delete;

    // False when the printer could not start the job (no such file, no printer).
    bool isActive() const { return m_painter.isActive(); }
    // Closes the job; false when the printer could not finish it.
    bool finish();

    void setFont(const PrintFont &font) override;
    PrintFont font() const override { return m_font; }
    int textWidth(const QString &text) const override;
    int textHeight(const QString &text) const override;
    void drawText(int x, int y, const QString &text) override;
    void newPage() override;
    int pageNumber() const override { return m_page; }
    QRect printableArea() const override;
    int dotsPerInchX() const override;
    int dotsPerInchY() const override;

private:
    QPrinter &m_printer;
    QPainter m_painter;
    PrintFont m_font;
    int m_page = 1;
};

// Measures texts in the printer's resolution without opening a job: the orientation has to be
// chosen before the job starts, and a job, once open, keeps the one it started with. Draws
// nothing.
class PrinterMetricsCanvas : public PrintCanvas {
public:
    explicit PrinterMetricsCanvas(QPrinter &printer) : m_printer(printer) {}

    void setFont(const PrintFont &font) override { m_font = font; }
    PrintFont font() const override { return m_font; }
    int textWidth(const QString &text) const override;
    int textHeight(const QString &text) const override;
    void drawText(int, int, const QString &) override {}
    void newPage() override {}
    int pageNumber() const override { return 1; }
    QRect printableArea() const override;
    int dotsPerInchX() const override;
    int dotsPerInchY() const override;

private:
    QPrinter &m_printer;
    PrintFont m_font;
};

// The Qt font and colour of a print font.
QFont qtFont(const PrintFont &font);
QColor qtColour(int windowsColour);
// The other way: 0x00BBGGRR, as the settings file keeps it.
int windowsColour(const QColor &colour);

} // namespace wirs
