/*
 * Builds the series files: the definition goes whole to cyklar::seriesDefinitionBytes, and a
 * result file is the description line, then one id,points line per result, passed to crlfLines.
 */
#include "SeriesFiles.h"

#include "TextOutput.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace wirs::generator {

namespace {

// A comma-list item that keeps its blanks, commas and quotes when read back.
QString listItem(const QString &text)
{
    // Empty text, or text with a blank, control character, quote or comma, is quoted with inner
    // quotes doubled: a"b becomes "a""b".
    bool plain = !text.isEmpty();
    for (QChar c : text) {
        if (c.unicode() <= 32 || c == u'"' || c == u',')
            plain = false;
    }
    if (plain)
        return text;
    QString quoted = text;
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
}

} // namespace

QByteArray seriesDefinitionFile(const QList<SeriesTournament> &tournaments, const SeriesRules &rules)
{
    cyklar::SeriesDefinition definition;
    definition.entries = tournaments;
    definition.rules = rules;
    return cyklar::seriesDefinitionBytes(definition);
}

QByteArray resultFile(const QString &description, const QList<ResultLine> &results)
{
    QStringList lines = {listItem(description)};
    for (const ResultLine &r : results)
        lines.append(listItem(r.id) + u',' + QString::number(r.points));
    return crlfLines(lines);
}

} // namespace wirs::generator
