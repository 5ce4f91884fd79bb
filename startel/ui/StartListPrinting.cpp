/*
 * Builds the start list as a printable document and hands it to the shared print routines. Both
 * print commands build their document through startListDocument, so the dialog, the preview and
 * the direct PDF route get the same grid, alignments and file name.
 */
#include "StartListPrinting.h"
#include "Clock.h"

#include "StartListPrint.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace startel {

wirs::PrintDocument startListDocument(const StartList &list, const wirs::RegisterTable &federation,
                                      bool printClub)
{
    wirs::PrintDocument document;
    document.name = u"Lista startowa"_s;
    document.grid = startListPrintGrid(list, federation);
    document.justifications = startListJustifications(printClub);
    // With no tournament path, pdfPath keeps its default. Otherwise completeBaseName drops only
    // the last suffix, so "C:/t/liga.2.inf" gives "C:/t/liga.2.pdf".
    if (!list.tournamentPath.isEmpty()) {
        const QFileInfo tournament(list.tournamentPath);
        document.pdfPath = tournament.dir().filePath(tournament.completeBaseName() + u".pdf"_s);
    }
    return document;
}

wirs::PrintOutcome printStartList(QWidget *parent, wirs::PrintRoute route, const StartList &list,
                                  const wirs::RegisterTable &federation, const wirs::PrintSettings &settings,
                                  bool printClub)
{
    // Returns before any dialog appears or any document is built.
    if (!list.isOpen())
        return wirs::PrintOutcome::Cancelled;
    return wirs::printDocument(parent, route, settings, startListDocument(list, federation, printClub),
                               wirs::today());
}

wirs::PrintOutcome printStartListToPdf(const QString &pdfPath, const StartList &list,
                                       const wirs::RegisterTable &federation,
                                       const wirs::PrintSettings &settings, bool printClub, QDate today,
                                       QString *error)
{
    // The printing date comes from the caller, where printStartList uses wirs::today().
    return wirs::printDocumentToPdf(pdfPath, settings, startListDocument(list, federation, printClub), today,
                                    error);
}

} // namespace startel
