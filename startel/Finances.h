#pragma once

#include "RegisterSchema.h"
#include "StartList.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <optional>

namespace wirs {
class RegisterTable;
}

namespace startel {

class StartListEditor;

// The entry-fee takings of a tournament: which fee each player of the start list pays, by what
// the two registers say about him, and what the fees typed by the director come to.

// Where a player is listed, in the order of the detail lists on screen.
enum class FeeCategory { Members, Reduced, SchoolYouth, FeeUnpaid, NotMembers };
inline constexpr int FeeCategoryCount = 5;

// The fee rows, top to bottom; the unpaid and the non-members both pay the full fee.
enum class FeeRow { Full, Member, Reduced, SchoolYouth };
inline constexpr int FeeRowCount = 4;

FeeRow feeRowOf(FeeCategory category);

// The category of a player found in the federation register, by his flags: the fee paid
// ("T"), then the reduced fee ("T"), then an "M" anywhere in the info codes; letter case does
// not matter.
FeeCategory memberCategory(const wirs::PlayerRecord &member);

// How a player reads in a detail list: the surname, a blank and the first letter of the first name.
QString listLine(const QString &surname, const QString &firstName);

struct FeeTally {
    // One list per category, sorted without regard to case; equal lines are all kept.
    std::array<QStringList, FeeCategoryCount> lists;
    std::array<int, FeeRowCount> counts{};

    const QStringList &list(FeeCategory category) const { return lists[static_cast<int>(category)]; }
    int count(FeeRow row) const { return counts[static_cast<int>(row)]; }
};

// The players of the start list as they stand in it: every grid row (individual and pairs) or
// the players of every team, team after team.
QList<PlayerRow> startListPlayers(const StartList &list);

// Sorts every player with an identifier into his category. The identifier (trimmed) is looked up
// in the federation register, then in the local one, without moving either register. A player
// the federation does not know is a non-member; when no register knows him either, his line
// is made from the names in the start list (so too when the local register is not open).
// Entries without an identifier are no players. A federation register that is not open cannot
// tell members apart: DatabaseError of kind Closed.
FeeTally tallyFees(const StartList &list, const wirs::RegisterTable &federation,
                   const wirs::RegisterTable &local);
// The same over the list being edited. Teams: the team on show is stored first, as a move of
// the team navigator stores it, so that edits not yet stored are counted (and mark the list as
// changed).
FeeTally tallyFees(StartListEditor &editor, const wirs::RegisterTable &federation,
                   const wirs::RegisterTable &local);

// A fee or count field: trimmed, empty reads as 0; otherwise a whole number that fits an int
// and is not negative, else nothing (invalid).
std::optional<int> readFeeField(QStringView text);

struct FeeFields {
    std::array<QString, FeeRowCount> fees;
    std::array<QString, FeeRowCount> counts;
};

// What the fee rows come to. After an invalid field, or when an amount or a total would not fit
// an int, no row has an amount and both totals are 0.
struct FeeReckoning {
    std::array<std::optional<int>, FeeRowCount> amounts;
    int players = 0;
    int money = 0;

    bool isValid() const { return amounts[0].has_value(); }
};

// Fee times count for each row, top to bottom, and the totals of players and money.
FeeReckoning reckonFees(const FeeFields &fields);

} // namespace startel
