/*
 * Keeps the list of visible store rows in the selected index's order and answers where rows stand
 * or would go. rebuild() takes the identifier-ordered rows, sorts them by the index key (cached
 * per field until the store's generation changes), and keeps those the filter accepts. insert()
 * and remove() then keep m_sortedCount so that the first m_sortedCount rows stay in order while
 * rows posted in a bulk wait at the end. find() uses binary search on the sorted prefix when the
 * searched field is the order field and falls back to a linear scan otherwise.
 */
#include "RegisterView.h"

#include "PolishCollation.h"
#include "RegisterIdIndex.h"
#include "RegisterStore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace wirs {

namespace {

constexpr int IdField = int(Field::ID);
constexpr int WkField = int(Field::WK);

// An empty coefficient sorts before every number.
int compareNumbers(double a, double b)
{
    const bool emptyA = std::isnan(a), emptyB = std::isnan(b);
    // Empty against a number: a NaN against 2 gives 0 - 1 = -1, so the empty one comes first; two
    // empties compare equal.
    if (emptyA || emptyB)
        return int(emptyB) - int(emptyA);
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

void RegisterView::setIndex(const IndexDef &index)
{
    m_indexName = QString::fromUtf16(index.name);
    m_orderField = int(index.field);
}

bool RegisterView::accepts(int row) const
{
    if (!m_filtered || !m_filter)
        return true;
    // The one probe record is refilled for each row instead of building a record per row.
    m_store.fill(row, m_probe);
    return m_filter(m_probe);
}

// Order ---------------------------------------------------------------------------------------

int RegisterView::compareKeys(int a, int b) const
{
    // Under identifier order every key ties, leaving the decision to the identifier index in
    // less().
    if (m_orderField == IdField)
        return 0;
    if (m_orderField == WkField)
        return compareNumbers(m_store.wk(a), m_store.wk(b));
    return collation::compare(m_store.text(a, m_orderField), m_store.text(b, m_orderField));
}

// The view's order: the index key, then the identifier.
bool RegisterView::less(int a, int b) const
{
    const int c = compareKeys(a, b);
    // Rows with equal keys fall back to identifier order, so two rows are unordered only when
    // before() puts neither first.
    return c < 0 || (c == 0 && m_ids.before(a, b));
}

void RegisterView::sort(std::vector<int> &rows) const
{
    // The rows come in identifier order, so a stable sort on the key alone leaves equal keys
    // ordered by identifier.
    if (m_orderField == IdField)
        return;
    if (m_orderField == WkField) {
        std::stable_sort(rows.begin(), rows.end(),
                         [this](int a, int b) { return compareNumbers(m_store.wk(a), m_store.wk(b)) < 0; });
        return;
    }
    // Collation keys computed once per row, back to back in one buffer: comparing them is a
    // plain lexicographic compare instead of a weight lookup per character per comparison.
    struct Entry {
        std::uint32_t start;
        std::uint32_t length;
        int row;
    };
    std::vector<std::uint32_t> keys;
    std::vector<Entry> entries;
    entries.reserve(rows.size());
    for (const int row : rows) {
        // Offset of this row's key in the shared buffer; its length is what appendKey() added.
        const auto start = std::uint32_t(keys.size());
        collation::appendKey(m_store.text(row, m_orderField), keys);
        entries.push_back({start, std::uint32_t(keys.size()) - start, row});
    }
    std::stable_sort(entries.begin(), entries.end(), [&keys](const Entry &a, const Entry &b) {
        // Slices compare element by element; a key that is a prefix of another sorts first.
        return std::lexicographical_compare(keys.begin() + a.start, keys.begin() + a.start + a.length,
                                            keys.begin() + b.start, keys.begin() + b.start + b.length);
    });
    // Only the row numbers go back, now in key order.
    for (size_t i = 0; i < entries.size(); ++i)
        rows[i] = entries[i].row;
}

const std::vector<int> &RegisterView::orderedRows()
{
    // Identifier order needs no sorting, so the index's own list is returned and nothing is
    // cached.
    if (m_orderField == IdField)
        return m_ids.ordered();
    CachedOrder &cached = m_orders[size_t(m_orderField)];
    // A generation that differs from the store's means the rows changed since this order was
    // sorted; 0 never matches a live generation's cache, so an unused slot is always resorted.
    if (cached.generation != m_store.generation()) {
        cached.rows = m_ids.ordered();
        sort(cached.rows);
        cached.generation = m_store.generation();
    }
    return cached.rows;
}

// Rows ----------------------------------------------------------------------------------------

void RegisterView::rebuild()
{
    const std::vector<int> &ordered = orderedRows();
    m_rows.clear();
    m_rows.reserve(ordered.size());
    // The filter is applied after sorting, so the cached order stays valid when the filter
    // changes.
    for (const int row : ordered) {
        if (accepts(row))
            m_rows.push_back(row);
    }
    // After a rebuild no bulk rows are pending: the whole list is in order.
    m_sortedCount = size();
}

void RegisterView::clear()
{
    m_rows.clear();
    m_sortedCount = 0;
    // Dropping the cached orders forces the next rebuild to sort again.
    m_orders = {};
}

int RegisterView::positionOf(int row) const
{
    const auto sortedEnd = m_rows.begin() + m_sortedCount;
    // The first row not before this one in the sorted prefix; the walk then covers the rows that
    // compare equal to it, such as stale rows sharing an identifier, checking each for identity.
    auto it = std::lower_bound(m_rows.begin(), sortedEnd, row, [this](int a, int b) { return less(a, b); });
    for (; it != sortedEnd && !less(row, *it); ++it) {
        if (*it == row)
            return int(it - m_rows.begin());
    }
    // Rows posted in a bulk are not in order, so the tail is searched linearly.
    const auto tail = std::find(sortedEnd, m_rows.end(), row);
    return tail == m_rows.end() ? -1 : int(tail - m_rows.begin());
}

bool RegisterView::fitsAt(int position, int row) const
{
    // A row in the unsorted tail may stand anywhere.
    if (position >= m_sortedCount)
        return true;
    // The row must come strictly after its left neighbour and before its right one; a neighbour
    // beyond the sorted prefix is not compared.
    return (position == 0 || less(rowAt(position - 1), row)) &&
           (position + 1 >= m_sortedCount || less(row, rowAt(position + 1)));
}

int RegisterView::insertPosition(int row, bool inBulk) const
{
    if (inBulk)
        return size();
    const auto sortedEnd = m_rows.begin() + m_sortedCount;
    // upper_bound places the row after all rows that compare equal to it.
    return int(std::upper_bound(m_rows.begin(), sortedEnd, row, [this](int a, int b) { return less(a, b); }) -
               m_rows.begin());
}

void RegisterView::insert(int position, int row, bool inBulk)
{
    m_rows.insert(m_rows.begin() + position, row);
    // Only an in-order insert into or right after the sorted prefix extends it; bulk inserts join
    // the tail.
    if (position <= m_sortedCount && !inBulk)
        ++m_sortedCount;
}

void RegisterView::remove(int position)
{
    m_rows.erase(m_rows.begin() + position);
    // Removing from the sorted prefix shrinks it; the rest stays in order.
    if (position < m_sortedCount)
        --m_sortedCount;
}

// Locate --------------------------------------------------------------------------------------

bool RegisterView::matches(int row, int field, QStringView value, bool partial, bool caseless) const
{
    QString number;
    QStringView text;
    if (field == WkField) {
        // The coefficient is matched on its text form, as the value arrives as text.
        number = RegisterStore::numberText(m_store.wk(row));
        text = number;
    } else {
        text = m_store.text(row, field);
    }
    if (caseless)
        return partial ? collation::startsWithFolded(text, value) : collation::equalsFolded(text, value);
    return partial ? text.startsWith(value) : text == value;
}

int RegisterView::find(int field, QStringView value, LocateOptions options) const
{
    const bool partial = options.testFlag(LocateOption::PartialKey);
    // Folding changes nothing in a text without cased letters (identifiers, codes).
    const bool caseless =
        options.testFlag(LocateOption::CaseInsensitive) && collation::hasCasedCharacter(value);

    // An exact identifier goes straight to the index's rows with that identifier; the smallest
    // visible position wins and hidden rows (positionOf -1) are skipped.
    if (field == IdField && !partial && !caseless) {
        int best = -1;
        for (const int row : m_ids.rowsWithId(value)) {
            const int p = positionOf(row);
            if (p >= 0 && (best < 0 || p < best))
                best = p;
        }
        return best;
    }

    int scanFrom = 0;
    const auto sortedEnd = m_rows.begin() + m_sortedCount;
    if (field == m_orderField && field == IdField && !caseless) {
        // In identifier order the identifiers that begin with a text lie together.
        const auto it = std::lower_bound(m_rows.begin(), sortedEnd, value, [this](int row, QStringView v) {
            return RegisterIdIndex::compare(m_store.text(row, IdField), v) < 0;
        });
        // Only the first identifier not below the value is tried: if no identifier starting with
        // the value sits there, none does in the sorted prefix.
        if (it != sortedEnd && matches(*it, field, value, partial, caseless))
            return int(it - m_rows.begin());
        // The sorted prefix holds no match, so only the bulk tail is scanned.
        scanFrom = m_sortedCount;
    } else if (field == m_orderField && field != WkField && field != IdField) {
        // Every text that matches has the value's weights (as a prefix when partial), and those
        // texts lie together in the index order.
        auto it = std::lower_bound(m_rows.begin(), sortedEnd, value, [this, field](int row, QStringView v) {
            return collation::compare(m_store.text(row, field), v) < 0;
        });
        // Walk the run of rows whose collated text equals the value, or begins with it when
        // partial, returning the first that also passes the exact or folded match.
        for (; it != sortedEnd; ++it) {
            const QStringView text = m_store.text(*it, field);
            // Leaving the run means no later row of the sorted prefix can match.
            if (partial ? !collation::startsWith(text, value) : collation::compare(text, value) != 0)
                break;
            if (matches(*it, field, value, partial, caseless))
                return int(it - m_rows.begin());
        }
        scanFrom = m_sortedCount;
    }
    // Without a usable order this scans every row; otherwise only the bulk tail after the sorted
    // prefix.
    for (int p = scanFrom; p < size(); ++p) {
        if (matches(rowAt(p), field, value, partial, caseless))
            return p;
    }
    return -1;
}

} // namespace wirs
