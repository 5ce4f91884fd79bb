#include "StartListPrinting.h"

#include "GridPrinter.h"
#include "PainterCanvas.h"
#include "Prompter.h"
#include "StartListPrint.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace startel {

namespace {
const QString DocumentName = u"Lista startowa"_s;
} // namespace

void applyOrientation(QPrinter &printer, const wirs::PrintSettings &settings)
{
    printer.setPageOrientation(settings.orientation == wirs::PrintSettings::Landscape
                                   ? QPageLayout::Landscape
                                   : QPageLayout::Portrait);
}

bool renderStartList(QPrinter &printer, const StartList &list, const wirs::RegisterTable &federation,
                     const wirs::PrintSettings &settings, bool printClub, QDate today)
{
    printer.setDocName(DocumentName);
    wirs::PainterCanvas canvas(printer);
    if (!canvas.isActive())
        return false;
    wirs::GridPrinter gridPrinter(canvas, settings, today);
    gridPrinter.setUpPage();
    gridPrinter.printGrid(startListJustifications(printClub), startListPrintGrid(list, federation));
    return true;
}

bool printStartList(QWidget *parent, const StartList &list, const wirs::RegisterTable &federation,
                    const wirs::PrintSettings &settings, bool printClub)
{
    if (!list.isOpen())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    applyOrientation(printer, settings);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(u"PrintDialog"_s);
    if (wirs::Prompter::instance().exec(dialog) != QDialog::Accepted)
        return false;
    return renderStartList(printer, list, federation, settings, printClub);
}

void previewStartList(QWidget *parent, const StartList &list, const wirs::RegisterTable &federation,
                      const wirs::PrintSettings &settings, bool printClub)
{
    if (!list.isOpen())
        return;
    QPrinter printer(QPrinter::HighResolution);
    applyOrientation(printer, settings);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(u"PrintPreviewDialog"_s);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *target) {
        renderStartList(*target, list, federation, settings, printClub);
    });
    wirs::Prompter::instance().exec(dialog);
}

bool printStartListToPdf(const QString &pdfPath, const StartList &list, const wirs::RegisterTable &federation,
                         const wirs::PrintSettings &settings, bool printClub, QDate today)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    applyOrientation(printer, settings);
    return renderStartList(printer, list, federation, settings, printClub, today);
}

} // namespace startel
