/*
 * Gives GoogleTest a readable form of three series types, so a failed comparison prints their
 * fields rather than raw bytes. GoogleTest finds a PrintTo by argument-dependent lookup on its
 * first parameter.
 */
#pragma once

#include "ResultFile.h"
#include "SeriesDefinition.h"
#include "TestPrinting.h"

#include <QString>
#include <QStringList>
#include <ostream>

// Readable values in test failures.
namespace cyklar {

inline void PrintTo(const TournamentEntry &e, std::ostream *os)
{
    *os << "{\"" << e.name.toStdString() << "\", \"" << e.resultFile.toStdString() << "\", " << e.tieBreak
        << "}";
}

inline void PrintTo(const SeriesRules &r, std::ostream *os)
{
    *os << "{individual " << r.individual << ", all " << r.all << ", best " << r.best << ", maxy " << r.maxy
        << ", impy " << r.impy << ", indy " << r.indy << ", team " << r.team << "}";
}

inline void PrintTo(const ResultLine &l, std::ostream *os)
{
    *os << "{\"" << l.id.toStdString() << "\", \"" << l.points.toStdString() << "\"}";
}

} // namespace cyklar
