#include "RegisterTable.h"

#include "RegisterTableParts.h"

#include <QTimer>
#include <algorithm>

// Editing, posting and deleting the current record, bulk transactions, and bringing the view
// in step with each stored change, announced record by record.

using namespace Qt::StringLiterals;

namespace wirs {

namespace {

constexpr int IdField = int(Field::ID);

} // namespace

// The view, record by record ------------------------------------------------------------------

int RegisterTable::insertIntoView(int row)
{
    const bool inBulk = d->db->inBulk();
    const int p = d->view.insertPosition(row, inBulk);
    Q_EMIT recordAboutToBeInserted(p);
    d->view.insert(p, row, inBulk);
    if (d->pos >= p)
        ++d->pos;
    Q_EMIT recordInserted(p);
    return p;
}

void RegisterTable::removeFromView(int position)
{
    Q_EMIT recordAboutToBeRemoved(position);
    d->view.remove(position);
    if (d->pos > position)
        --d->pos;
    d->pos = std::min(d->pos, d->view.size() - 1);
    Q_EMIT recordRemoved(position);
}

// Stored changes ------------------------------------------------------------------------------

// Rows that still carry an identifier the database has just given to another row were deleted
// by another program meanwhile.
void RegisterTable::dropStaleRows(QStringView id, int except)
{
    if (d->ids.newestRowWithId(id) < 0)
        return; // the usual case, found without building a list
    for (const int row : d->ids.rowsWithId(id)) {
        if (row == except)
            continue;
        if (const int p = d->view.positionOf(row); p >= 0)
            removeFromView(p);
        d->ids.forget(row);
        d->store.kill(row);
    }
}

void RegisterTable::applyInsert(const RowValues &values)
{
    dropStaleRows(values.fields[IdField], -1);
    const int row = d->store.add(values);
    d->ids.add(row, d->db->inBulk());
    settlePosition(d->view.accepts(row) ? insertIntoView(row) : d->pos);
}

void RegisterTable::applyEdit(int row, const RowValues &values)
{
    const bool idChanged = values.fields[IdField] != d->store.text(row, IdField);
    if (idChanged) {
        dropStaleRows(values.fields[IdField], row);
        d->ids.forget(row);
    }
    // The record being edited is the current one (nothing moves while editing); it stands
    // elsewhere only when stale rows before it went away.
    int p = d->pos;
    if (p < 0 || p >= d->view.size() || d->view.rowAt(p) != row) {
        p = d->view.positionOf(row);
        if (p < 0)
            p = d->view.size();
    }
    d->store.replace(row, values);
    if (idChanged)
        d->ids.add(row, d->db->inBulk());
    if (p >= d->view.size())
        return;
    if (!d->view.accepts(row)) {
        removeFromView(p);
        settlePosition(d->pos);
    } else if (d->view.fitsAt(p, row)) {
        Q_EMIT recordChanged(p);
    } else {
        removeFromView(p);
        settlePosition(insertIntoView(row));
    }
}

// SQLite dropped the whole bulk transaction: what memory holds of it is void.
void RegisterTable::bulkLost()
{
    setState(State::Browse);
    reload(true);
}

// Editing -------------------------------------------------------------------------------------

void RegisterTable::edit()
{
    requireWritable();
    if (isEditing())
        return;
    if (d->view.isEmpty()) {
        append();
        return;
    }
    d->buffer.startFrom(d->store, currentRow());
    setState(State::Edit);
}

void RegisterTable::append()
{
    requireWritable();
    if (!checkBrowseMode())
        return;
    d->buffer.startNew();
    setState(State::Insert);
    Q_EMIT appended();
}

void RegisterTable::setFieldText(int fieldPosition, const QString &text)
{
    checkFieldPosition(fieldPosition);
    if (!isEditing())
        throw DatabaseError(DatabaseErrorKind::Usage, u"Dataset not in edit or insert mode"_s);
    d->buffer.setText(fieldPosition, text);
}

void RegisterTable::setFieldText(QStringView fieldName, const QString &text)
{
    setFieldText(checkedFieldPosition(fieldName), text);
}

bool RegisterTable::post()
{
    if (!isEditing())
        return true;
    if (d->postGuard && !d->postGuard())
        return false;
    const bool wasBulk = d->db->inBulk();
    RowValues values = d->buffer.values(d->db->storedFieldCount());
    try {
        RegisterEditBuffer::checkRequired(values, d->db->storedFieldCount());
        if (d->state == State::Insert) {
            insertRenewingIdentifier(values);
        } else {
            // The record as it was read, so that a server refuses to overwrite what another
            // station changed meanwhile; it views the store, which changes only after the post.
            RowValues original;
            const int row = d->buffer.row();
            for (int i = 0; i < FieldCount; ++i) {
                if (i == int(Field::WK))
                    original.wk = d->store.wk(row);
                else
                    original.fields[size_t(i)] = d->store.text(row, i);
            }
            if (!d->db->update(d->buffer.originalId(), &original, values))
                throw DatabaseError(DatabaseErrorKind::RecordGone, u"Record/key deleted."_s);
        }
    } catch (const DatabaseError &error) {
        watchOtherStations();
        if (wasBulk && !d->db->inBulk()) {
            bulkLost();
            throw;
        }
        if (error.kind() == DatabaseErrorKind::ChangedElsewhere) {
            // Nothing of the other station's change is overwritten: the record shows what it
            // holds now, and the director decides again.
            d->buffer.setModified(false);
            setState(State::Browse);
            d->othersChanged = false;
            reload(true);
            throw;
        }
        if (d->postErrorHandler && d->postErrorHandler(error))
            return false;
        throw;
    }
    watchOtherStations();
    const State was = d->state;
    d->buffer.setModified(false);
    d->state = State::Browse; // before the view signals, so that listeners read stored data
    if (was == State::Insert)
        applyInsert(values);
    else
        applyEdit(d->buffer.row(), values);
    Q_EMIT stateChanged(State::Browse);
    Q_EMIT posted();
    if (d->othersChanged)
        QTimer::singleShot(0, this, &RegisterTable::followOtherStations);
    return true;
}

// A new record whose identifier another station took meanwhile is stored under the one the
// renewer gives instead, so that two stations adding players at once both succeed.
void RegisterTable::insertRenewingIdentifier(RowValues &values)
{
    constexpr int Attempts = 100;
    for (int attempt = 0;; ++attempt) {
        try {
            d->db->insert(values);
            return;
        } catch (const DatabaseError &error) {
            if (error.kind() != DatabaseErrorKind::DuplicateKey || !d->identifierRenewer ||
                attempt == Attempts || d->db->inBulk())
                throw;
            const QString next = d->identifierRenewer(values.fields[IdField].toString());
            if (next.isEmpty())
                throw;
            d->buffer.setText(IdField, next);
            values = d->buffer.values(d->db->storedFieldCount());
        }
    }
}

void RegisterTable::cancel()
{
    if (!isEditing())
        return;
    d->buffer.setModified(false);
    setState(State::Browse);
    if (d->othersChanged)
        QTimer::singleShot(0, this, &RegisterTable::followOtherStations);
}

void RegisterTable::deleteRecord()
{
    requireWritable();
    if (d->state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    const int row = currentRow();
    if (row < 0)
        throw DatabaseError(DatabaseErrorKind::Usage, u"Cannot perform this operation on an empty dataset"_s);
    const bool wasBulk = d->db->inBulk();
    try {
        d->db->remove(d->store.text(row, IdField));
    } catch (const DatabaseError &) {
        watchOtherStations();
        if (wasBulk && !d->db->inBulk())
            bulkLost();
        throw;
    }
    watchOtherStations();
    removeFromView(d->pos);
    d->ids.forget(row);
    d->store.kill(row);
    settlePosition(d->pos);
    Q_EMIT deleted();
}

RegisterTable::State RegisterTable::state() const
{
    return d->state;
}

void RegisterTable::setPostGuard(std::function<bool()> guard)
{
    d->postGuard = std::move(guard);
}

void RegisterTable::setPostErrorHandler(std::function<bool(const DatabaseError &)> handler)
{
    d->postErrorHandler = std::move(handler);
}

void RegisterTable::setIdentifierRenewer(std::function<QString(const QString &)> renewer)
{
    d->identifierRenewer = std::move(renewer);
}

// Bulk ----------------------------------------------------------------------------------------

void RegisterTable::beginBulk()
{
    requireWritable();
    if (d->db->inBulk())
        throw DatabaseError(DatabaseErrorKind::Usage, u"A bulk transaction is already open"_s);
    // A bulk run must not start beside a record that could not be stored: its caller would go
    // on as if the transaction were open.
    if (!checkBrowseMode())
        throw DatabaseError(DatabaseErrorKind::Usage, u"Poprawiany rekord nie został zapisany"_s);
    d->db->beginBulk();
}

void RegisterTable::endBulk(bool commit)
{
    if (!isOpen() || !d->db->inBulk())
        return;
    cancel();
    if (!commit) {
        d->db->rollbackBulk();
        reload(true);
        watchOtherStations();
        return;
    }
    try {
        d->db->commitBulk();
    } catch (const DatabaseError &) {
        reload(true);
        watchOtherStations();
        throw;
    }
    const int row = currentRow();
    resetView(
        [&] {
            rebuildView();
            return row;
        },
        d->pos);
    watchOtherStations();
    if (d->othersChanged)
        QTimer::singleShot(0, this, &RegisterTable::followOtherStations);
}

bool RegisterTable::inBulk() const
{
    return isOpen() && d->db->inBulk();
}

// Bulk writes past the cursor ----------------------------------------------------------------

QString RegisterTable::storedFieldText(int fieldPosition, const QString &text)
{
    checkFieldPosition(fieldPosition);
    return RegisterEditBuffer::storedText(fieldPosition, text);
}

void RegisterTable::requireBulkWrite() const
{
    requireOpen();
    if (!d->db->inBulk())
        throw DatabaseError(DatabaseErrorKind::Usage, u"No bulk transaction is open"_s);
    if (isEditing())
        throw DatabaseError(DatabaseErrorKind::Usage, u"Dataset in edit or insert mode"_s);
}

// The values point into `record`, cut to the field widths without copying.
RowValues RegisterTable::checkedValues(const PlayerRecord &record) const
{
    const int stored = d->db->storedFieldCount();
    RowValues values;
    for (int i = 0; i < stored; ++i) {
        if (i != int(Field::WK))
            values.fields[size_t(i)] = QStringView(record[i]).left(fieldDef(i).width);
    }
    if (stored > int(Field::WK))
        values.wk = RegisterStore::parseNumber(record[Field::WK]);
    RegisterEditBuffer::checkRequired(values, stored);
    return values;
}

void RegisterTable::writeInBulk(const std::function<void()> &write)
{
    try {
        write();
    } catch (const DatabaseError &) {
        if (!d->db->inBulk())
            bulkLost();
        throw;
    }
}

void RegisterTable::bulkInsert(const PlayerRecord &record)
{
    requireBulkWrite();
    const RowValues values = checkedValues(record);
    writeInBulk([&] { d->db->insert(values); });
    dropStaleRows(values.fields[IdField], -1);
    d->ids.add(d->store.add(values), true);
}

bool RegisterTable::bulkUpdate(QStringView id, const PlayerRecord &record)
{
    requireBulkWrite();
    // The newest row holds what was stored last, should a stale one still share the identifier.
    const int row = d->ids.newestRowWithId(id);
    if (row < 0)
        return false;
    const RowValues values = checkedValues(record);
    bool found = false;
    writeInBulk([&] { found = d->db->update(id, nullptr, values); });
    if (!found)
        throw DatabaseError(DatabaseErrorKind::RecordGone, u"Record/key deleted."_s);
    const bool idChanged = values.fields[IdField] != id;
    if (idChanged) {
        dropStaleRows(values.fields[IdField], row);
        d->ids.forget(row);
    }
    d->store.replace(row, values);
    if (idChanged)
        d->ids.add(row, true);
    return true;
}

} // namespace wirs
