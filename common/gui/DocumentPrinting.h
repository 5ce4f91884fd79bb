#pragma once

#include "PrintGrid.h"
#include "PrintSettings.h"

#include <QDate>
#include <QList>
#include <QString>

class QPrinter;
class QWidget;

namespace wirs {

// A printout of any program: a grid for the grid printer and what the print job needs to know.
struct PrintDocument {
    QString name; // the print job's name
    PrintGrid grid;
    Justifications justifications;
    QList<int> repeatedColumns; // stand again at the left when the columns need several pages' width
    QString pdfPath;            // the file offered when the director prints to a file
};

enum class PrintOutcome { Printed, Cancelled, Failed };

enum class PrintRoute {
    Dialog,  // the print dialog (a printer or a PDF file)
    Preview, // the pages on screen, from where the director may print them
};

// The one way every window prints: shows the print dialog or the preview through the prompter,
// turns the page when the columns are too wide for portrait, and prints. A printer or file that
// cannot take the job is reported to the director (in Polish, through the prompter) and gives
// Failed.
PrintOutcome printDocument(QWidget *parent, PrintRoute route, const PrintSettings &settings,
                           const PrintDocument &document, QDate today);

// Prints straight to a PDF file, without a dialog or a message; `error` takes the Polish
// message on Failed.
PrintOutcome printDocumentToPdf(const QString &pdfPath, const PrintSettings &settings,
                                const PrintDocument &document, QDate today, QString *error = nullptr);

// Sets the printer's orientation for the document: the settings' one, or landscape when the
// columns do not fit a portrait page.
void orientPrinter(QPrinter &printer, const PrintSettings &settings, const PrintDocument &document);

// Prints the document into the printer's job (opened and closed here; named after the document
// unless the printer's job already has a name). False when the job could not start or not be
// finished.
bool renderDocument(QPrinter &printer, const PrintSettings &settings, const PrintDocument &document,
                    QDate today);

// What the director reads when a job on this printer (or into its file) could not be done.
QString printFailureText(const QPrinter &printer);

} // namespace wirs
