#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace cyklar {

// One player line of a result file: the identifier and the points exactly as written.
struct ResultLine {
    QString id;
    QString points;
    bool operator==(const ResultLine &) const = default;
};

// The result file the scoring program writes for a tournament of a series (".pdx"):
// Windows-1250 comma lists, the first line giving the tournament's description, every further
// line a player identifier and his points.
struct ResultFile {
    QString description;
    QList<ResultLine> lines;
};

// Parses the bytes of a result file. A line ends at LF, CR LF or a lone CR. Lines that do not
// hold both an identifier and points (an empty line, an identifier alone, an empty identifier)
// name no result and are skipped.
ResultFile parseResultFile(const QByteArray &bytes);

// False when the file cannot be opened; a missing result is not reported to the user.
bool readResultFile(const QString &path, ResultFile &result);

} // namespace cyklar
