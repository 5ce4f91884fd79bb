#pragma once

#include "RegisterSchema.h"
#include "StartList.h"

#include <QString>
#include <functional>

namespace wirs {
class RegisterTable;
}

namespace startel {

class StartListEditor;

// The director's answer to an identifier conflict: the same player as the register's local
// row, with the start list right (1) or the register right (2), or two different players (3).
enum class ConflictChoice { ListIsRight = 1, RegisterIsRight = 2, DifferentPlayers = 3 };

// Brings every row of a freshly loaded start list in line with the registers: refreshes it
// from the register that holds its identifier, settles a disagreement with the local register
// through `resolveConflict`, and enters players that no register knows into the local
// register. Every message for the director (an illegal identifier, a refused write naming the
// row and the reason) goes through `report`; after a refused write it goes on with the next
// row. Runs inside the load: the editor holds the list, the counter is the local-ID counter.
struct ReconciliationCallbacks {
    std::function<ConflictChoice(const PlayerRow &row, const wirs::PlayerRecord &local)> resolveConflict;
    std::function<void(const QString &message)> report;
};

void reconcile(StartListEditor &editor, wirs::RegisterTable &federation, wirs::RegisterTable &local,
               int &localCounter, const ReconciliationCallbacks &callbacks);

} // namespace startel
