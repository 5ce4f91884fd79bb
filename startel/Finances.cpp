/*
 * Sorts each start-list player into a fee category by looking him up in the federation register,
 * then the local one, and keeps a name line per category and a head count per fee row. addPlayer
 * updates both together, so each row's count follows from its categories through feeRowOf.
 * Separately, reckonFees parses the typed fee and count fields and multiplies them row by row; any
 * bad field or int overflow voids the whole result.
 */
#include "Finances.h"

#include "NameCase.h"
#include "Numbers.h"
#include "PolishCollation.h"
#include "RegisterTable.h"
#include "StartListEditor.h"

#include <QtNumeric>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace startel {

namespace {

bool isYes(const QString &flag)
{
    // Upper-casing first makes "t" and "T" both yes; any other text, empty included, is no.
    return wirs::upperText(flag) == u"T"_s;
}

void addPlayer(FeeTally &tally, FeeCategory category, QString line)
{
    tally.lists[static_cast<int>(category)].append(std::move(line));
    // Both the unpaid and the non-members land in the Full count, so Full equals the sizes of
    // those two lists added together.
    ++tally.counts[static_cast<int>(feeRowOf(category))];
}

} // namespace

FeeRow feeRowOf(FeeCategory category)
{
    switch (category) {
    case FeeCategory::Members:
        return FeeRow::Member;
    case FeeCategory::Reduced:
        return FeeRow::Reduced;
    case FeeCategory::SchoolYouth:
        return FeeRow::SchoolYouth;
    case FeeCategory::FeeUnpaid:
    case FeeCategory::NotMembers:
        break;
    }
    // FeeUnpaid and NotMembers break out of the switch and reach this line.
    return FeeRow::Full;
}

FeeCategory memberCategory(const wirs::PlayerRecord &member)
{
    // The unpaid check comes first, so a player with ZNIZKA "T" but an unpaid fee is still
    // FeeUnpaid. For example, SKLADKA "t", ZNIZKA "T" and INFO "xm" give SchoolYouth.
    if (!isYes(member[wirs::Field::SKLADKA]))
        return FeeCategory::FeeUnpaid;
    if (!isYes(member[wirs::Field::ZNIZKA]))
        return FeeCategory::Members;
    if (wirs::upperText(member[wirs::Field::INFO]).contains(u'M'))
        return FeeCategory::SchoolYouth;
    return FeeCategory::Reduced;
}

QString listLine(const QString &surname, const QString &firstName)
{
    // "Kowalski" with "Jan" gives "Kowalski J"; an empty first name leaves a trailing blank.
    return surname + u' ' + firstName.left(1);
}

QList<PlayerRow> startListPlayers(const StartList &list)
{
    return list.kind == TournamentKind::Teams ? list.teamPlayers : list.rows;
}

FeeTally tallyFees(const StartList &list, const wirs::RegisterTable &federation,
                   const wirs::RegisterTable &local)
{
    FeeTally tally;
    for (const PlayerRow &player : startListPlayers(list)) {
        const QString id = wirs::trimText(player[ID]);
        if (id.isEmpty())
            continue;
        if (const std::optional<wirs::PlayerRecord> member = federation.findById(id)) {
            addPlayer(tally, memberCategory(*member),
                      listLine((*member)[wirs::Field::NAZWISKO], (*member)[wirs::Field::IMIE]));
        } else if (const std::optional<wirs::PlayerRecord> known =
                       local.isOpen() ? local.findById(id) : std::nullopt) {
            addPlayer(tally, FeeCategory::NotMembers,
                      listLine((*known)[wirs::Field::NAZWISKO], (*known)[wirs::Field::IMIE]));
        } else {
            // Known to neither register (a register changed since the list was reconciled):
            // the start list still says who he is.
            addPlayer(tally, FeeCategory::NotMembers,
                      listLine(wirs::trimText(player[Nazwisko]), wirs::trimText(player[Imie])));
        }
    }
    // Each category is sorted on its own; lines are never merged across categories.
    for (QStringList &lines : tally.lists) {
        // Stable, so that equal lines stay side by side as they came.
        std::stable_sort(lines.begin(), lines.end(), [](const QString &a, const QString &b) {
            return wirs::collation::compare(a, b) < 0;
        });
    }
    return tally;
}

FeeTally tallyFees(StartListEditor &editor, const wirs::RegisterTable &federation,
                   const wirs::RegisterTable &local)
{
    return tallyFees(editor.storedStartList(), federation, local);
}

std::optional<int> readFeeField(QStringView text)
{
    const QString trimmed = wirs::trimText(text);
    // An untouched field counts as zero, not as an error.
    if (trimmed.isEmpty())
        return 0;
    const std::optional<int> number = wirs::parseInteger(trimmed);
    if (!number || *number < 0)
        return std::nullopt;
    return number;
}

FeeReckoning reckonFees(const FeeFields &fields)
{
    FeeReckoning result;
    for (int row = 0; row < FeeRowCount; ++row) {
        const std::optional<int> fee = readFeeField(fields.fees[row]);
        // The count is read only once the fee is valid; either one failing ends the reckoning.
        const std::optional<int> count = fee ? readFeeField(fields.counts[row]) : std::nullopt;
        int amount = 0;
        // An amount or total past the range of int would show as a wrapped, wrong number of
        // money; it counts as a field in error instead.
        if (!count || qMulOverflow(*fee, *count, &amount) ||
            qAddOverflow(result.players, *count, &result.players) ||
            qAddOverflow(result.money, amount, &result.money))
            return {};
        result.amounts[row] = amount;
    }
    return result;
}

} // namespace startel
