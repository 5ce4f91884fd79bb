#include "StartListPrint.h"

#include "NameCase.h"
#include "RegisterTable.h"

using namespace Qt::StringLiterals;

namespace startel {

namespace {

const QString TitleCodes = u"B"_s;
// The first row of a pair keeps itself and its partner's row together.
const QString PairCodes = u"J"_s;
// A team line: an empty line before it, bold, a text row, kept with the players below it.
const QString TeamCodes = u"EBTJ"_s;

QStringList titleRow()
{
    return startListCaptions() << u"Zniżka"_s << u"Składka"_s << TitleCodes;
}

QStringList playerRow(const PlayerRow &row, const wirs::RegisterTable &federation, const QString &codes)
{
    QStringList cells(row.begin(), row.end());
    QString reduced;
    QString paid;
    // A closed federation register marks nobody; the window says so before it prints.
    if (!row[ID].isEmpty() && federation.isOpen()) {
        if (const auto record = federation.findById(row[ID])) {
            reduced = (*record)[wirs::Field::ZNIZKA];
            paid = (*record)[wirs::Field::SKLADKA];
        }
    }
    cells << reduced << paid << codes;
    return cells;
}

void addTeams(wirs::PrintGrid &grid, const StartList &list, const wirs::RegisterTable &federation)
{
    for (int t = 0; t < list.teamCount(); ++t) {
        QList<const PlayerRow *> printed;
        for (int j = 0; j < list.rowsPerEntry; ++j) {
            const qsizetype slot = qsizetype(t) * list.rowsPerEntry + j;
            if (slot < list.teamPlayers.size() && !wirs::trimText(list.teamPlayers[slot][Imie]).isEmpty())
                printed << &list.teamPlayers[slot];
        }
        QStringList teamLine(ColumnCount + 3);
        teamLine[0] = list.entries.value(t);
        teamLine[1] = list.teamNames.value(t);
        teamLine.back() = TeamCodes + QString::number(printed.size());
        grid << teamLine;
        for (const PlayerRow *player : printed)
            grid << playerRow(*player, federation, QString());
    }
}

} // namespace

QStringList startListCaptions()
{
    return {u"NR"_s, u"Imię"_s, u"Nazwisko"_s, u"WK"_s, u"Okr"_s, u"Info"_s, u"Klub"_s, u"ID"_s};
}

wirs::Justifications startListJustifications(bool printClub)
{
    using J = wirs::Justification;
    return {J::Right,  J::Left,   J::Left,  J::Right, J::Left, J::Left, printClub ? J::Left : J::NoPrint,
            J::Center, J::Center, J::Center};
}

wirs::PrintGrid startListPrintGrid(const StartList &list, const wirs::RegisterTable &federation)
{
    wirs::PrintGrid grid;
    grid << titleRow();
    if (list.kind == TournamentKind::Teams) {
        addTeams(grid, list, federation);
        return grid;
    }
    const bool pairs = list.kind == TournamentKind::Pairs;
    for (qsizetype i = 0; i < list.rows.size(); ++i) {
        // Grid row i + 1; rows 1, 3, 5... open a pair.
        const bool opensPair = pairs && i % 2 == 0;
        grid << playerRow(list.rows[i], federation, opensPair ? PairCodes : QString());
    }
    return grid;
}

} // namespace startel
