#pragma once

#include "RegisterDatabase.h"
#include "RegisterTable.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace wirs::test {

// Players as a club's register holds them: Polish letters, optional fields empty in changing
// combinations, coefficients whole and fractional. Identifiers run from `firstId` up, all of
// five digits, so the register's identifier order is the order generated.
inline std::vector<PlayerRecord> generatedPlayers(int count, int firstId = 10001)
{
    using namespace Qt::StringLiterals;
    const QString firstNames[] = {u"Łukasz"_s, u"Żaneta"_s, u"Ścibor"_s, u"Jadwiga"_s, u"Józef"_s};
    const QString surnames[] = {u"Gęślak"_s,  u"Źdźbło"_s, u"Chrząszcz"_s,
                                u"Wąż-Łoś"_s, u"Nowak"_s,  u"Ćwik"_s};
    const QString coefficients[] = {u"0"_s, u"0.5"_s, u"12"_s, u"3.25"_s, u"1"_s};
    const QString districts[] = {u"MA"_s, QString(), u"DŚ"_s};
    const QString clubs[] = {QString(), u"KS Łączność Łódź"_s, u"Brydż Częstochowa"_s, QString()};
    std::vector<PlayerRecord> players;
    for (int i = 0; i < count; ++i) {
        PlayerRecord p;
        p[Field::ID] = QString::number(firstId + i);
        p[Field::IMIE] = firstNames[i % 5];
        p[Field::NAZWISKO] = surnames[i % 6] + (i % 4 == 0 ? QString() : u"ówna"_s);
        p[Field::WK] = coefficients[i % 5];
        p[Field::OKREG] = districts[i % 3];
        p[Field::INFO] = i % 2 ? u"Ż"_s : QString();
        p[Field::KLUB] = clubs[i % 4];
        p[Field::ZNIZKA] = i % 7 == 0 ? u"T"_s : QString();
        p[Field::SKLADKA] = i % 11 == 0 ? u"Ń"_s : QString();
        players.push_back(p);
    }
    return players;
}

// A register at `location` (a folder, made when missing, or a server) holding `players`.
inline void writeRegister(const QString &location, const std::vector<PlayerRecord> &players)
{
    if (!isServerLocation(location)) {
        ASSERT_TRUE(QDir().mkpath(location)) << location.toStdString();
    }
    RegisterTable::create(location);
    RegisterTable table;
    table.open(location);
    table.beginBulk();
    for (const PlayerRecord &p : players)
        table.bulkInsert(p);
    table.endBulk(true);
}

inline QString recordLine(const PlayerRecord &record)
{
    return QStringList(record.fields.begin(), record.fields.end()).join(u'|');
}

inline QStringList recordLines(const std::vector<PlayerRecord> &players)
{
    QStringList lines;
    for (const PlayerRecord &p : players)
        lines << recordLine(p);
    return lines;
}

// Every record of the register at `location` as the engine reads it afresh, in identifier
// order, one line each.
inline QStringList registerLines(const QString &location)
{
    RegisterTable table;
    table.open(location);
    QStringList lines;
    for (int i = 0; i < table.recordCount(); ++i)
        lines << recordLine(table.recordAt(i));
    return lines;
}

} // namespace wirs::test
