/*
 * Turns a classification into a table of strings and then into three outputs: Windows-1250 text
 * lines, a UTF-8 web page with a legend of its tournaments, and a grid with justifications for the
 * printer. All three start from classificationTable, so their columns agree. The filter, extension
 * and path helpers link the save dialog's choice to an ExportFormat and a file name.
 * saveClassificationExport picks the byte builder by format and hands the bytes to
 * wirs::saveFileAtomically.
 */
#include "ClassificationExport.h"

#include "AtomicFile.h"
#include "Cp1250.h"
#include "InterchangeText.h"
#include "PrintSettings.h"
#include "ProcessFormats.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace cyklar {

// Row 0 holds the column titles and each later row one classification row, read cell by cell
// through cellText. An empty classification still gives the title row, so table.front() is always
// there for the callers below.
QList<QStringList> classificationTable(const Classification &classification)
{
    const int columns = classification.columnCount();
    QList<QStringList> table;
    // One more than the player rows, for the title row.
    table.reserve(classification.rowCount() + 1);
    QStringList titles;
    for (int c = 0; c < columns; ++c)
        titles.append(classification.columnTitle(c));
    table.append(titles);
    for (int r = 0; r < classification.rowCount(); ++r) {
        QStringList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(classification.cellText(r, c));
        table.append(row);
    }
    return table;
}

namespace {

// exportFormatOfFilter compares whole strings, so the filter the dialog hands back must equal this
// text exactly.
const QString TextFilter = u"Plik tekstowy (*.txt)"_s;
const QString WebPageFilter = u"Strona WWW (*.html)"_s;

// Short enough for a phone, and the table scrolls sideways inside its box rather than the page;
// printed, it drops the shading and repeats the column titles on every page.
const QString PageStyle = u"body { font-family: sans-serif; margin: 1em; }\n"
                          u"h1 { font-size: 1.4em; }\n"
                          u"h2 { font-size: 1.1em; margin-top: 1.5em; }\n"
                          u".przewijanie { overflow-x: auto; }\n"
                          u"table { border-collapse: collapse; }\n"
                          u"th, td { border: 1px solid #888; padding: 2px 6px; }\n"
                          u"th { background: #eee; }\n"
                          u".n { text-align: right; }\n"
                          u"@media print {\n"
                          u"  body { margin: 0; font-size: 10pt; }\n"
                          u"  th { background: none; }\n"
                          u"  .przewijanie { overflow: visible; }\n"
                          u"  thead { display: table-header-group; }\n"
                          u"  tr { page-break-inside: avoid; }\n"
                          u"}\n"_s;

// Every title, cell, hint and page title goes through this, so markup characters in names cannot
// break the page.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// A cell; numbers align to the right. `hint` becomes the cell's tooltip.
QString cell(const QString &tag, const QString &text, bool number, const QString &hint = {})
{
    QString html = u"<"_s + tag;
    if (number)
        html += u" class=\"n\""_s;
    if (!hint.isEmpty())
        html += u" title=\""_s + escaped(hint) + u'"';
    return html + u'>' + escaped(text) + u"</"_s + tag + u'>';
}

// Every column but the player's identifier, name and texts holds a number.
bool isNumberColumn(int column)
{
    // Tested by column index, so each points column at or past FixedColumns counts as a number
    // column too.
    return column != Classification::ID && column != Classification::Zawodnik &&
           column != Classification::OK && column != Classification::Inf;
}

QString classificationRows(const QList<QStringList> &table, const QList<TournamentEntry> &tournaments)
{
    QString html = u"<div class=\"przewijanie\">\n<table>\n<thead>\n<tr>"_s;
    // The title row sets the header cells; player rows may hold any number of cells and are
    // written as they are.
    const QStringList &titles = table.front();
    for (qsizetype c = 0; c < titles.size(); ++c) {
        // Points columns follow the fixed ones, so with c = FixedColumns + 2 the place is 2 and
        // the header takes the third tournament's name as its tooltip. A fixed column (negative
        // place) or a column with no tournament gets no tooltip.
        const qsizetype place = c - Classification::FixedColumns;
        const QString hint = place >= 0 && place < tournaments.size() ? tournaments[place].name : QString();
        html += cell(u"th"_s, titles[c], isNumberColumn(int(c)), hint);
    }
    html += u"</tr>\n</thead>\n<tbody>\n"_s;
    // Starts at 1 because row 0 went into the head.
    for (qsizetype r = 1; r < table.size(); ++r) {
        html += u"<tr>"_s;
        for (qsizetype c = 0; c < table[r].size(); ++c)
            html += cell(u"td"_s, table[r][c], isNumberColumn(int(c)));
        html += u"</tr>\n"_s;
    }
    return html + u"</tbody>\n</table>\n</div>\n"_s;
}

// What the numbered points columns stand for. The result files carry no date, so each
// tournament is told apart by its file.
QString tournamentLegend(const QList<TournamentEntry> &tournaments)
{
    // Without tournaments the page has no legend heading at all.
    if (tournaments.isEmpty())
        return {};
    QString html =
        u"<h2>Turnieje</h2>\n<div class=\"przewijanie\">\n<table class=\"turnieje\">\n<thead>\n<tr>"_s +
        cell(u"th"_s, u"Nr"_s, true) + cell(u"th"_s, u"Turniej"_s, false) + cell(u"th"_s, u"Plik"_s, false) +
        u"</tr>\n</thead>\n<tbody>\n"_s;
    for (qsizetype i = 0; i < tournaments.size(); ++i) {
        const TournamentEntry &t = tournaments[i];
        // The number counts from 1 to match the points column titles. Only the file name is shown,
        // so the result file's folder stays off the page.
        html += u"<tr>"_s + cell(u"td"_s, QString::number(i + 1), true) + cell(u"td"_s, t.name, false) +
                cell(u"td"_s, QFileInfo(t.resultFile).fileName(), false) + u"</tr>\n"_s;
    }
    return html + u"</tbody>\n</table>\n</div>\n"_s;
}

} // namespace

