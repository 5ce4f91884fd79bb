#pragma once

#include "RegisterSchema.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace wirs {

class RegisterIdIndex;
class RegisterStore;

// The visible rows of a register in the order of the selected index, with the filter applied.
// The first sortedCount() rows are in index order; beyond them lie the records posted during
// a bulk, in posting order, until the next rebuild sorts them in.
//
// It only keeps the list: it announces nothing and knows no current record. The cursor over
// it asks where a change will land, announces it, and then makes it.
class RegisterView {
public:
    using Filter = std::function<bool(const PlayerRecord &)>;

    RegisterView(const RegisterStore &store, const RegisterIdIndex &ids) : m_store(store), m_ids(ids) {}

    // Index order from the next rebuild on.
    void setIndex(const IndexDef &index);
    QString indexName() const { return m_indexName; }
    void setFilter(Filter predicate) { m_filter = std::move(predicate); }
    void setFiltered(bool on) { m_filtered = on; }
    bool isFiltered() const { return m_filtered; }
    // Whether the filter lets a row be seen.
    bool accepts(int row) const;

    // Takes the settled rows of the identifier index, filters and sorts them.
    void rebuild();
    void clear();

    int size() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    int rowAt(int position) const { return m_rows[size_t(position)]; }
    // All rows are in index order (nothing posted in a bulk waits at the end).
    bool isSorted() const { return m_sortedCount == size(); }

    // Where a visible row stands, or -1.
    int positionOf(int row) const;
    // Whether a row whose key changed may stay at the position without breaking the order.
    bool fitsAt(int position, int row) const;
    // Where insert() puts a row: its place in the order, or the end during a bulk.
    int insertPosition(int row, bool inBulk) const;
    void insert(int position, int row, bool inBulk);
    void remove(int position);

    // The first position in view order whose field matches the value, or -1.
    int find(int field, QStringView value, LocateOptions options) const;

private:
    int compareKeys(int a, int b) const;
    bool less(int a, int b) const;
    // Every live row in the order of the selected index, unfiltered. Sorting a large register
    // by a collated field takes tens of milliseconds, and the type-ahead switches between the
    // surname and identifier orders at every first keystroke, so each order is kept until the
    // rows change.
    const std::vector<int> &orderedRows();
    void sort(std::vector<int> &rows) const;
    bool matches(int row, int field, QStringView value, bool partial, bool caseless) const;

    const RegisterStore &m_store;
    const RegisterIdIndex &m_ids;
    std::vector<int> m_rows;
    int m_sortedCount = 0;
    QString m_indexName;
    int m_orderField = int(Field::ID);
    Filter m_filter;
    bool m_filtered = false;
    mutable PlayerRecord m_probe; // the record handed to the filter, reused row after row
    struct CachedOrder {
        std::uint64_t generation = 0; // of the store the rows were sorted for; 0: none
        std::vector<int> rows;
    };
    std::array<CachedOrder, FieldCount> m_orders;
};

} // namespace wirs
