#pragma once

#include "PrintGrid.h"
#include "StartList.h"

#include <QStringList>

namespace wirs {
class RegisterTable;
}

namespace startel {

// The captions of the start list's eight columns, as its title row prints them.
QStringList startListCaptions();

// The justification of the ten printed columns; the club column takes no room unless printed.
wirs::Justifications startListJustifications(bool printClub);

// The start list as the grid printer takes it: the title row (bold), then the players, each with
// the federation register's reduced-fee and fee-paid marks ("Zniżka", "Składka"; empty for a
// player the federation register does not hold) and a control cell. Pairs keep their two rows
// on one page; a team starts after an empty line with a bold line of its number and name, kept
// with its players (those with a first name) when they fit. Asks the register by identifier only,
// so nobody's current record moves.
wirs::PrintGrid startListPrintGrid(const StartList &list, const wirs::RegisterTable &federation);

} // namespace startel
