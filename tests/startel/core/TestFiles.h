#pragma once

#include <QByteArray>
#include <QList>
#include <QtEndian>

// Tournament files as the scoring program writes them, for tests that need one beside a start list.
namespace startel::test {

// Seven unused numbers, the number of entries, seven unused numbers, the start numbers.
inline QByteArray indFile(const QList<int> &numbers, const QByteArray &count = {})
{
    QByteArray out = "1 2 3 4 5 6 7 " + (count.isEmpty() ? QByteArray::number(numbers.size()) : count) +
                     "\r\n9 10 11 12 13 14 15\r\n";
    for (int n : numbers)
        out += QByteArray::number(n) + "\r\n";
    return out;
}

// Little-endian words: the number of teams, five unused, the players per team, three unused,
// the team numbers.
inline QByteArray tinFile(int teams, int players, const QList<int> &numbers)
{
    QList<quint16> words = {quint16(teams), 0, 0, 0, 0, 0, quint16(players), 0, 0, 0};
    for (int n : numbers)
        words << quint16(n);
    QByteArray out(words.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < words.size(); ++i)
        qToLittleEndian(words[i], out.data() + 2 * i);
    return out;
}

} // namespace startel::test
