/*
 * Keeps the row numbers of a RegisterStore in identifier order, with ties broken by row number,
 * reading identifiers from the store on each comparison. Outside a bulk, add and forget edit the
 * ordered vector directly. Inside one, added rows go to a linear-probing table of row numbers,
 * where a later row of an identifier replaces the earlier one, until settle sorts them and merges
 * them in. Lookups search both.
 */
#include "RegisterIdIndex.h"

#include <QHashFunctions>

#include <algorithm>
#include <cstdint>

namespace wirs {

void RegisterIdIndex::rebuild()
{
    m_bulkSlots.clear();
    m_bulkLive = m_bulkUsed = 0;
    m_order.resize(size_t(m_store.size()));
    for (int row = 0; row < m_store.size(); ++row)
        m_order[size_t(row)] = row;
    // A register read in primary-key order needs no sorting at all.
    const auto byId = [this](int a, int b) { return before(a, b); };
    if (!std::is_sorted(m_order.begin(), m_order.end(), byId))
        sortById();
}

void RegisterIdIndex::clear()
{
    m_order.clear();
    m_bulkSlots.clear();
    m_bulkLive = m_bulkUsed = 0;
}

// Sorts on keys packed from the first eight code units of each identifier (all of a five-digit
// one), which keep the text order; only equal keys compare the texts.
void RegisterIdIndex::sortById()
{
    struct Key {
        std::uint64_t high, low;
        int row;
    };
    std::vector<Key> keys;
    keys.reserve(m_order.size());
    for (const int row : m_order) {
        const QStringView id = idOf(row);
        Key key{0, 0, row};
        // For "00042" the units 0x30, 0x30, 0x30, 0x34 fill high as 0x0030003000300034, and '2'
        // lands in the top 16 bits of low; missing units count as 0, so "12" keys below "123", as
        // compare orders them.
        for (qsizetype i = 0; i < 8; ++i) {
            const std::uint64_t unit = i < id.size() ? id[i].unicode() : 0;
            (i < 4 ? key.high : key.low) |= unit << (16 * (3 - i % 4));
        }
        keys.push_back(key);
    }
    std::stable_sort(keys.begin(), keys.end(), [this](const Key &a, const Key &b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        // Keys tie only when the first eight units match (or an identifier holds a zero unit), so
        // before() decides on the full text and then the row number.
        return before(a.row, b.row);
    });
    for (size_t i = 0; i < keys.size(); ++i)
        m_order[i] = keys[i].row;
}

void RegisterIdIndex::settle()
{
    if (m_bulkLive == 0) {
        m_bulkSlots.clear();
        m_bulkUsed = 0;
        return;
    }
    const auto middle = m_order.size();
    for (const int row : m_bulkSlots) {
        if (row >= 0)
            m_order.push_back(row);
    }
    m_bulkSlots.clear();
    m_bulkLive = m_bulkUsed = 0;
    const auto byId = [this](int a, int b) { return before(a, b); };
    std::sort(m_order.begin() + qsizetype(middle), m_order.end(), byId);
    // The settled part is already ordered by before(); sorting only the newcomers and merging
    // costs far less than sorting everything.
    std::inplace_merge(m_order.begin(), m_order.begin() + qsizetype(middle), m_order.end(), byId);
}

std::vector<int>::const_iterator RegisterIdIndex::lowerBound(QStringView id) const
{
    return std::lower_bound(m_order.begin(), m_order.end(), id,
                            [this](int row, QStringView value) { return compare(idOf(row), value) < 0; });
}

qsizetype RegisterIdIndex::findBulkSlot(QStringView id) const
{
    if (m_bulkLive == 0)
        return -1;
    const size_t mask = m_bulkSlots.size() - 1;
    // The size is a power of two (64, then doubled), so masking takes the remainder; removed slots
    // are stepped past, not stopped at, so rows placed beyond them stay reachable.
    for (size_t i = qHash(id) & mask;; i = (i + 1) & mask) {
        const int row = m_bulkSlots[i];
        if (row == EmptySlot)
            return -1;
        if (row >= 0 && idOf(row) == id)
            return qsizetype(i);
    }
}

// Doubles the table when live rows fill it, else only sweeps the removed slots away; either
// way at most half the slots are in use afterwards, so every probe ends at an empty one.
void RegisterIdIndex::growBulkTable()
{
    std::vector<int> old;
    old.swap(m_bulkSlots);
    size_t size = std::max<size_t>(old.size(), 64);
    // For example, 32 live rows in 64 slots give 33*2 = 66 > 64, so the table grows to 128.
    while (size_t(m_bulkLive + 1) * 2 > size)
        size *= 2;
    m_bulkSlots.assign(size, EmptySlot);
    m_bulkUsed = m_bulkLive;
    const size_t mask = size - 1;
    for (const int row : old) {
        if (row < 0)
            continue;
        size_t i = qHash(idOf(row)) & mask;
        while (m_bulkSlots[i] != EmptySlot)
            i = (i + 1) & mask;
        m_bulkSlots[i] = row;
    }
}

std::vector<int> RegisterIdIndex::rowsWithId(QStringView id) const
{
    std::vector<int> rows;
    for (auto it = lowerBound(id); it != m_order.end() && idOf(*it) == id; ++it)
        rows.push_back(*it);
    if (const qsizetype slot = findBulkSlot(id); slot >= 0)
        rows.push_back(m_bulkSlots[size_t(slot)]);
    return rows;
}

int RegisterIdIndex::newestRowWithId(QStringView id) const
{
    if (const qsizetype slot = findBulkSlot(id); slot >= 0)
        return m_bulkSlots[size_t(slot)];
    auto it = lowerBound(id);
    int newest = -1;
    for (; it != m_order.end() && idOf(*it) == id; ++it)
        newest = *it;
    return newest;
}

void RegisterIdIndex::add(int row, bool inBulk)
{
    if (!inBulk) {
        const auto it = std::upper_bound(m_order.begin(), m_order.end(), row,
                                         [this](int a, int b) { return before(a, b); });
        m_order.insert(it, row);
        return;
    }
    // A bulk row that shares its identifier with another replaces it here, as the newer one.
    if (const qsizetype slot = findBulkSlot(idOf(row)); slot >= 0) {
        m_bulkSlots[size_t(slot)] = row;
        return;
    }
    // This is checked before the mask is taken: the first bulk row finds the table empty and makes
    // it 64 slots.
    if (size_t(m_bulkUsed + 1) * 2 > m_bulkSlots.size())
        growBulkTable();
    const size_t mask = m_bulkSlots.size() - 1;
    size_t i = qHash(idOf(row)) & mask;
    // Stops at the first empty or removed slot; a removed one is reused without adding to the used
    // count.
    while (m_bulkSlots[i] >= 0)
        i = (i + 1) & mask;
    if (m_bulkSlots[i] == EmptySlot)
        ++m_bulkUsed;
    m_bulkSlots[i] = row;
    ++m_bulkLive;
}

void RegisterIdIndex::forget(int row)
{
    const QStringView id = idOf(row);
    if (const qsizetype slot = findBulkSlot(id); slot >= 0 && m_bulkSlots[size_t(slot)] == row) {
        // A tombstone, not EmptySlot, because an empty slot would end probes for rows placed past
        // it; m_bulkUsed stays, since the slot is still taken.
        m_bulkSlots[size_t(slot)] = RemovedSlot;
        --m_bulkLive;
        return;
    }
    // The identifier is read from the store, so this must run while the row still carries the one
    // it was indexed under.
    for (auto it = lowerBound(id); it != m_order.end() && idOf(*it) == id; ++it) {
        if (*it == row) {
            m_order.erase(it);
            return;
        }
    }
}

} // namespace wirs
