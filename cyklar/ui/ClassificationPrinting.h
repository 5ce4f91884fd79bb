#pragma once

#include "ClassificationExport.h"
#include "PrintCanvas.h"
#include "PrintSettings.h"

#include <QDate>
#include <QString>

class QPrinter;
class QWidget;

namespace cyklar {

// The width the printout's columns take from the printable area's left edge (the left margin
// included), measured in the settings' font on the canvas as the grid printer measures them.
int printoutWidth(wirs::PrintCanvas &canvas, const wirs::PrintSettings &settings,
                  const ClassificationPrintout &printout);

// Landscape when the settings ask for it or when the columns do not fit the width of the
// portrait page that `portraitCanvas` measures.
bool printsLandscape(wirs::PrintCanvas &portraitCanvas, const wirs::PrintSettings &settings,
                     const ClassificationPrintout &printout);

// Prints the whole printout on an open canvas, the settings' running header on every page.
void printClassificationOn(wirs::PrintCanvas &canvas, const wirs::PrintSettings &settings,
                           const ClassificationPrintout &printout, QDate today = QDate::currentDate());

// Sets the printer's orientation for the printout (see printsLandscape).
void orientPrinter(QPrinter &printer, const wirs::PrintSettings &settings,
                   const ClassificationPrintout &printout);

// Prints into the printer's job (opened and closed here). False when the job could not start.
bool renderClassification(QPrinter &printer, const wirs::PrintSettings &settings,
                          const ClassificationPrintout &printout, QDate today = QDate::currentDate());

// Shows the print dialog (which also offers a PDF file) and prints. False when it was cancelled
// or the printer could not start the job.
bool printClassification(QWidget *parent, const wirs::PrintSettings &settings,
                         const ClassificationPrintout &printout);

// Shows the pages in a preview, from which the director can print them.
void previewClassification(QWidget *parent, const wirs::PrintSettings &settings,
                           const ClassificationPrintout &printout);

// Prints straight to a PDF file. False when the file could not be written.
bool printClassificationToPdf(const QString &pdfPath, const wirs::PrintSettings &settings,
                              const ClassificationPrintout &printout, QDate today = QDate::currentDate());

} // namespace cyklar
