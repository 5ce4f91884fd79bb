#pragma once

#include "Classification.h"
#include "PrintGrid.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace cyklar {

// The classification as the window shows it: the title row ("Lp" .. "Suma", then "1", "2", ...
// for the points columns), then one row per player in the order shown, every column.
QList<QStringList> classificationTable(const Classification &classification);

// The text export: the table's lines with their values written as the register interchange
// file writes its own (a value with a space in double quotes, ";" between values), in
// Windows-1250 with CR LF. Characters that Windows-1250 cannot hold are written as "?" and
// listed, each once, in `unmappable`.
QByteArray classificationTextBytes(const Classification &classification, QString *unmappable = nullptr);

// The same table as a UTF-8 web page, every text escaped, titled with `title`.
QByteArray classificationHtml(const Classification &classification, const QString &title);

// A file name ending in ".html" or ".htm" (any case) asks for the web page, any other for text.
bool isWebPageName(const QString &path);

// Writes the export that the file name asks for, atomically, titling a web page with `title`.
// False with `error` set when the file could not be written; the old file is then whole.
// `unmappable` as for the text export.
bool saveClassificationExport(const QString &path, const Classification &classification, const QString &title,
                              QString *error = nullptr, QString *unmappable = nullptr);

// A classification ready for the grid printer: the grid with its justifications.
struct ClassificationPrintout {
    wirs::PrintGrid grid;
    wirs::Justifications justifications;
};

// The classification for the grid printer: a text line with the series' file name and the date,
// an empty line, the column titles in bold, then the players; all columns print, numbers to the
// right, names and texts to the left.
ClassificationPrintout classificationPrintout(const Classification &classification,
                                              const QString &seriesFileName, QDate today);

} // namespace cyklar
