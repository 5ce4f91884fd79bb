#include "TournamentReader.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

// The first four bytes choose the number of teams and the players per team (as a ".TIN" file
// would, up to 65535 each); the rest is the team names file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    const int teams = data[0] | (data[1] << 8);
    const int players = data[2] | (data[3] << 8);
    QByteArray file(reinterpret_cast<const char *>(data + 4), static_cast<qsizetype>(size - 4));
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    const QStringList names = startel::readLteTeamNames(buffer, teams, players);
    if (names.size() != teams)
        __builtin_trap();
    for (const QString &name : names) {
        if (name.size() > 17)
            __builtin_trap();
    }
    return 0;
}
