#pragma once

#include "Classification.h"
#include "PrintGrid.h"
#include "SeriesDefinition.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace cyklar {

// The classification as the window shows it: the title row ("Lp" .. "Suma", then "1", "2", ...
// for the points columns), then one row per player in the order shown, every column.
QList<QStringList> classificationTable(const Classification &classification);

// The formats the classification is saved in. The save dialog's filter decides which, and the
// extension added to a name typed without it.
enum class ExportFormat { Text, WebPage };

// The save dialog's filters, the text file first (the one chosen when the dialog opens).
QString exportFilters();
QString exportFilter(ExportFormat format);
// The format a filter of exportFilters() stands for; text for any other (nothing chosen).
ExportFormat exportFormatOfFilter(const QString &filter);
// "txt" or "html".
QString exportExtension(ExportFormat format);

// The file written for a name chosen in the save dialog: the name itself when it already ends
// with the format's extension (in any case), otherwise the name with that extension added, so
// that the file's type always tells what it holds.
QString exportPath(const QString &chosen, ExportFormat format);

// The name offered in the save dialog: the series file's name with the format's extension,
// beside the series file.
QString suggestedExportPath(const QString &seriesPath, ExportFormat format);

// The series as the web page names it: the base name of its definition file (the definition
// holds no name of its own).
QString seriesTitle(const QString &seriesPath);

// The text export: a line saying which totals it shows (`totals`, left out when empty), then the
// table's lines as a semicolon table that a spreadsheet reads back with the same columns
// (wirs::interchange::quotedLine), in Windows-1250 with CR LF. Characters that Windows-1250
// cannot hold are written as "?" and listed, each once, in `unmappable`.
QByteArray classificationTextBytes(const Classification &classification, const QString &totals,
                                   QString *unmappable = nullptr);

// The same table as a UTF-8 HTML5 page titled with `title`, with the line of `totals` above it
// and the legend of its points columns below: each tournament's number, name and result file.
// Every text is escaped, and the page is also well-formed XML, so that any reader takes it.
QByteArray classificationHtml(const Classification &classification, const QString &title,
                              const QList<TournamentEntry> &tournaments, const QString &totals);

// Writes the export in `format`, atomically, to `path` as it is. A web page is titled with
// `title` and lists `tournaments`. False with `error` set when the file could not be written;
// the old file is then whole. `unmappable` as for the text export.
bool saveClassificationExport(const QString &path, ExportFormat format, const Classification &classification,
                              const QString &title, const QList<TournamentEntry> &tournaments,
                              const QString &totals, QString *error = nullptr, QString *unmappable = nullptr);

// A classification ready for the grid printer: the grid with its justifications.
struct ClassificationPrintout {
    wirs::PrintGrid grid;
    wirs::Justifications justifications;
};

// The classification for the grid printer: a text line with the series' file name and the date,
// a text line of `totals` (when not empty), an empty line, the column titles in bold, then the
// players; all columns print, numbers to the right, names and texts to the left.
ClassificationPrintout classificationPrintout(const Classification &classification,
                                              const QString &seriesFileName, const QString &totals,
                                              QDate today);

} // namespace cyklar
