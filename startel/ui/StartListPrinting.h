#pragma once

#include "PrintSettings.h"
#include "StartList.h"

#include <QDate>
#include <QString>

class QPrinter;
class QWidget;

namespace wirs {
class RegisterTable;
}

namespace startel {

// The start-list window's print commands. Each takes the list as stored (teams: the team shown
// stored first) and the federation register for the fee marks; `printClub` is "DrukKlubu".

// Shows the print dialog (which also offers printing to a PDF file) and prints. False when no
// tournament is open, the dialog was cancelled or the printer could not start the job.
bool printStartList(QWidget *parent, const StartList &list, const wirs::RegisterTable &federation,
                    const wirs::PrintSettings &settings, bool printClub);

// Shows the pages in a preview, from which the director can print them.
void previewStartList(QWidget *parent, const StartList &list, const wirs::RegisterTable &federation,
                      const wirs::PrintSettings &settings, bool printClub);

// Prints straight to a PDF file, without a dialog. False when the file could not be written.
bool printStartListToPdf(const QString &pdfPath, const StartList &list, const wirs::RegisterTable &federation,
                         const wirs::PrintSettings &settings, bool printClub,
                         QDate today = QDate::currentDate());

// Prints the start list into the printer's job (opened and closed here). False when the printer
// could not start the job.
bool renderStartList(QPrinter &printer, const StartList &list, const wirs::RegisterTable &federation,
                     const wirs::PrintSettings &settings, bool printClub, QDate today = QDate::currentDate());

// The printer with the settings' orientation.
void applyOrientation(QPrinter &printer, const wirs::PrintSettings &settings);

} // namespace startel
