#include "SeriesFiles.h"

#include "TextOutput.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace wirs::generator {

namespace {

QString yesNo(bool value)
{
    return value ? u"TAK"_s : u"NIE"_s;
}

// A comma-list item that keeps its blanks, commas and quotes when read back.
QString listItem(const QString &text)
{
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
    QStringList lines = {u"[Turnieje]"_s, u"IleT=%1"_s.arg(tournaments.size())};
    for (qsizetype n = 0; n < tournaments.size(); ++n) {
        lines.append(u"Nazwa%1=%2"_s.arg(n + 1).arg(tournaments[n].name));
        lines.append(u"Plik%1=%2"_s.arg(n + 1).arg(tournaments[n].resultFile));
    }
    lines.append(QString());
    lines.append(u"[Regulamin]"_s);
    for (qsizetype n = 0; n < tournaments.size(); ++n) {
        if (tournaments[n].tieBreak > 0)
            lines.append(u"Waga%1=%2"_s.arg(tournaments[n].tieBreak).arg(n + 1));
    }
    lines.append(u"Parami="_s + yesNo(!rules.individual));
    lines.append(u"Wszystkie="_s + yesNo(rules.all));
    lines.append(u"Lepsze=%1"_s.arg(rules.best));
    lines.append(u"Maxy=%1"_s.arg(rules.maxy));
    lines.append(u"Impy=%1"_s.arg(rules.impy));
    lines.append(u"Indy=%1"_s.arg(rules.indy));
    lines.append(u"Team=%1"_s.arg(rules.team));
    return crlfLines(lines);
}

QByteArray resultFile(const QString &description, const QList<ResultLine> &results)
{
    QStringList lines = {listItem(description)};
    for (const ResultLine &r : results)
        lines.append(listItem(r.id) + u',' + QString::number(r.points));
    return crlfLines(lines);
}

} // namespace wirs::generator
