#pragma once

#include "RegisterStore.h"

#include <QString>
#include <QStringView>
#include <string_view>
#include <vector>

namespace wirs {

// The live rows of a store by identifier, so that an identifier is found by binary search
// whatever order the view shows. Rows added during a bulk wait aside, found by hashing, until
// settle() merges them in: an import of many thousands of records would otherwise shift the
// ordered rows once per record.
class RegisterIdIndex {
public:
    explicit RegisterIdIndex(const RegisterStore &store) : m_store(store) {}

    // Identifiers order by their UTF-16 code units, as zero-padded digits order by value.
    static int compare(QStringView a, QStringView b)
    {
        return std::u16string_view(a.utf16(), size_t(a.size()))
            .compare(std::u16string_view(b.utf16(), size_t(b.size())));
    }
    // Identifier order of two rows; rows of one identifier by their number. Inline: every
    // binary search over the identifiers or a view in identifier order runs on it.
    bool before(int rowA, int rowB) const
    {
        const int c = compare(idOf(rowA), idOf(rowB));
        return c < 0 || (c == 0 && rowA < rowB);
    }

    // Takes every row of the store (all live, as after a fresh read).
    void rebuild();
    void clear();
    void add(int row, bool inBulk);
    void forget(int row); // call before the row's identifier changes or the row dies
    void settle();        // rows added during a bulk join the order

    // The settled rows in identifier order.
    const std::vector<int> &ordered() const { return m_order; }
    // Live rows carrying the identifier, oldest first (more than one only when another program
    // deleted a row that this one still holds and then one of them stored the identifier again).
    std::vector<int> rowsWithId(QStringView id) const;
    // The newest of them (what was stored last), or -1.
    int newestRowWithId(QStringView id) const;

private:
    // Slots of the bulk table hold a row number or one of these.
    static constexpr int EmptySlot = -1;
    static constexpr int RemovedSlot = -2;

    QStringView idOf(int row) const { return m_store.text(row, int(Field::ID)); }
    void sortById();
    std::vector<int>::const_iterator lowerBound(QStringView id) const;
    // The slot holding a bulk row with the identifier, or -1.
    qsizetype findBulkSlot(QStringView id) const;
    void growBulkTable();

    const RegisterStore &m_store;
    std::vector<int> m_order;
    // Open addressing over row numbers: the identifiers stay in the store, so a row added
    // costs no allocation of its own.
    std::vector<int> m_bulkSlots;
    qsizetype m_bulkLive = 0;
    qsizetype m_bulkUsed = 0; // live and removed slots
};

} // namespace wirs
