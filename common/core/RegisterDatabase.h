#pragma once

#include "RegisterSchema.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <array>
#include <functional>

namespace wirs {

// One register row on its way to the database. The texts are views: valid for the call they
// are passed to. fields[WK] is unused; the coefficient is wk (NaN when empty).
struct RowValues {
    std::array<QStringView, FieldCount> fields;
    double wk = EmptyNumber;
};

// One row as read: the texts as the database holds them (UTF-8), valid during the call.
struct StoredRow {
    std::array<QByteArrayView, FieldCount> utf8;
    double wk = EmptyNumber;
};

// Where a register lives: a folder holding BAZAI.DB (SQLite, the default), or a table on a
// PostgreSQL server named by a libpq connection URI ("postgresql://..." or "postgres://...").
bool isServerLocation(const QString &location);

// The database side of a register, whichever its home: one connection, one transaction per
// write or one bulk transaction around many, every failure a DatabaseError of a kind, a failed
// write leaving the database as it was before it. The store, the view and the cursor above it
// do not know which home they read.
class RegisterDatabase {
public:
    virtual ~RegisterDatabase() = default;

    // Where the register is, for messages: a folder, or a server without its password.
    virtual QString displayName() const = 0;
    // How many of the nine fields the stored table has, counted by position.
    virtual int storedFieldCount() const = 0;
    // Every write then throws DatabaseError of kind ReadOnly, before it touches anything.
    virtual bool isReadOnly() const = 0;
    // How long a write waits for another program's lock before it fails.
    virtual void setBusyTimeout(int milliseconds) = 0;

    // Reads every row in one statement, so in one consistent snapshot.
    virtual void readAll(const std::function<void(const StoredRow &)> &sink) = 0;

    virtual void insert(const RowValues &row) = 0;
    // Replaces the row that carries `originalId`. False when no row carries it any more (deleted
    // elsewhere). With `original` (the row as it was read) a home shared live by several
    // stations refuses to overwrite a row that another station changed meanwhile: DatabaseError
    // of kind ChangedElsewhere, nothing written. Without it the row is replaced whatever it holds.
    virtual bool update(QStringView originalId, const RowValues *original, const RowValues &row) = 0;
    virtual void remove(QStringView id) = 0;
    // The highest identifier stored now, as the database holds it (what other programs or
    // stations stored meanwhile included); empty for an empty register.
    virtual QString highestId() = 0;

    virtual void beginBulk() = 0;
    // Throws when the commit fails; the transaction is then rolled back.
    virtual void commitBulk() = 0;
    virtual void rollbackBulk() = 0;
    // False also after a failure made the database drop the whole bulk transaction.
    virtual bool inBulk() const = 0;

    // Changes made by other stations, for a home that announces them: the socket to watch
    // (-1 for none), and, once it is readable, whether another station changed the register.
    virtual int changeSocket() const { return -1; }
    virtual bool takeOtherChanges() { return false; }
};

} // namespace wirs