QString exportFilters()
{
    // Qt's dialogs separate filters with ";;"; the text filter comes first.
    return TextFilter + u";;"_s + WebPageFilter;
}

QString exportFilter(ExportFormat format)
{
    return format == ExportFormat::WebPage ? WebPageFilter : TextFilter;
}

ExportFormat exportFormatOfFilter(const QString &filter)
{
    // Anything but the web page filter, an empty string included, means text.
    return filter == WebPageFilter ? ExportFormat::WebPage : ExportFormat::Text;
}

QString exportExtension(ExportFormat format)
{
    return format == ExportFormat::WebPage ? u"html"_s : u"txt"_s;
}

// With Text, "wyniki" becomes "wyniki.txt" and "wyniki.TXT" stays as it is, but "wyniki.txt"
// chosen with WebPage becomes "wyniki.txt.html".
QString exportPath(const QString &chosen, ExportFormat format)
{
    const QString ending = u'.' + exportExtension(format);
    if (chosen.endsWith(ending, Qt::CaseInsensitive))
        return chosen;
    return chosen + ending;
}

QString suggestedExportPath(const QString &seriesPath, ExportFormat format)
{
    const QFileInfo series(seriesPath);
    // completeBaseName drops only the last suffix, so "dir/seria.def" gives "dir/seria.html" and
    // inner dots of the name survive.
    return series.absoluteDir().filePath(series.completeBaseName() + u'.' + exportExtension(format));
}

QString seriesTitle(const QString &seriesPath)
{
    return QFileInfo(seriesPath).completeBaseName();
}

QByteArray classificationTextBytes(const Classification &classification, const QString &totals,
                                   QString *unmappable)
{
    QByteArray bytes;
    // Collects the characters that none of the lines could encode, repeats included; the loop at
    // the end keeps each one once.
    QString missing;
    if (!totals.isEmpty()) {
        // The totals go out as a one-field line in the same quoting as the table, so a reader of
        // the table takes it too.
        bytes += wirs::cp1250::fromUnicode(wirs::interchange::quotedLine({totals}), &missing);
        bytes += "\r\n";
    }
    for (const QStringList &row : classificationTable(classification)) {
        bytes += wirs::cp1250::fromUnicode(wirs::interchange::quotedLine(row), &missing);
        bytes += "\r\n";
    }
    // The list is cleared even when nothing was lost, so an empty result means every character was
    // written.
    if (unmappable) {
        unmappable->clear();
        for (const QChar c : std::as_const(missing))
            if (!unmappable->contains(c))
                unmappable->append(c);
    }
    return bytes;
}

