/*
 * Derives the paths of a tournament's companion files from one path by swapping extensions, and
 * maps extensions to tournament kinds and back. All extension work goes through extensionStart,
 * which takes a dot only when it lies in the last path component, with both slash kinds counting
 * as separators. Lookups upper-case the found extension first, so any case matches. pathForWriting
 * prefers an existing file whose name differs only in case.
 */
#include "TournamentPaths.h"

#include "FileLookup.h"

#include "NameCase.h"
#include "TextConstants.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace startel {

namespace {
qsizetype extensionStart(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    // Both separators count, so "C:\dir.v2\file" has no extension: the dot at 6 lies before the
    // separator at 9, giving -1.
    const qsizetype separator = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return dot > separator ? dot : -1;
}
} // namespace

QString changeExtension(const QString &path, const QString &extension)
{
    const qsizetype dot = extensionStart(path);
    // Without an extension the new one is appended: "A/T" with ".LU2" gives "A/T.LU2".
    return (dot < 0 ? path : path.left(dot)) + extension;
}

QString extensionOf(const QString &path)
{
    const qsizetype dot = extensionStart(path);
    return dot < 0 ? QString() : path.mid(dot);
}

TournamentKind kindOfTournamentFile(const QString &path, bool *loadable)
{
    const QString extension = wirs::upperText(extensionOf(path));
    *loadable = true;
    if (extension == wirs::text(ExtIndividual))
        return TournamentKind::Individual;
    if (extension == wirs::text(ExtPairs))
        return TournamentKind::Pairs;
    if (extension == wirs::text(ExtTeams))
        return TournamentKind::Teams;
    *loadable = false;
    return TournamentKind::Unsupported;
}

QString startListExtension(TournamentKind kind)
{
    // The digit is the kind's underlying integer, so the start-list extension follows the enum's
    // numbering.
    return wirs::text(ExtStartListPrefix) + QString::number(static_cast<int>(kind));
}

QString namesFileExtension(TournamentKind kind)
{
    switch (kind) {
    case TournamentKind::Individual:
        return wirs::text(ExtNamesIndividual);
    case TournamentKind::Pairs:
        return wirs::text(ExtNamesPairs);
    case TournamentKind::Teams:
        return wirs::text(ExtNamesTeams);
    case TournamentKind::Unsupported:
        break;
    }
    // Unsupported has no names file and gets an empty string.
    return {};
}

QString tournamentPathForStartList(const QString &startListPath)
{
    const QString extension = wirs::upperText(extensionOf(startListPath));
    // The extension is compared with each built start-list extension in turn rather than parsed,
    // so only these three map to a tournament file.
    if (extension == startListExtension(TournamentKind::Individual))
        return changeExtension(startListPath, wirs::text(ExtIndividual));
    if (extension == startListExtension(TournamentKind::Pairs))
        return changeExtension(startListPath, wirs::text(ExtPairs));
    if (extension == startListExtension(TournamentKind::Teams))
        return changeExtension(startListPath, wirs::text(ExtTeams));
    return {};
}

QString pathForWriting(const QString &path)
{
    const QString existing = wirs::files::findIgnoringCase(path);
    // When no file matches in any case, the path is used as given.
    return existing.isEmpty() ? path : existing;
}

} // namespace startel
