#pragma once

#include "RegisterTable.h"

#include <QString>
#include <optional>

namespace startel {

// What the player dialog (and the reconciliation) give for a player of a register.
struct PlayerInput {
    QString firstName;
    QString surname;
    QString coefficient; // text of the chosen coefficient; empty when none is chosen
    QString district;    // empty when none is chosen
    QString info;
    QString club;
};

// The dialog's checks on OK. Trims and capitalises the names and trims the club in place, then
// names the first field that fails: first name, surname, coefficient, district; the info code
// may stay empty.
enum class PlayerField { None, FirstName, Surname, Coefficient, District };
PlayerField checkPlayerInput(PlayerInput &input);

// The local-ID counter: the larger of 90000 and the largest identifier of the local register,
// each read as a decimal number from its leading digits.
int initialLocalCounter(const wirs::RegisterTable &local);
// The counter's number as an identifier: five digits, zero-padded; empty past 99999, which
// does not fit.
QString localIdentifier(int number);

// Writes to a register that leave no half-written row: when the table refuses the record (a
// duplicate identifier, an empty required field, a disk error) the edit is cancelled and the
// register is as it was. The error (when given) is a Polish message with the reason.
//
// Appends a player under `id`: IMIE, NAZWISKO, OKREG, INFO, KLUB as given, WK the coefficient
// as a number (0 when it does not read as one), OKREG "NZ" when `districtNzWhenEmpty` and empty.
bool appendPlayer(wirs::RegisterTable &table, const QString &id, const PlayerInput &input,
                  bool districtNzWhenEmpty, QString *error = nullptr);
// A new player of the local register ("Dodaj"): stored under the counter's next identifier,
// OKREG "NZ" when empty. When another program has taken that identifier meanwhile, the register
// is read again, the counter moves past the highest identifier in it and the player is stored
// under the next free one, so that what the director typed is never thrown away. The counter
// follows what was stored; `id` (when given) receives the identifier used.
bool appendNewLocalPlayer(wirs::RegisterTable &local, int &counter, const PlayerInput &input, QString *id,
                          QString *error = nullptr);
// Puts the current record into edit and stores the input in it (ID stays).
bool correctCurrentPlayer(wirs::RegisterTable &table, const PlayerInput &input, bool districtNzWhenEmpty,
                          QString *error = nullptr);

} // namespace startel
