#pragma once

#include "StartList.h"

#include <QString>

namespace startel {

// Extensions of the files of one tournament, as the scoring program spells them.
inline constexpr char16_t ExtIndividual[] = u".IND";
inline constexpr char16_t ExtPairs[] = u".INF";
inline constexpr char16_t ExtTeams[] = u".TIN";
inline constexpr char16_t ExtUnsupported[] = u".INFO";
inline constexpr char16_t ExtStartListPrefix[] = u".LU";
inline constexpr char16_t ExtNamesIndividual[] = u".LZA";
inline constexpr char16_t ExtNamesPairs[] = u".LUC";
inline constexpr char16_t ExtNamesTeams[] = u".LTE";
inline constexpr char16_t ExtFullNames[] = u".BAI";

// The path with everything from the last "." of its file name replaced by `extension`
// (appended when the file name has no ".").
QString changeExtension(const QString &path, const QString &extension);

// The extension of the file name, from its last "." on; empty when there is none.
QString extensionOf(const QString &path);

// The kind a tournament file's extension names (any case). `loadable` is false for ".INFO"
// and for every extension that is no tournament's; then the kind is Unsupported.
TournamentKind kindOfTournamentFile(const QString &path, bool *loadable);

// ".LU1", ".LU2" or ".LU3".
QString startListExtension(TournamentKind kind);
// ".LZA", ".LUC" or ".LTE".
QString namesFileExtension(TournamentKind kind);

// The tournament file of a start-list path given on the command line (".LU2" -> ".INF", any
// case); empty when the path names no start list.
QString tournamentPathForStartList(const QString &startListPath);

// Where to write a file: over the existing file whose name matches without regard to case,
// so that no second file differing only in case appears beside it; else the path itself.
QString pathForWriting(const QString &path);

} // namespace startel
