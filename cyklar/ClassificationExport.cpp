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

QList<QStringList> classificationTable(const Classification &classification)
{
    const int columns = classification.columnCount();
    QList<QStringList> table;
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

QByteArray classificationTextBytes(const Classification &classification, QString *unmappable)
{
    QByteArray bytes;
    QString missing;
    for (const QStringList &row : classificationTable(classification)) {
        bytes += wirs::cp1250::fromUnicode(wirs::interchange::lineAsWritten(row), &missing);
        bytes += "\r\n";
    }
    if (unmappable) {
        unmappable->clear();
        for (const QChar c : std::as_const(missing))
            if (!unmappable->contains(c))
                unmappable->append(c);
    }
    return bytes;
}

QByteArray classificationHtml(const Classification &classification, const QString &title)
{
    const QList<QStringList> table = classificationTable(classification);
    const auto cell = [](const QString &tag, const QString &text, bool number) {
        const QString align = number ? u" class=\"n\""_s : QString();
        return u"<"_s + tag + align + u'>' + text.toHtmlEscaped() + u"</"_s + tag + u'>';
    };
    // Every column but the name and the player's texts holds a number.
    const auto numeric = [](int column) {
        return column != Classification::ID && column != Classification::Zawodnik &&
               column != Classification::OK && column != Classification::Inf;
    };
    QString html = u"<!DOCTYPE html>\n<html lang=\"pl\">\n<head>\n<meta charset=\"utf-8\">\n<title>"_s +
                   title.toHtmlEscaped() +
                   u"</title>\n<style>\ntable { border-collapse: collapse; }\n"
                   u"th, td { border: 1px solid #888; padding: 2px 6px; }\n"
                   u"td.n, th.n { text-align: right; }\n</style>\n</head>\n<body>\n<h1>"_s +
                   title.toHtmlEscaped() + u"</h1>\n<table>\n"_s;
    for (qsizetype r = 0; r < table.size(); ++r) {
        html += u"<tr>"_s;
        for (qsizetype c = 0; c < table[r].size(); ++c)
            html += cell(r == 0 ? u"th"_s : u"td"_s, table[r][c], numeric(int(c)));
        html += u"</tr>\n"_s;
    }
    html += u"</table>\n</body>\n</html>\n"_s;
    return html.toUtf8();
}

bool isWebPageName(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(u"html"_s, Qt::CaseInsensitive) == 0 ||
           suffix.compare(u"htm"_s, Qt::CaseInsensitive) == 0;
}

bool saveClassificationExport(const QString &path, const Classification &classification, const QString &title,
                              QString *error, QString *unmappable)
{
    if (unmappable)
        unmappable->clear();
    const QByteArray bytes = isWebPageName(path) ? classificationHtml(classification, title)
                                                 : classificationTextBytes(classification, unmappable);
    QString reason;
    if (wirs::saveFileAtomically(path, bytes, &reason))
        return true;
    if (error)
        *error = u"Nie można zapisać pliku \"%1\": %2"_s.arg(QDir::toNativeSeparators(path), reason);
    return false;
}

ClassificationPrintout classificationPrintout(const Classification &classification,
                                              const QString &seriesFileName, QDate today)
{
    const QList<QStringList> table = classificationTable(classification);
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
    title[columns] = QString(wirs::printcode::TextRow);
    grid.append(title);
    for (qsizetype r = 0; r < table.size(); ++r) {
        QStringList row = table[r];
        row.append(r == 0 ? QString(wirs::printcode::EmptyLineBefore) + wirs::printcode::Bold : QString());
        grid.append(row);
    }

    using wirs::Justification;
    printout.justifications = {Justification::Right, Justification::Left, Justification::Left,
                               Justification::Right, Justification::Left, Justification::Left,
                               Justification::Right};
    for (int i = 0; i < classification.pointsColumnCount(); ++i)
        printout.justifications.append(Justification::Right);
    return printout;
}

} // namespace cyklar