QByteArray classificationHtml(const Classification &classification, const QString &title,
                              const QList<TournamentEntry> &tournaments, const QString &totals)
{
    // Void elements are closed XML-style, so the page parses as XML as well as HTML; the charset
    // declared is the one the bytes are encoded in below.
    QString html = u"<!DOCTYPE html>\n<html lang=\"pl\">\n<head>\n<meta charset=\"utf-8\" />\n"
                   u"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\" />\n<title>"_s +
                   escaped(title) + u"</title>\n<style>\n"_s + PageStyle +
                   u"</style>\n</head>\n<body>\n<h1>"_s + escaped(title) + u"</h1>\n"_s;
    // An empty totals string leaves out the paragraph entirely.
    if (!totals.isEmpty())
        html += u"<p class=\"suma\">"_s + escaped(totals) + u"</p>\n"_s;
    html += classificationRows(classificationTable(classification), tournaments);
    html += tournamentLegend(tournaments);
    html += u"</body>\n</html>\n"_s;
    // UTF-8, as the meta charset at the top of the page declares.
    return html.toUtf8();
}

bool saveClassificationExport(const QString &path, ExportFormat format, const Classification &classification,
                              const QString &title, const QList<TournamentEntry> &tournaments,
                              const QString &totals, QString *error, QString *unmappable)
{
    // Cleared here because the web page path never reaches classificationTextBytes, which would
    // otherwise be what empties it.
    if (unmappable)
        unmappable->clear();
    const QByteArray bytes = format == ExportFormat::WebPage
                                 ? classificationHtml(classification, title, tournaments, totals)
                                 : classificationTextBytes(classification, totals, unmappable);
    QString reason;
    if (wirs::saveFileAtomically(path, bytes, &reason))
        return true;
    if (error)
        *error = u"Nie można zapisać pliku \"%1\": %2"_s.arg(QDir::toNativeSeparators(path), reason);
    return false;
}

ClassificationPrintout classificationPrintout(const Classification &classification,
                                              const QString &seriesFileName, const QString &totals,
                                              QDate today)
{
    const QList<QStringList> table = classificationTable(classification);
    // The title row sets the column count; every grid row carries one more cell, at index
    // `columns`, for its print codes.
    const auto columns = table.front().size();
    const wirs::ProcessFormats formats = wirs::currentFormats();
    const QString date = wirs::shortDateText(today, formats.shortDateFormat, formats.dateSeparator);

    ClassificationPrintout printout;
    wirs::PrintGrid &grid = printout.grid;
    grid.reserve(table.size() + 1);
    // A text row does not widen the columns, so a long file name leaves the table as it is.
    QStringList title(columns + 1);
    title[0] = seriesFileName;
    title[1] = date;
    // The extra cell marks this line as text.
    title[columns] = QString(wirs::printcode::TextRow);
    grid.append(title);
    if (!totals.isEmpty()) {
        QStringList line(columns + 1);
        line[0] = totals;
        line[columns] = QString(wirs::printcode::TextRow);
        grid.append(line);
    }
    for (qsizetype r = 0; r < table.size(); ++r) {
        QStringList row = table[r];
        // Only the title row (r == 0) gets an empty line above it and bold type; player rows leave
        // the code cell empty.
        row.append(r == 0 ? QString(wirs::printcode::EmptyLineBefore) + wirs::printcode::Bold : QString());
        grid.append(row);
    }

    using wirs::Justification;
    // Seven justifications for the fixed columns in column order, then one Right for each points
    // column.
    printout.justifications = {Justification::Right, Justification::Left, Justification::Left,
                               Justification::Right, Justification::Left, Justification::Left,
                               Justification::Right};
    for (int i = 0; i < classification.pointsColumnCount(); ++i)
        printout.justifications.append(Justification::Right);
    return printout;
}

} // namespace cyklar
