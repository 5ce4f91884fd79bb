/*
 * Turns a classification and its series definition into a print document, then prints it.
 * classificationDocument takes the table from the shared printout builder and appends one legend
 * row per tournament, in list order. It also sets the PDF path. printClassificationOn hands that
 * grid to the grid printer, which sets up the page before the grid is printed.
 */
#include "ClassificationPrinting.h"

#include "ClassificationExport.h"
#include "GridPrinter.h"
#include "Series.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace cyklar {

namespace {
// "Lp" and "Zawodnik": who a row of points belongs to.
const QList<int> PlaceAndName = {0, 2};
} // namespace

wirs::PrintDocument classificationDocument(const Classification &classification,
                                           const SeriesDefinition &definition, QDate today)
{
    const ClassificationPrintout printout = classificationPrintout(
        classification, seriesTitle(definition.path), totalsDescription(definition), today);
    wirs::PrintDocument document;
    document.name = u"Klasyfikacja długofalowa"_s;
    document.grid = printout.grid;
    document.justifications = printout.justifications;
    // The place and name columns repeat beside each further set of points columns that needs a new
    // page width.
    document.repeatedColumns = PlaceAndName;

    // The points columns are headed by numbers only: the legend says which tournament each is.
    const qsizetype cells =
        document.grid.isEmpty() ? 2 : std::max<qsizetype>(document.grid.front().size(), 2);
    // Each legend row is as wide as the table's rows, and never narrower than two cells. Its last
    // cell holds print codes rather than data: the text-row code, with the empty-line code before
    // it on the first legend row only.
    const QString textRow(wirs::printcode::TextRow);
    for (qsizetype i = 0; i < definition.entries.size(); ++i) {
        const TournamentEntry &entry = definition.entries[i];
        const QString file = QFileInfo(entry.resultFile).fileName();
        QStringList row(cells);
        row[0] = u"%1."_s.arg(i + 1);
        // A tournament without a name shows only its file name. For example, the name "Open" with
        // the file "a.pdx" gives "Open (a.pdx)".
        row[1] = entry.name.isEmpty() ? file : u"%1 (%2)"_s.arg(entry.name, file);
        row.back() = i == 0 ? QString(wirs::printcode::EmptyLineBefore) + textRow : textRow;
        document.grid.append(row);
    }
    // With no series open there is no file to name the PDF after, so pdfPath is not set. Otherwise
    // "C:/x/liga.ddf" gives "C:/x/liga.pdf".
    if (definition.isOpen()) {
        const QFileInfo series(definition.path);
        document.pdfPath = series.dir().filePath(series.completeBaseName() + u".pdf"_s);
    }
    return document;
}

void printClassificationOn(wirs::PrintCanvas &canvas, const wirs::PrintSettings &settings,
                           const wirs::PrintDocument &document, QDate today)
{
    wirs::GridPrinter printer(canvas, settings, today);
    printer.setUpPage();
    printer.printGrid(document.justifications, document.grid, document.repeatedColumns);
}

} // namespace cyklar
