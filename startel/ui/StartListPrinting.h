#pragma once

#include "DocumentPrinting.h"
#include "PrintSettings.h"
#include "StartList.h"

#include <QDate>
#include <QString>

class QWidget;

namespace wirs {
class RegisterTable;
}

namespace startel {

// The start-list window's print commands. Each takes the list as stored (teams: the team shown
// stored first) and the federation register for the fee marks; `printClub` is "DrukKlubu".

// The start list as a printout, offered as a PDF file named after the tournament beside it.
wirs::PrintDocument startListDocument(const StartList &list, const wirs::RegisterTable &federation,
                                      bool printClub);

// Shows the print dialog (which also offers printing to a PDF file) or the preview and prints.
// Cancelled without a dialog when no tournament is open; Failed (and said so) when the printer
// or the file could not take the job.
wirs::PrintOutcome printStartList(QWidget *parent, wirs::PrintRoute route, const StartList &list,
                                  const wirs::RegisterTable &federation, const wirs::PrintSettings &settings,
                                  bool printClub);

// Prints straight to a PDF file, without a dialog. Failed, with `error` set, when the file could
// not be written.
wirs::PrintOutcome printStartListToPdf(const QString &pdfPath, const StartList &list,
                                       const wirs::RegisterTable &federation,
                                       const wirs::PrintSettings &settings, bool printClub, QDate today,
                                       QString *error = nullptr);

} // namespace startel
