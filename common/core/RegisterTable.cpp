#include "RegisterTable.h"

#include "AliasMap.h"
#include "PolishCollation.h"
#include "RegisterDatabase.h"
#include "RegisterFiles.h"
#include "RegisterStore.h"
#include "SharedSettings.h"


#include <QDir>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace wirs {

namespace {

constexpr std::array<FieldDef, FieldCount> FieldDefs = {{
    {u"ID", 5, true},
    {u"IMIE", 20, true},
    {u"NAZWISKO", 30, true},
    {u"WK", 0, true},
    {u"OKREG", 3, false},
    {u"INFO", 2, false},
    {u"KLUB", 40, false},
    {u"ZNIZKA", 1, false},
    {u"SKLADKA", 1, false},
}};

struct IndexDef {
    const char16_t *name;
    Field field;
};

constexpr std::array<IndexDef, 8> IndexDefs = {{
    {u"", Field::ID},
    {u"IM", Field::IMIE},
    {u"NA", Field::NAZWISKO},
    {u"WK", Field::WK},
    {u"OG", Field::OKREG},
    {u"INF", Field::INFO},
    {u"ZNI", Field::ZNIZKA},
    {u"SKL", Field::SKLADKA},
}};

constexpr double Empty = std::numeric_limits<double>::quiet_NaN();
constexpr int IdField = int(Field::ID);
constexpr int WkField = int(Field::WK);

// Identifiers order by their UTF-16 code units, as zero-padded digits order by value.
int compareRaw(QStringView a, QStringView b)
{
    return std::u16string_view(a.utf16(), size_t(a.size()))
        .compare(std::u16string_view(b.utf16(), size_t(b.size())));
}

// An empty coefficient sorts before every number.
int compareNumbers(double a, double b)
{
    const bool emptyA = std::isnan(a), emptyB = std::isnan(b);
    if (emptyA || emptyB)
        return int(emptyB) - int(emptyA);
    return a < b ? -1 : (b < a ? 1 : 0);
}

double parseNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return Empty;
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        throw DatabaseError(u"'%1' is not a valid floating point value"_s.arg(text));
    return value;
}

void checkPosition(int fieldPosition)
{
    if (fieldPosition < 0 || fieldPosition >= FieldCount)
        throw DatabaseError(u"Field index out of range: %1"_s.arg(fieldPosition));
}

int checkedPosition(QStringView fieldName)
{
    const int position = fieldPosition(fieldName);
    if (position < 0)
        throw DatabaseError(u"Field '%1' not found"_s.arg(fieldName));
    return position;
}

} // namespace

const FieldDef &fieldDef(int position)
{
    return FieldDefs.at(size_t(position));
}

