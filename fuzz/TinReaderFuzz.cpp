/*
 * Fuzz target for the tin parser: it feeds arbitrary bytes to parseTin and traps when an accepted
 * result holds more team numbers than the input's size allows, a players-per-team count outside 0
 * to 65535, or numbers that sortEntryNumbers leaves out of order.
 */
#include "TournamentReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::optional<startel::TinContents> tin = startel::parseTin(bytes);
    // Whatever it accepts, it read from within the input.
    if (tin && 2 * (10 + tin->teamNumbers.size()) > bytes.size())
        __builtin_trap();
    if (!tin)
        return 0;
    if (tin->playersPerTeam < 0 || tin->playersPerTeam > 65535)
        __builtin_trap();
    startel::EntryNumbers numbers = tin->teamNumbers;
    startel::sortEntryNumbers(numbers);
    for (qsizetype i = 1; i < numbers.size(); ++i) {
        const auto &a = numbers[i - 1];
        const auto &b = numbers[i];
        // The expected order puts shorter numbers first and compares equal lengths with the
        // elements' own operator>, so "9" must come before "10".
        if (a.size() > b.size() || (a.size() == b.size() && a > b))
            __builtin_trap();
    }
    return 0;
}
