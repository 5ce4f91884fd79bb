#include "ClassificationPrinting.h"

#include "GridPrinter.h"
#include "PainterCanvas.h"
#include "Prompter.h"
#include "TextConstants.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace cyklar {

namespace {

const QString DocumentName = u"Klasyfikacja długofalowa"_s;

wirs::PrintFont settingsFont(const wirs::PrintSettings &settings)
{
    return {settings.fontName, settings.fontSize, settings.fontStyle & 0x0F, settings.characterSet,
            settings.fontColour};
}

// Measures texts in the printer's resolution without opening a job: the orientation has to be
// chosen before the job starts, and a job, once open, keeps the one it started with.
class PrinterMetricsCanvas : public wirs::PrintCanvas {
public:
    explicit PrinterMetricsCanvas(QPrinter &printer) : m_printer(printer) {}

    void setFont(const wirs::PrintFont &font) override { m_font = font; }
    wirs::PrintFont font() const override { return m_font; }
    int textWidth(const QString &text) const override { return metrics().horizontalAdvance(text); }
    int textHeight(const QString &) const override { return metrics().height(); }
    void drawText(int, int, const QString &) override {}
    void newPage() override {}
    int pageNumber() const override { return 1; }
    QRect printableArea() const override
    {
        const QRect paint = m_printer.pageLayout().paintRectPixels(m_printer.resolution());
        return QRect(0, 0, paint.width(), paint.height());
    }
    int dotsPerInchX() const override { return m_printer.logicalDpiX(); }
    int dotsPerInchY() const override { return m_printer.logicalDpiY(); }

private:
    QFontMetrics metrics() const { return QFontMetrics(wirs::qtFont(m_font), &m_printer); }

    QPrinter &m_printer;
    wirs::PrintFont m_font;
};

} // namespace

int printoutWidth(wirs::PrintCanvas &canvas, const wirs::PrintSettings &settings,
                  const ClassificationPrintout &printout)
{
    canvas.setFont(settingsFont(settings));
    qsizetype columns = 0;
    for (const QStringList &row : printout.grid)
        columns = std::max(columns, row.size());
    const qsizetype printed = std::max<qsizetype>(columns - 1, 0);
    QList<int> widths(printed, 0);
    for (const QStringList &row : printout.grid) {
        if (wirs::GridPrinter::rowCodes(row.value(printed)).textRow)
            continue;
        for (qsizetype c = 0; c < printed; ++c)
            widths[c] = std::max(widths[c], canvas.textWidth(row.value(c)));
    }
    const int gap = canvas.textWidth(wirs::text(wirs::ColumnGapSample));
    int width = wirs::marginInDots(settings.leftMargin, canvas.dotsPerInchX());
    int shown = 0;
    for (qsizetype c = 0; c < printed; ++c) {
        if (printout.justifications.value(c, wirs::Justification::Left) == wirs::Justification::NoPrint)
            continue;
        width += widths[c];
        ++shown;
    }
    return width + std::max(shown - 1, 0) * gap;
}

bool printsLandscape(wirs::PrintCanvas &portraitCanvas, const wirs::PrintSettings &settings,
                     const ClassificationPrintout &printout)
{
    if (settings.orientation == wirs::PrintSettings::Landscape)
        return true;
    return printoutWidth(portraitCanvas, settings, printout) > portraitCanvas.printableArea().width();
}

void printClassificationOn(wirs::PrintCanvas &canvas, const wirs::PrintSettings &settings,
                           const ClassificationPrintout &printout, QDate today)
{
    wirs::GridPrinter printer(canvas, settings, today);
    printer.setUpPage();
    printer.printGrid(printout.justifications, printout.grid);
}

void orientPrinter(QPrinter &printer, const wirs::PrintSettings &settings,
                   const ClassificationPrintout &printout)
{
    printer.setPageOrientation(QPageLayout::Portrait);
    PrinterMetricsCanvas portrait(printer);
    printer.setPageOrientation(printsLandscape(portrait, settings, printout) ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait);
}

bool renderClassification(QPrinter &printer, const wirs::PrintSettings &settings,
                          const ClassificationPrintout &printout, QDate today)
{
    printer.setDocName(DocumentName);
    wirs::PainterCanvas canvas(printer);
    if (!canvas.isActive())
        return false;
    printClassificationOn(canvas, settings, printout, today);
    return true;
}

bool printClassification(QWidget *parent, const wirs::PrintSettings &settings,
                         const ClassificationPrintout &printout)
{
    QPrinter printer(QPrinter::HighResolution);
    orientPrinter(printer, settings, printout);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(u"PrintDialog"_s);
    if (wirs::Prompter::instance().exec(dialog) != QDialog::Accepted)
        return false;
    return renderClassification(printer, settings, printout);
}

void previewClassification(QWidget *parent, const wirs::PrintSettings &settings,
                           const ClassificationPrintout &printout)
{
    QPrinter printer(QPrinter::HighResolution);
    orientPrinter(printer, settings, printout);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(u"PrintPreviewDialog"_s);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&](QPrinter *target) { renderClassification(*target, settings, printout); });
    wirs::Prompter::instance().exec(dialog);
}

bool printClassificationToPdf(const QString &pdfPath, const wirs::PrintSettings &settings,
                              const ClassificationPrintout &printout, QDate today)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    orientPrinter(printer, settings, printout);
    return renderClassification(printer, settings, printout, today);
}

} // namespace cyklar
