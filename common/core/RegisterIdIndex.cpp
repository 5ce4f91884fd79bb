#include "RegisterIdIndex.h"

#include <algorithm>
#include <cstdint>

namespace wirs {

void RegisterIdIndex::rebuild()
{
    m_bulk.clear();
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
    m_bulk.clear();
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
        return before(a.row, b.row);
    });
    for (size_t i = 0; i < keys.size(); ++i)
        m_order[i] = keys[i].row;
}

void RegisterIdIndex::settle()
{
    if (m_bulk.isEmpty())
        return;
    const auto middle = m_order.size();
    for (const int row : std::as_const(m_bulk))
        m_order.push_back(row);
    m_bulk.clear();
    const auto byId = [this](int a, int b) { return before(a, b); };
    std::sort(m_order.begin() + qsizetype(middle), m_order.end(), byId);
    std::inplace_merge(m_order.begin(), m_order.begin() + qsizetype(middle), m_order.end(), byId);
}

std::vector<int>::const_iterator RegisterIdIndex::lowerBound(QStringView id) const
{
    return std::lower_bound(m_order.begin(), m_order.end(), id,
                            [this](int row, QStringView value) { return compare(idOf(row), value) < 0; });
}

std::vector<int> RegisterIdIndex::rowsWithId(QStringView id) const
{
    std::vector<int> rows;
    for (auto it = lowerBound(id); it != m_order.end() && idOf(*it) == id; ++it)
        rows.push_back(*it);
    if (!m_bulk.isEmpty()) {
        if (const auto it = m_bulk.constFind(id.toString()); it != m_bulk.cend())
            rows.push_back(*it);
    }
    return rows;
}

void RegisterIdIndex::add(int row, bool inBulk)
{
    if (inBulk) {
        m_bulk.insert(idOf(row).toString(), row);
        return;
    }
    const auto it =
        std::upper_bound(m_order.begin(), m_order.end(), row, [this](int a, int b) { return before(a, b); });
    m_order.insert(it, row);
}

void RegisterIdIndex::forget(int row)
{
    const QStringView id = idOf(row);
    if (!m_bulk.isEmpty()) {
        if (const auto it = m_bulk.find(id.toString()); it != m_bulk.end() && *it == row) {
            m_bulk.erase(it);
            return;
        }
    }
    for (auto it = lowerBound(id); it != m_order.end() && idOf(*it) == id; ++it) {
        if (*it == row) {
            m_order.erase(it);
            return;
        }
    }
}

} // namespace wirs
