/*
 * Builds a register on disk for tests. makeRegister creates the table in a directory and opens it,
 * then for each Player appends a record, sets six text fields and posts it before the next one.
 */
#pragma once

#include "RegisterTable.h"

#include <QString>
#include <initializer_list>

namespace cyklar::test {

// One register row as text: the six values written to the ID, first name, surname, WK, district
// and info fields.
struct Player {
    QString id, firstName, surname, wk, district, info;
};

// Creates a register in `directory` holding the players.
inline void makeRegister(const QString &directory, std::initializer_list<Player> players)
{
    wirs::RegisterTable::create(directory);
    wirs::RegisterTable table;
    table.open(directory);
    for (const Player &p : players) {
        table.append();
        table.setFieldText(int(wirs::Field::ID), p.id);
        table.setFieldText(int(wirs::Field::IMIE), p.firstName);
        table.setFieldText(int(wirs::Field::NAZWISKO), p.surname);
        table.setFieldText(int(wirs::Field::WK), p.wk);
        table.setFieldText(int(wirs::Field::OKREG), p.district);
        table.setFieldText(int(wirs::Field::INFO), p.info);
        table.post();
    }
}

} // namespace cyklar::test
