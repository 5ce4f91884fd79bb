#include "RegisterTable.h"

#include "AliasMap.h"
#include "FileLookup.h"
#include "PostgresRegisterDatabase.h"
#include "RegisterFiles.h"
#include "RegisterTableParts.h"
#include "SharedSettings.h"
#include "SqliteRegisterDatabase.h"

#include <QDir>
#include <QTimer>
#include <algorithm>

// The table's life and its view as a whole: opening, closing, order, filter, refreshing.
// Moving over the view and reading records are in RegisterTableNavigation.cpp; editing,
// posting and deleting, which change the view record by record, in RegisterTableEditing.cpp.

using namespace Qt::StringLiterals;

namespace wirs {

RegisterTable::RegisterTable(QObject *parent) : QObject(parent), d(std::make_unique<Parts>()) {}

RegisterTable::~RegisterTable() = default;

// Cursor state --------------------------------------------------------------------------------

bool RegisterTable::isEditing() const
{
    return d->state == State::Edit || d->state == State::Insert;
}

void RegisterTable::requireOpen() const
{
    if (!isOpen())
        throw DatabaseError(DatabaseErrorKind::Closed,
                            u"Cannot perform this operation on a closed dataset"_s);
}

int RegisterTable::currentRow() const
{
    return d->pos >= 0 && d->pos < d->view.size() ? d->view.rowAt(d->pos) : -1;
}

// A record being edited is posted (when changed) before the table moves, as a data-aware form
// expects; false when that post was aborted.
bool RegisterTable::checkBrowseMode()
{
    if (!isEditing())
        return true;
    if (d->buffer.isModified())
        return post();
    cancel();
    return true;
}

void RegisterTable::setState(State state)
{
    if (d->state == state)
        return;
    d->state = state;
    Q_EMIT stateChanged(state);
}

void RegisterTable::setPosition(int position)
{
    const int count = d->view.size();
    position = count == 0 ? -1 : std::clamp(position, 0, count - 1);
    d->bof = d->eof = count == 0;
    if (position != d->pos) {
        d->pos = position;
        Q_EMIT currentChanged(position);
    }
}

// After records came or went: the current position is final, tell who follows it.
void RegisterTable::settlePosition(int position)
{
    const int count = d->view.size();
    d->pos = count == 0 ? -1 : std::clamp(position, 0, count - 1);
    d->bof = d->eof = count == 0;
    Q_EMIT currentChanged(d->pos);
}

// The view ------------------------------------------------------------------------------------

// Changes the view as a whole. The change returns the row to keep current (or -1 for the
// record nearest the fallback position); a change that fails is still reported as a reset,
// so that a model over the table never waits for the end of one.
void RegisterTable::resetView(const std::function<int()> &change, int fallbackPosition)
{
    Q_EMIT viewAboutToBeReset();
    int keepRow = -1;
    try {
        keepRow = change();
    } catch (...) {
        Q_EMIT viewReset();
        throw;
    }
    const int count = d->view.size();
    int p = keepRow >= 0 ? d->view.positionOf(keepRow) : -1;
    if (p < 0)
        p = count == 0 ? -1 : std::clamp(fallbackPosition, 0, count - 1);
    d->pos = p;
    d->bof = d->eof = count == 0;
    Q_EMIT viewReset();
    Q_EMIT currentChanged(d->pos);
}

// Reads every row; a failed read leaves what the table held before.
void RegisterTable::load()
{
    RegisterStore fresh;
    d->db->readAll([&fresh](const StoredRow &row) { fresh.add(row); });
    d->store = std::move(fresh);
    d->ids.rebuild();
}

void RegisterTable::rebuildView()
{
    d->ids.settle();
    d->view.rebuild();
}

void RegisterTable::reload(bool keepCurrent)
{
    // Row numbers do not survive a fresh read; the identifier does.
    const int current = currentRow();
    const QString currentId =
        keepCurrent && current >= 0 ? d->store.text(current, int(Field::ID)).toString() : QString();
    resetView(
        [&] {
            load();
            rebuildView();
            if (currentId.isNull())
                return -1;
            for (const int row : d->ids.rowsWithId(currentId)) {
                if (d->view.positionOf(row) >= 0)
                    return row;
            }
            return -1;
        },
        d->pos);
}

// Opening -------------------------------------------------------------------------------------

QStringList RegisterTable::indexNames()
{
    QStringList names;
    for (const IndexDef &def : indexDefs())
        names << QString::fromUtf16(def.name);
    return names;
}

QString RegisterTable::databaseFile(const QString &directory)
{
    return files::findFile(directory, QStringView(DatabaseFileName));
}

bool RegisterTable::exists(const QString &location)
{
    if (isServerLocation(location))
        return PostgresRegisterDatabase::exists(location);
    return !databaseFile(location).isEmpty();
}

void RegisterTable::create(const QString &location)
{
    if (isServerLocation(location)) {
        PostgresRegisterDatabase::create(location);
        return;
    }
    if (databaseFile(location).isEmpty())
        SqliteRegisterDatabase::createFile(QDir(location).filePath(QString::fromUtf16(DatabaseFileName)));
    registerFiles::writeMarker(location, QStringView(MarkerFileName));
}

void RegisterTable::open(const QString &location)
{
    close();
    std::unique_ptr<RegisterDatabase> db;
    if (isServerLocation(location)) {
        db = std::make_unique<PostgresRegisterDatabase>(location);
    } else {
        const QString file = databaseFile(location);
        if (file.isEmpty()) {
            throw DatabaseError(u"Nie znaleziono tabeli %1 w katalogu %2"_s.arg(
                QStringView(DatabaseFileName), QDir::toNativeSeparators(location)));
        }
        db = std::make_unique<SqliteRegisterDatabase>(file);
    }
    if (d->busyTimeout >= 0)
        db->setBusyTimeout(d->busyTimeout);
    d->db = std::move(db);
    d->view.setIndex(indexDefs().front());
    resetView(
        [this] {
            try {
                load();
                rebuildView();
            } catch (...) {
                d->db.reset();
                d->store.clear();
                d->ids.clear();
                d->view.clear();
                d->pos = -1;
                throw;
            }
            return -1;
        },
        0);
    d->directory = location;
    d->othersChanged = false;
    watchOtherStations();
    setState(State::Browse);
    Q_EMIT opened();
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
    if (!isOpen())
        return;
    d->otherStations.reset();
    d->othersChanged = false;
    resetView(
        [this] {
            d->db.reset(); // rolls back an unfinished bulk
            d->store.clear();
            d->ids.clear();
            d->view.clear();
            return -1;
        },
        -1);
    d->directory.clear();
    d->buffer.setModified(false);
    setState(State::Inactive);
}

bool RegisterTable::isOpen() const
{
    return d->db != nullptr;
}

QString RegisterTable::directory() const
{
    return d->directory;
}

QString RegisterTable::displayLocation() const
{
    return isOpen() ? d->db->displayName() : registerLocationName(d->directory);
}

bool RegisterTable::isReadOnly() const
{
    return isOpen() && d->db->isReadOnly();
}

void RegisterTable::requireWritable() const
{
    requireOpen();
    if (d->db->isReadOnly())
        throw DatabaseError(DatabaseErrorKind::ReadOnly, d->db->displayName());
}

int RegisterTable::storedFieldCount() const
{
    return isOpen() ? d->db->storedFieldCount() : 0;
}

void RegisterTable::setBusyTimeout(int milliseconds)
{
    d->busyTimeout = milliseconds;
    if (isOpen())
        d->db->setBusyTimeout(milliseconds);
}

// Order and filter ----------------------------------------------------------------------------

void RegisterTable::selectIndex(const QString &indexName)
{
    requireOpen();
    const IndexDef *def = findIndexDef(indexName);
    if (def == nullptr)
        throw DatabaseError(DatabaseErrorKind::Usage, u"Index not found: '%1'"_s.arg(indexName));
    if (QStringView(def->name) == d->view.indexName() && d->view.isSorted())
        return;
    if (!checkBrowseMode())
        return;
    const int row = currentRow();
    resetView(
        [&] {
            d->view.setIndex(*def);
            rebuildView();
            return row;
        },
        d->pos);
}

QString RegisterTable::indexName() const
{
    return d->view.indexName();
}

void RegisterTable::setFilter(std::function<bool(const PlayerRecord &)> predicate)
{
    d->view.setFilter(std::move(predicate));
    if (isOpen() && d->view.isFiltered())
        setFiltered(true);
}

void RegisterTable::setFiltered(bool on)
{
    if (!isOpen()) {
        d->view.setFiltered(on);
        return;
    }
    if (!checkBrowseMode())
        return;
    resetView(
        [&] {
            d->view.setFiltered(on);
            rebuildView();
            return -1;
        },
        0);
}

bool RegisterTable::isFiltered() const
{
    return d->view.isFiltered();
}

void RegisterTable::refresh()
{
    requireOpen();
    if (!checkBrowseMode())
        return;
    d->othersChanged = false;
    reload(true);
    watchOtherStations();
}

// Other stations ------------------------------------------------------------------------------

// The socket can change when the connection to the server is made again, so it is looked at
// after every command that may have reconnected.
void RegisterTable::watchOtherStations()
{
    const int socket = isOpen() ? d->db->changeSocket() : -1;
    if (d->otherStations && int(d->otherStations->socket()) == socket && d->otherStations->isEnabled())
        return;
    d->otherStations.reset();
    if (socket < 0)
        return;
    d->otherStations = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
    connect(d->otherStations.get(), &QSocketNotifier::activated, this, &RegisterTable::otherStationChanged);
}

void RegisterTable::otherStationChanged()
{
    if (!isOpen())
        return;
    if (!d->db->takeOtherChanges()) {
        // A connection that broke keeps its socket readable: stop watching it until the next
        // command has connected again.
        if (d->db->changeSocket() < 0)
            d->otherStations->setEnabled(false);
        return;
    }
    d->othersChanged = true;
    // Not from inside the notifier's own signal: the view changes as a whole.
    QTimer::singleShot(0, this, &RegisterTable::followOtherStations);
}

// Brings the view in step with the other stations, keeping the current record; a record being
// edited, or a bulk run, is left alone and the view follows once it is settled.
void RegisterTable::followOtherStations()
{
    if (!d->othersChanged || !isOpen() || isEditing() || d->db->inBulk())
        return;
    d->othersChanged = false;
    try {
        reload(true);
    } catch (const DatabaseError &) {
        // The server may be gone for a moment; the next command says so, and reconnects.
        d->othersChanged = true;
    }
    watchOtherStations();
}

} // namespace wirs