int fieldPosition(QStringView name)
{
    for (int i = 0; i < FieldCount; ++i) {
        if (name.compare(QStringView(FieldDefs[size_t(i)].name), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

DatabaseError::DatabaseError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

struct RegisterTable::Impl {
    explicit Impl(RegisterTable *table) : q(table) {}

    RegisterTable *q;
    std::unique_ptr<RegisterDatabase> db;
    QString directory;
    int busyTimeout = -1;

    RegisterStore store;
    // Live rows by identifier, so that an identifier is found by binary search whatever the
    // view's order. Rows added during a bulk wait in bulkIds until the bulk ends.
    std::vector<int> idOrder;
    QHash<QString, int> bulkIds;

    // The visible rows in view order. view[0, sortedCount) is in index order; beyond it lie
    // the records posted during a bulk, in posting order.
    std::vector<int> view;
    int sortedCount = 0;
    QString index;
    int orderField = IdField;
    std::function<bool(const PlayerRecord &)> filter;
    bool filtered = false;
    PlayerRecord probe; // the record handed to the filter, reused row after row

    int pos = -1;
    bool bof = true;
    bool eof = true;

    State state = State::Inactive;
    PlayerRecord buffer;
    double bufferWk = Empty;
    int editRow = -1;
    QString originalId;
    bool modified = false;

    bool isOpen() const { return db != nullptr; }
    bool isEditing() const { return state == State::Edit || state == State::Insert; }
    void requireOpen() const
    {
        if (!isOpen())
            throw DatabaseError(u"Cannot perform this operation on a closed dataset"_s);
    }
    int currentRow() const { return pos >= 0 && pos < int(view.size()) ? view[size_t(pos)] : -1; }
    QStringView idOf(int row) const { return store.text(row, IdField); }

    // Order -------------------------------------------------------------------------------

    bool idLess(int a, int b) const
    {
        const int c = compareRaw(idOf(a), idOf(b));
        return c < 0 || (c == 0 && a < b);
    }

    int compareKeys(int a, int b) const
    {
        if (orderField == IdField)
            return 0;
        if (orderField == WkField)
            return compareNumbers(store.wk(a), store.wk(b));
        return collation::compare(store.text(a, orderField), store.text(b, orderField));
    }

    // The view's order: the index key, then the identifier.
    bool less(int a, int b) const
    {
        const int c = compareKeys(a, b);
        return c < 0 || (c == 0 && idLess(a, b));
    }

    void sortView()
    {
        // The view comes in identifier order, so a stable sort on the key alone leaves equal
        // keys ordered by identifier.
        if (orderField == IdField)
            return;
        if (orderField == WkField) {
            std::stable_sort(view.begin(), view.end(),
                             [this](int a, int b) { return compareNumbers(store.wk(a), store.wk(b)) < 0; });
            return;
        }
        struct Entry {
            std::uint32_t start;
            std::uint32_t length;
            int row;
        };
        std::vector<std::uint32_t> keys;
        std::vector<Entry> entries;
        entries.reserve(view.size());
        for (const int row : view) {
            const auto start = std::uint32_t(keys.size());
            collation::appendKey(store.text(row, orderField), keys);
            entries.push_back({start, std::uint32_t(keys.size()) - start, row});
        }
        std::stable_sort(entries.begin(), entries.end(), [&keys](const Entry &a, const Entry &b) {
            return std::lexicographical_compare(keys.begin() + a.start, keys.begin() + a.start + a.length,
                                                keys.begin() + b.start, keys.begin() + b.start + b.length);
        });
        for (size_t i = 0; i < entries.size(); ++i)
            view[i] = entries[i].row;
    }

    // Rows and identifiers ------------------------------------------------------------------

    // Reads every row; a failed read leaves what the table held before.
    void load()
    {
        RegisterStore fresh;
        db->readAll([&fresh](const StoredRow &row) { fresh.add(row); });
        store = std::move(fresh);
        bulkIds.clear();
        idOrder.resize(size_t(store.size()));
        for (int row = 0; row < store.size(); ++row)
            idOrder[size_t(row)] = row;
        const auto byId = [this](int a, int b) { return idLess(a, b); };
        if (!std::is_sorted(idOrder.begin(), idOrder.end(), byId))
            sortById();
    }

    // Sorts idOrder on keys packed from the first eight code units of each identifier (all of
    // a five-digit one), which keep the text order; only equal keys compare the texts.
    void sortById()
    {
        struct Key {
            std::uint64_t high, low;
            int row;
        };
        std::vector<Key> keys;
        keys.reserve(idOrder.size());
        for (const int row : idOrder) {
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
            return idLess(a.row, b.row);
        });
        for (size_t i = 0; i < keys.size(); ++i)
            idOrder[i] = keys[i].row;
    }

    void settleBulkIds()
    {
        if (bulkIds.isEmpty())
            return;
        const auto middle = idOrder.size();
        for (const int row : std::as_const(bulkIds))
            idOrder.push_back(row);
        bulkIds.clear();
        const auto byId = [this](int a, int b) { return idLess(a, b); };
        std::sort(idOrder.begin() + qsizetype(middle), idOrder.end(), byId);
        std::inplace_merge(idOrder.begin(), idOrder.begin() + qsizetype(middle), idOrder.end(), byId);
    }

    std::vector<int>::iterator idLowerBound(QStringView id)
    {
        return std::lower_bound(idOrder.begin(), idOrder.end(), id, [this](int row, QStringView value) {
            return compareRaw(idOf(row), value) < 0;
        });
    }

    // Live rows carrying the identifier (more than one only when another program deleted a
    // row that this one still holds and then one of them stored the identifier again).
    std::vector<int> rowsWithId(QStringView id)
    {
        std::vector<int> rows;
        for (auto it = idLowerBound(id); it != idOrder.end() && idOf(*it) == id; ++it)
            rows.push_back(*it);
        if (const auto it = bulkIds.constFind(id.toString()); it != bulkIds.cend())
            rows.push_back(*it);
        return rows;
    }

    void addId(int row)
    {
        if (db->inBulk()) {
            bulkIds.insert(idOf(row).toString(), row);
            return;
        }
        const auto it = std::upper_bound(idOrder.begin(), idOrder.end(), row,
                                         [this](int a, int b) { return idLess(a, b); });
        idOrder.insert(it, row);
    }

    void forgetId(int row)
    {
        const QStringView id = idOf(row);
        if (const auto it = bulkIds.find(id.toString()); it != bulkIds.end() && *it == row) {
            bulkIds.erase(it);
            return;
        }
        for (auto it = idLowerBound(id); it != idOrder.end() && idOf(*it) == id; ++it) {
            if (*it == row) {
                idOrder.erase(it);
                return;
            }
        }
    }

    // Filter --------------------------------------------------------------------------------

    bool accepts(int row)
    {
        if (!filtered || !filter)
            return true;
        store.fill(row, probe);
        return filter(probe);
    }

    // View ----------------------------------------------------------------------------------

    void rebuildView()
    {
        settleBulkIds();
        view.clear();
        view.reserve(idOrder.size());
        for (const int row : idOrder) {
            if (accepts(row))
                view.push_back(row);
        }
        sortView();
        sortedCount = int(view.size());
    }

    // Where a visible row stands, or -1.
    int viewPosition(int row) const
    {
        const auto sortedEnd = view.begin() + sortedCount;
        auto it = std::lower_bound(view.begin(), sortedEnd, row, [this](int a, int b) { return less(a, b); });
        for (; it != sortedEnd && !less(row, *it); ++it) {
            if (*it == row)
                return int(it - view.begin());
        }
        const auto tail = std::find(sortedEnd, view.end(), row);
        return tail == view.end() ? -1 : int(tail - view.begin());
    }

    bool inOrderAt(int p, int row) const
    {
        if (p >= sortedCount)
            return true;
        return (p == 0 || less(view[size_t(p - 1)], row)) &&
               (p + 1 >= sortedCount || less(row, view[size_t(p + 1)]));
    }

    int insertIntoView(int row)
    {
        int p = int(view.size());
        if (!db->inBulk()) {
            p = int(std::upper_bound(view.begin(), view.begin() + sortedCount, row,
                                     [this](int a, int b) { return less(a, b); }) -
                    view.begin());
        }
        Q_EMIT q->recordAboutToBeInserted(p);
        view.insert(view.begin() + p, row);
        if (p <= sortedCount && !db->inBulk())
            ++sortedCount;
        if (pos >= p)
            ++pos;
        Q_EMIT q->recordInserted(p);
        return p;
    }

    void removeFromView(int p)
    {
        Q_EMIT q->recordAboutToBeRemoved(p);
        view.erase(view.begin() + p);
        if (p < sortedCount)
            --sortedCount;
        if (pos > p)
            --pos;
        pos = std::min(pos, int(view.size()) - 1);
        Q_EMIT q->recordRemoved(p);
    }

    void setPosition(int p)
    {
        const int count = int(view.size());
        p = count == 0 ? -1 : std::clamp(p, 0, count - 1);
        bof = eof = count == 0;
        if (p != pos) {
            pos = p;
            Q_EMIT q->currentChanged(pos);
        }
    }

    // Rebuilds the view around fn and puts the given row back as current (or the position).
    template <typename Fn> void resetView(Fn &&fn, int keepRow, int fallbackPosition)
    {
        Q_EMIT q->viewAboutToBeReset();
        fn();
        const int count = int(view.size());
        int p = keepRow >= 0 ? viewPosition(keepRow) : -1;
        if (p < 0)
            p = count == 0 ? -1 : std::clamp(fallbackPosition, 0, count - 1);
        pos = p;
        bof = eof = count == 0;
        Q_EMIT q->viewReset();
        Q_EMIT q->currentChanged(pos);
    }

    void reload(bool keepCurrent)
    {
        const QString currentId = currentRow() >= 0 ? idOf(currentRow()).toString() : QString();
        const int oldPos = pos;
        Q_EMIT q->viewAboutToBeReset();
        try {
            load();
        } catch (...) {
            Q_EMIT q->viewReset();
            throw;
        }
        rebuildView();
        int p = -1;
        if (keepCurrent && !currentId.isNull()) {
            for (const int row : rowsWithId(currentId)) {
                p = viewPosition(row);
                if (p >= 0)
                    break;
            }
        }
        const int count = int(view.size());
        if (p < 0)
            p = count == 0 ? -1 : std::clamp(oldPos, 0, count - 1);
        pos = p;
        bof = eof = count == 0;
        Q_EMIT q->viewReset();
        Q_EMIT q->currentChanged(pos);
    }

    // Locate --------------------------------------------------------------------------------

    bool matches(int row, int field, QStringView value, bool partial, bool caseless) const
    {
        QString number;
        QStringView text;
        if (field == WkField) {
            number = RegisterStore::numberText(store.wk(row));
            text = number;
        } else {
            text = store.text(row, field);
        }
        if (caseless)
            return partial ? collation::startsWithFolded(text, value) : collation::equalsFolded(text, value);
        return partial ? text.startsWith(value) : text == value;
    }

    int find(int field, QStringView value, LocateOptions options)
    {
        const bool partial = options.testFlag(LocateOption::PartialKey);
        // Folding changes nothing in a text without cased letters (identifiers, codes).
        const bool caseless =
            options.testFlag(LocateOption::CaseInsensitive) && collation::hasCasedCharacter(value);

        if (field == IdField && !partial && !caseless) {
            int best = -1;
            for (const int row : rowsWithId(value)) {
                const int p = viewPosition(row);
                if (p >= 0 && (best < 0 || p < best))
                    best = p;
            }
            return best;
        }

        int scanFrom = 0;
        const auto sortedEnd = view.begin() + sortedCount;
        if (field == orderField && field == IdField && !caseless) {
            // In identifier order the identifiers that begin with a text lie together.
            const auto it = std::lower_bound(view.begin(), sortedEnd, value, [this](int row, QStringView v) {
                return compareRaw(idOf(row), v) < 0;
            });
            if (it != sortedEnd && matches(*it, field, value, partial, caseless))
                return int(it - view.begin());
            scanFrom = sortedCount;
        } else if (field == orderField && field != WkField && field != IdField) {
            // Every text that matches has the value's weights (as a prefix when partial), and
            // those texts lie together in the index order.
            auto it = std::lower_bound(view.begin(), sortedEnd, value, [this, field](int row, QStringView v) {
                return collation::compare(store.text(row, field), v) < 0;
            });
            for (; it != sortedEnd; ++it) {
                const QStringView text = store.text(*it, field);
                if (partial ? !collation::startsWith(text, value) : collation::compare(text, value) != 0)
                    break;
                if (matches(*it, field, value, partial, caseless))
                    return int(it - view.begin());
            }
            scanFrom = sortedCount;
        }
        for (int p = scanFrom; p < int(view.size()); ++p) {
            if (matches(view[size_t(p)], field, value, partial, caseless))
                return p;
        }
        return -1;
    }

    // Editing -------------------------------------------------------------------------------

    // A record being edited is posted (when changed) before the table moves, as a data-aware
    // form expects; false when that post was aborted.
    bool checkBrowseMode()
    {
        if (!isEditing())
            return true;
        if (modified)
            return q->post();
        q->cancel();
        return true;
    }

    void setState(State s)
    {
        if (state == s)
            return;
        state = s;
        Q_EMIT q->stateChanged(s);
    }

    RowValues bufferValues() const
    {
        RowValues values;
        const int stored = db->storedFieldCount();
        for (int i = 0; i < FieldCount; ++i) {
            if (i < stored && i != WkField)
                values.fields[size_t(i)] = buffer[i];
        }
        values.wk = stored > WkField ? bufferWk : Empty;
        return values;
    }

    void checkRequired() const
    {
        const int stored = db->storedFieldCount();
        for (int i = 0; i < stored; ++i) {
            if (!FieldDefs[size_t(i)].required)
                continue;
            const bool empty = i == WkField ? std::isnan(bufferWk) : buffer[i].isEmpty();
            if (empty)
                throw DatabaseError(
                    u"Field '%1' must have a value"_s.arg(QStringView(FieldDefs[size_t(i)].name)));
        }
    }

    // Rows that still carry an identifier the database has just given to another row were
    // deleted by another program meanwhile.
    void dropStaleRows(QStringView id, int except)
    {
        for (const int row : rowsWithId(id)) {
            if (row == except)
                continue;
            if (const int p = viewPosition(row); p >= 0)
                removeFromView(p);
            forgetId(row);
            store.kill(row);
        }
    }

    // After records came or went: the current position is final, tell who follows it.
    void currentMoved(int p)
    {
        const int count = int(view.size());
        pos = count == 0 ? -1 : std::clamp(p, 0, count - 1);
        bof = eof = count == 0;
        Q_EMIT q->currentChanged(pos);
    }

    // The record being edited is the current one (nothing moves while editing); elsewhere
    // only when stale rows before it went away.
    int positionOfEdited(int row) const
    {
        if (pos >= 0 && pos < int(view.size()) && view[size_t(pos)] == row)
            return pos;
        return int(std::find(view.begin(), view.end(), row) - view.begin());
    }

    void applyInsert(const RowValues &values)
    {
        dropStaleRows(values.fields[IdField], -1);
        const int row = store.add(values);
        addId(row);
        currentMoved(accepts(row) ? insertIntoView(row) : pos);
    }

    void applyEdit(int row, const RowValues &values)
    {
        const bool idChanged = values.fields[IdField] != idOf(row);
        if (idChanged) {
            dropStaleRows(values.fields[IdField], row);
            forgetId(row);
        }
        const int p = positionOfEdited(row);
        store.replace(row, values);
        if (idChanged)
            addId(row);
        if (p >= int(view.size()))
            return;
        if (!accepts(row)) {
            removeFromView(p);
            currentMoved(pos);
        } else if (inOrderAt(p, row)) {
            Q_EMIT q->recordChanged(p);
        } else {
            removeFromView(p);
            currentMoved(insertIntoView(row));
        }
    }

    // SQLite dropped the whole bulk transaction: what memory holds of it is void.
    void bulkLost()
    {
        setState(State::Browse);
        reload(true);
    }
};

// ---------------------------------------------------------------------------------------------

RegisterTable::RegisterTable(QObject *parent) : QObject(parent), d(std::make_unique<Impl>(this)) {}

RegisterTable::~RegisterTable() = default;

QStringList RegisterTable::indexNames()
{
    QStringList names;
    for (const IndexDef &def : IndexDefs)
        names << QString::fromUtf16(def.name);
    return names;
}

QString RegisterTable::databaseFile(const QString &directory)
{
    return registerFiles::find(directory, QStringView(DatabaseFileName));
}

void RegisterTable::create(const QString &directory)
{
    if (databaseFile(directory).isEmpty())
        RegisterDatabase::createFile(QDir(directory).filePath(QString::fromUtf16(DatabaseFileName)));
    registerFiles::writeMarker(directory, QStringView(MarkerFileName));
}

void RegisterTable::open(const QString &directory)
{
    close();
    const QString file = databaseFile(directory);
    if (file.isEmpty()) {
        throw DatabaseError(u"Nie znaleziono tabeli %1 w katalogu %2"_s.arg(
            QStringView(DatabaseFileName), QDir::toNativeSeparators(directory)));
    }
    auto db = std::make_unique<RegisterDatabase>(file);
    if (d->busyTimeout >= 0)
        db->setBusyTimeout(d->busyTimeout);
    d->db = std::move(db);
    try {
        d->index.clear();
        d->orderField = IdField;
        d->resetView(
            [this] {
                d->load();
                d->rebuildView();
            },
            -1, 0);
    } catch (...) {
        d->db.reset();
        d->store.clear();
        d->idOrder.clear();
        d->view.clear();
        d->sortedCount = 0;
        d->pos = -1;
        Q_EMIT viewReset();
        throw;
    }
    d->directory = directory;
    d->setState(State::Browse);
    if (events.afterOpen)
        events.afterOpen();
}

void RegisterTable::openAlias(const QString &alias)
{
    const std::optional<QString> directory = aliases::directory(alias);
    if (!directory)
        throw DatabaseError(u"Nieznany alias %1"_s.arg(alias));
    open(localPathFromWindows(*directory));
}

void RegisterTable::close()
{
    if (!d->isOpen())
        return;
    d->resetView(
        [this] {
            d->db.reset(); // rolls back an unfinished bulk
            d->store.clear();
            d->idOrder.clear();
            d->bulkIds.clear();
            d->view.clear();
            d->sortedCount = 0;
        },
        -1, -1);
    d->directory.clear();
    d->modified = false;
    d->setState(State::Inactive);
}

bool RegisterTable::isOpen() const
{
    return d->isOpen();
}

QString RegisterTable::directory() const
{
    return d->directory;
}

int RegisterTable::storedFieldCount() const
{
    return d->isOpen() ? d->db->storedFieldCount() : 0;
}

void RegisterTable::setBusyTimeout(int milliseconds)
{
    d->busyTimeout = milliseconds;
    if (d->isOpen())
        d->db->setBusyTimeout(milliseconds);
}

// View ----------------------------------------------------------------------------------------

void RegisterTable::selectIndex(const QString &indexName)
{
    d->requireOpen();
    const auto def = std::find_if(IndexDefs.begin(), IndexDefs.end(), [&](const IndexDef &candidate) {
        return indexName.compare(QStringView(candidate.name), Qt::CaseInsensitive) == 0;
    });
    if (def == IndexDefs.end())
        throw DatabaseError(u"Index not found: '%1'"_s.arg(indexName));
    const QString name = QString::fromUtf16(def->name);
    if (name == d->index && d->sortedCount == int(d->view.size()))
        return;
    if (!d->checkBrowseMode())
        return;
    const int row = d->currentRow();
    d->resetView(
        [&] {
            d->index = name;
            d->orderField = int(def->field);
            d->rebuildView();
        },
        row, d->pos);
}

QString RegisterTable::indexName() const
{
    return d->index;
}

void RegisterTable::setFilter(std::function<bool(const PlayerRecord &)> predicate)
{
    d->filter = std::move(predicate);
    if (d->isOpen() && d->filtered)
        setFiltered(true);
}

void RegisterTable::setFiltered(bool on)
{
    if (!d->isOpen()) {
        d->filtered = on;
        return;
    }
    if (!d->checkBrowseMode())
        return;
    d->resetView(
        [&] {
            d->filtered = on;
            d->rebuildView();
        },
        -1, 0);
}

bool RegisterTable::isFiltered() const
{
    return d->filtered;
}

void RegisterTable::refresh()
{
    d->requireOpen();
    if (!d->checkBrowseMode())
        return;
    d->reload(true);
}

// Navigation ----------------------------------------------------------------------------------

int RegisterTable::recordCount() const
{
    return int(d->view.size());
}

int RegisterTable::position() const
{
    return d->pos;
}

void RegisterTable::moveTo(int position)
{
    if (!d->isOpen() || !d->checkBrowseMode())
        return;
    d->setPosition(position);
}

void RegisterTable::first()
{
    if (!d->isOpen() || !d->checkBrowseMode())
        return;
    d->setPosition(0);
    d->bof = true;
}

void RegisterTable::last()
{
    if (!d->isOpen() || !d->checkBrowseMode())
        return;
    d->setPosition(recordCount() - 1);
    d->eof = true;
}

void RegisterTable::next()
{
    if (!d->isOpen() || !d->checkBrowseMode())
        return;
    if (d->pos + 1 >= recordCount()) {
        d->eof = true;
        return;
    }
    d->setPosition(d->pos + 1);
}

void RegisterTable::prior()
{
    if (!d->isOpen() || !d->checkBrowseMode())
        return;
    if (d->pos <= 0) {
        d->bof = true;
        return;
    }
    d->setPosition(d->pos - 1);
}

bool RegisterTable::eof() const
{
    return d->eof || d->view.empty();
}

bool RegisterTable::bof() const
{
    return d->bof || d->view.empty();
}

bool RegisterTable::locate(const QString &fieldName, const QString &value, LocateOptions options)
{
    d->requireOpen();
    const int field = checkedPosition(fieldName);
    if (!d->checkBrowseMode())
        return false;
    const int p = d->find(field, value, options);
    if (p < 0)
        return false;
    d->setPosition(p);
    return true;
}

// Field access --------------------------------------------------------------------------------

QString RegisterTable::fieldText(int fieldPosition) const
{
    checkPosition(fieldPosition);
    if (d->isEditing())
        return d->buffer[fieldPosition];
    const int row = d->currentRow();
    return row < 0 ? QString() : d->store.fieldText(row, fieldPosition);
}

QString RegisterTable::fieldText(QStringView fieldName) const
{
    return fieldText(checkedPosition(fieldName));
}

double RegisterTable::fieldNumber(int fieldPosition) const
{
    checkPosition(fieldPosition);
    if (fieldPosition == WkField) {
        const int row = d->currentRow();
        const double value = d->isEditing() ? d->bufferWk : (row < 0 ? Empty : d->store.wk(row));
        return std::isnan(value) ? 0.0 : value;
    }
    const double value = parseNumber(fieldText(fieldPosition));
    return std::isnan(value) ? 0.0 : value;
}

PlayerRecord RegisterTable::currentRecord() const
{
    if (d->isEditing())
        return d->buffer;
    return recordAt(d->pos);
}

QString RegisterTable::textAt(int position, int fieldPosition) const
{
    if (position < 0 || position >= recordCount() || fieldPosition < 0 || fieldPosition >= FieldCount)
        return {};
    return d->store.fieldText(d->view[size_t(position)], fieldPosition);
}

PlayerRecord RegisterTable::recordAt(int position) const
{
    PlayerRecord record;
    if (position >= 0 && position < recordCount())
        d->store.fill(d->view[size_t(position)], record);
    return record;
}

// Editing -------------------------------------------------------------------------------------

void RegisterTable::edit()
{
    d->requireOpen();
    if (d->isEditing())
        return;
    if (d->view.empty()) {
        append();
        return;
    }
    const int row = d->currentRow();
    d->store.fill(row, d->buffer);
    d->bufferWk = d->store.wk(row);
    d->editRow = row;
    d->originalId = d->idOf(row).toString();
    d->modified = false;
    d->setState(State::Edit);
}

void RegisterTable::append()
{
    d->requireOpen();
    if (!d->checkBrowseMode())
        return;
    d->buffer = PlayerRecord();
    d->bufferWk = Empty;
    d->editRow = -1;
    d->originalId.clear();
    d->modified = false;
    d->setState(State::Insert);
    if (events.afterInsert)
        events.afterInsert();
}

void RegisterTable::setFieldText(int fieldPosition, const QString &text)
{
    checkPosition(fieldPosition);
    if (!d->isEditing())
        throw DatabaseError(u"Dataset not in edit or insert mode"_s);
    if (fieldPosition == WkField) {
        const double value = parseNumber(text);
        d->bufferWk = value;
        d->buffer[WkField] = RegisterStore::numberText(value);
    } else {
        d->buffer[fieldPosition] = text.left(FieldDefs[size_t(fieldPosition)].width);
    }
    d->modified = true;
}

void RegisterTable::setFieldText(QStringView fieldName, const QString &text)
{
    setFieldText(checkedPosition(fieldName), text);
}

bool RegisterTable::post()
{
    if (!d->isEditing())
        return true;
    if (events.beforePost && !events.beforePost())
        return false;
    const bool wasBulk = d->db->inBulk();
    const RowValues values = d->bufferValues();
    try {
        d->checkRequired();
        if (d->state == State::Insert) {
            d->db->insert(values);
        } else if (!d->db->update(d->originalId, values)) {
            throw DatabaseError(u"Record/key deleted."_s);
        }
    } catch (const DatabaseError &error) {
        if (wasBulk && !d->db->inBulk()) {
            d->bulkLost();
            throw;
        }
        if (events.onPostError && events.onPostError(error))
            return false;
        throw;
    }
    const State was = d->state;
    d->modified = false;
    d->state = State::Browse; // before the view signals, so that listeners read stored data
    if (was == State::Insert)
        d->applyInsert(values);
    else
        d->applyEdit(d->editRow, values);
    Q_EMIT stateChanged(State::Browse);
    if (events.afterPost)
        events.afterPost();
    return true;
}

void RegisterTable::cancel()
{
    if (!d->isEditing())
        return;
    d->modified = false;
    d->setState(State::Browse);
}

void RegisterTable::deleteRecord()
{
    d->requireOpen();
    if (d->state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    const int row = d->currentRow();
    if (row < 0)
        throw DatabaseError(u"Cannot perform this operation on an empty dataset"_s);
    const bool wasBulk = d->db->inBulk();
    try {
        d->db->remove(d->idOf(row));
    } catch (const DatabaseError &) {
        if (wasBulk && !d->db->inBulk())
            d->bulkLost();
        throw;
    }
    d->removeFromView(d->pos);
    d->forgetId(row);
    d->store.kill(row);
    d->currentMoved(d->pos);
    if (events.afterDelete)
        events.afterDelete();
}

RegisterTable::State RegisterTable::state() const
{
    return d->state;
}

void RegisterTable::beginBulk()
{
    d->requireOpen();
    if (d->db->inBulk())
        throw DatabaseError(u"A bulk transaction is already open"_s);
    if (!d->checkBrowseMode())
        return;
    d->db->beginBulk();
}

void RegisterTable::endBulk(bool commit)
{
    if (!d->isOpen() || !d->db->inBulk())
        return;
    cancel();
    if (!commit) {
        d->db->rollbackBulk();
        d->reload(true);
        return;
    }
    try {
        d->db->commitBulk();
    } catch (const DatabaseError &) {
        d->reload(true);
        throw;
    }
    const int row = d->currentRow();
    d->resetView([this] { d->rebuildView(); }, row, d->pos);
}

bool RegisterTable::inBulk() const
{
    return d->isOpen() && d->db->inBulk();
}

} // namespace wirs
