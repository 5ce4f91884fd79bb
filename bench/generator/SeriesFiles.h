#pragma once

#include "SeriesDefinition.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace wirs::generator {

// Writers of a long-term series: its definition file (.ddf, INI text) and the result files
// of its tournaments (.pdx, comma lists). Windows-1250, CR LF; a character it cannot hold
// throws EncodingError.

using SeriesTournament = cyklar::TournamentEntry;
using cyklar::SeriesRules;

// The definition file as the classification program writes it.
QByteArray seriesDefinitionFile(const QList<SeriesTournament> &tournaments, const SeriesRules &rules);

struct ResultLine {
    QString id;
    int points = 0;
};

// Line 1 the description, then "identifier,points" a line.
QByteArray resultFile(const QString &description, const QList<ResultLine> &results);

} // namespace wirs::generator
