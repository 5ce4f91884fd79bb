/*
 * Prints a grid document through the print dialog, through the preview dialog, or straight to a
 * PDF file. Each route builds a high-resolution printer, lets offerPdfFile suggest a file and
 * orientPrinter choose the orientation, and renderDocument then draws through the grid printer on
 * a painter canvas. A failure becomes a message from printFailureText: the prompter shows it on
 * the dialog routes, and the PDF route hands it back through the error pointer.
 */
#include "DocumentPrinting.h"

#include "GridPrinter.h"
#include "PainterCanvas.h"
#include "Prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;

namespace wirs {

void orientPrinter(QPrinter &printer, const PrintSettings &settings, const PrintDocument &document)
{
    // Measured in portrait first, so printsLandscape always judges from the same orientation,
    // whatever the printer held before.
    printer.setPageOrientation(QPageLayout::Portrait);
    PrinterMetricsCanvas portrait(printer);
    const bool landscape = printsLandscape(portrait, settings, document.justifications, document.grid);
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool renderDocument(QPrinter &printer, const PrintSettings &settings, const PrintDocument &document,
                    QDate today)
{
    // A name already set by printDocument, offerPdfFile or the dialog is kept; only an empty one
    // is filled here.
    if (printer.docName().isEmpty())
        printer.setDocName(document.name);
    PainterCanvas canvas(printer);
    // An inactive canvas (output that could not be opened) fails before anything is drawn.
    if (!canvas.isActive())
        return false;
    GridPrinter gridPrinter(canvas, settings, today);
    gridPrinter.setUpPage();
    gridPrinter.printGrid(document.justifications, document.grid, document.repeatedColumns);
    // The finishing step decides the result, so a failure that shows only at the end still returns
    // false.
    return canvas.finish();
}

QString printFailureText(const QPrinter &printer)
{
    // A PDF format or a file name means the output went to a file, which is named with native
    // separators. Otherwise the printer is named.
    if (printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty())
        return u"Nie można zapisać wydruku w pliku \"%1\". Sprawdź, czy folder istnieje i czy wolno w nim "
               u"zapisywać."_s.arg(QDir::toNativeSeparators(printer.outputFileName()));
    return u"Nie można rozpocząć wydruku na drukarce \"%1\"."_s.arg(printer.printerName());
}

namespace {

PrintOutcome failed(QWidget *parent, const QPrinter &printer)
{
    Prompter::instance().error(parent, printFailureText(printer));
    return PrintOutcome::Failed;
}

PrintOutcome printThroughDialog(QWidget *parent, QPrinter &printer, const PrintSettings &settings,
                                const PrintDocument &document, QDate today)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(u"PrintDialog"_s);
    // When the dialog is rejected, nothing is rendered and no message is shown.
    if (Prompter::instance().exec(dialog) != QDialog::Accepted)
        return PrintOutcome::Cancelled;
    if (!renderDocument(printer, settings, document, today))
        return failed(parent, printer);
    return PrintOutcome::Printed;
}

PrintOutcome printThroughPreview(QWidget *parent, QPrinter &printer, const PrintSettings &settings,
                                 const PrintDocument &document, QDate today)
{
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(u"PrintPreviewDialog"_s);
    // The preview paints on its own pages, and again on the printer when the director prints
    // from it: a failure there is the one to report.
    QString failure;
    // The lambda captures by reference, which holds because the dialog lives only until exec
    // returns. A later successful paint leaves an earlier failure's text in place.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *target) {
        if (!renderDocument(*target, settings, document, today))
            failure = printFailureText(*target);
    });
    const int result = Prompter::instance().exec(dialog);
    // A failure during the preview's life wins over the dialog's result, even if the director then
    // closed it.
    if (!failure.isEmpty()) {
        Prompter::instance().error(parent, failure);
        return PrintOutcome::Failed;
    }
    return result == QDialog::Accepted ? PrintOutcome::Printed : PrintOutcome::Cancelled;
}

} // namespace

// The file the print dialog offers follows the document. Where the system has no printer, the
// dialog can only write a file, so it offers that one, beside the document. Where there are
// printers, the printer stays the dialog's choice, and the job is named after the file, whose
// name the dialog then offers for printing to a file.
void offerPdfFile(QPrinter &printer, const PrintDocument &document)
{
    if (document.pdfPath.isEmpty())
        return;
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        printer.setOutputFileName(document.pdfPath);
    else
        printer.setDocName(QFileInfo(document.pdfPath).completeBaseName());
}

PrintOutcome printDocument(QWidget *parent, PrintRoute route, const PrintSettings &settings,
                           const PrintDocument &document, QDate today)
{
    // Each call builds its own printer, so no choice made in a previous print carries over.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document.name);
    offerPdfFile(printer, document);
    orientPrinter(printer, settings, document);
    if (route == PrintRoute::Preview)
        return printThroughPreview(parent, printer, settings, document, today);
    return printThroughDialog(parent, printer, settings, document, today);
}

PrintOutcome printDocumentToPdf(const QString &pdfPath, const PrintSettings &settings,
                                const PrintDocument &document, QDate today, QString *error)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    // Same order as the dialog routes: the orientation is fixed before rendering. There is no
    // dialog and no prompter here.
    orientPrinter(printer, settings, document);
    if (renderDocument(printer, settings, document, today))
        return PrintOutcome::Printed;
    // The error pointer may be null and is left untouched on success.
    if (error)
        *error = printFailureText(printer);
    return PrintOutcome::Failed;
}

} // namespace wirs
