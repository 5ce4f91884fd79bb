#pragma once

#include "Classification.h"
#include "DocumentPrinting.h"
#include "PrintCanvas.h"
#include "PrintSettings.h"
#include "SeriesDefinition.h"

#include <QDate>
#include <QString>

namespace cyklar {

// The classification as a printout: titled with the series, the table, then a legend of the
// tournaments (number, name and result file); when the points columns need more than a page's
// width, the place and the name stand again beside each further set of them. Offered as a PDF
// named after the series, beside it.
wirs::PrintDocument classificationDocument(const Classification &classification,
                                           const SeriesDefinition &definition, QDate today);

// Prints the whole document on an open canvas, the settings' running header on every page.
void printClassificationOn(wirs::PrintCanvas &canvas, const wirs::PrintSettings &settings,
                           const wirs::PrintDocument &document, QDate today);

} // namespace cyklar
