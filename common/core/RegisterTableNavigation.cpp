/*
 * Moves the cursor over the visible records of the view, locates a record by a field's value, and
 * reads fields or whole records. Every move first requires an open table and checkBrowseMode(),
 * then goes through setPosition(). Positions count in view order and are turned into store rows by
 * the view. While a record is being edited, reads of the current record come from the edit buffer
 * instead of the store.
 */
#include "RegisterTable.h"

#include "RegisterTableParts.h"

#include <cmath>
#include <vector>

// Moving over the view, locating, and reading the current record or any visible one.

namespace wirs {

// Navigation ----------------------------------------------------------------------------------

int RegisterTable::recordCount() const
{
    return d->view.size();
}

int RegisterTable::position() const
{
    return d->pos;
}

void RegisterTable::moveTo(int position)
{
    if (!isOpen() || !checkBrowseMode())
        return;
    setPosition(position);
}

void RegisterTable::first()
{
    if (!isOpen() || !checkBrowseMode())
        return;
    // With an empty view this asks for position 0 of nothing; bof is raised after the move either
    // way.
    setPosition(0);
    d->bof = true;
}

void RegisterTable::last()
{
    if (!isOpen() || !checkBrowseMode())
        return;
    // With an empty view recordCount() - 1 is -1.
    setPosition(recordCount() - 1);
    d->eof = true;
}

void RegisterTable::next()
{
    if (!isOpen() || !checkBrowseMode())
        return;
    // At the last record nothing moves and only eof is raised; with 5 records at position 4, 4 + 1
    // >= 5 sets eof.
    if (d->pos + 1 >= recordCount()) {
        d->eof = true;
        return;
    }
    setPosition(d->pos + 1);
}

void RegisterTable::prior()
{
    if (!isOpen() || !checkBrowseMode())
        return;
    if (d->pos <= 0) {
        d->bof = true;
        return;
    }
    setPosition(d->pos - 1);
}

bool RegisterTable::eof() const
{
    // An empty view reports both ends whatever the flags say.
    return d->eof || d->view.isEmpty();
}

bool RegisterTable::bof() const
{
    return d->bof || d->view.isEmpty();
}

bool RegisterTable::locate(const QString &fieldName, const QString &value, LocateOptions options)
{
    requireOpen();
    // The field name is checked before browse mode, so a bad name is reported even when the table
    // is editing.
    const int field = checkedFieldPosition(fieldName);
    if (!checkBrowseMode())
        return false;
    const int p = d->view.find(field, value, options);
    // No match leaves the position where it was.
    if (p < 0)
        return false;
    setPosition(p);
    return true;
}

std::optional<PlayerRecord> RegisterTable::findById(QStringView id) const
{
    requireOpen();
    // The newest row holds what was stored last, should a stale one still share the identifier.
    const int row = d->ids.newestRowWithId(id);
    if (row < 0)
        return std::nullopt;
    PlayerRecord record;
    d->store.fill(row, record);
    return record;
}

QString RegisterTable::highestStoredIdentifier() const
{
    requireOpen();
    return d->db->highestId();
}

// Field access --------------------------------------------------------------------------------

QString RegisterTable::fieldText(int fieldPosition) const
{
    checkFieldPosition(fieldPosition);
    if (isEditing())
        return d->buffer.text(fieldPosition);
    const int row = currentRow();
    // Without a current row the text is empty rather than an error.
    return row < 0 ? QString() : d->store.fieldText(row, fieldPosition);
}

QString RegisterTable::fieldText(QStringView fieldName) const
{
    return fieldText(checkedFieldPosition(fieldName));
}

double RegisterTable::fieldNumber(int fieldPosition) const
{
    checkFieldPosition(fieldPosition);
    if (fieldPosition == int(Field::WK)) {
        const int row = currentRow();
        // The coefficient is read as its stored number, not parsed from text.
        const double value = isEditing() ? d->buffer.wk() : (row < 0 ? EmptyNumber : d->store.wk(row));
        // An empty coefficient (NaN) reads as 0.
        return std::isnan(value) ? 0.0 : value;
    }
    const double value = RegisterStore::parseNumber(fieldText(fieldPosition));
    return std::isnan(value) ? 0.0 : value;
}

PlayerRecord RegisterTable::currentRecord() const
{
    if (isEditing())
        return d->buffer.record();
    return recordAt(d->pos);
}

QString RegisterTable::textAt(int position, int fieldPosition) const
{
    // Out-of-range positions or fields give an empty text instead of failing.
    if (position < 0 || position >= recordCount() || fieldPosition < 0 || fieldPosition >= FieldCount)
        return {};
    // Reads the store only, so the record being edited shows its stored text here.
    return d->store.fieldText(d->view.rowAt(position), fieldPosition);
}

PlayerRecord RegisterTable::recordAt(int position) const
{
    PlayerRecord record;
    // Out of range the record stays default-constructed.
    if (position >= 0 && position < recordCount())
        d->store.fill(d->view.rowAt(position), record);
    return record;
}

} // namespace wirs
