#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace wirs::generator {

// Writers of a long-term series: its definition file (.ddf, INI text) and the result files
// of its tournaments (.pdx, comma lists). Windows-1250, CR LF; a character it cannot hold
// throws EncodingError.

struct SeriesTournament {
    QString name;
    QString resultFile;
    int tieBreak = 0; // place in the tie-break order, 0 when not in it
};

struct SeriesRules {
    bool individual = true;
    bool all = true;
    int best = 0;
    int maxy = 0;
    int impy = 0;
    int indy = 0;
    int team = 0;
};

// Section "Turnieje" (IleT, Nazwa n, Plik n), then "Regulamin" (Waga k, Parami, Wszystkie,
// Lepsze, Maxy, Impy, Indy, Team), in the order the classification program writes a new file.
QByteArray seriesDefinitionFile(const QList<SeriesTournament> &tournaments, const SeriesRules &rules);

struct ResultLine {
    QString id;
    int points = 0;
};

// Line 1 the description, then "identifier,points" a line.
QByteArray resultFile(const QString &description, const QList<ResultLine> &results);

} // namespace wirs::generator
