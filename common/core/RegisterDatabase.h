#pragma once

#include "RegisterSchema.h"

#include <QByteArrayView>
#include <QString>
#include <QStringEncoder>
#include <QStringView>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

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

// The SQLite side of a register: one connection to BAZAI.DB, its prepared statements, and
// one transaction per write, or one bulk transaction around many writes, each of which SQLite
// undoes by itself when it fails. Every failure throws DatabaseError with SQLite's text; a
// failed write leaves the database as it was before that write.
class RegisterDatabase {
public:
    // Creates a new database file holding the empty register table and its indexes.
    static void createFile(const QString &path);

    // Opens an existing file; throws when it is not a database holding the table BAZAI. A file
    // that cannot be written (or whose folder cannot) opens read-only.
    explicit RegisterDatabase(const QString &path);
    ~RegisterDatabase();
    RegisterDatabase(const RegisterDatabase &) = delete;
    RegisterDatabase &operator=(const RegisterDatabase &) = delete;

    // How many of the nine fields the stored table has, counted by position.
    int storedFieldCount() const { return m_fieldCount; }
    // Every write then throws DatabaseError of kind ReadOnly, before it touches anything.
    bool isReadOnly() const { return m_readOnly; }
    void setBusyTimeout(int milliseconds);

    // Reads every row in one statement, so in one consistent snapshot.
    void readAll(const std::function<void(const StoredRow &)> &sink);

    void insert(const RowValues &row);
    // False when no row carries originalId any more (another program deleted it).
    bool update(QStringView originalId, const RowValues &row);
    void remove(QStringView id);

    // A bulk runs with settings of its own (see beginBulk()), and throws, opening nothing, when
    // the connection does not take them. Leaving it, by commit, rollback or a failure that ended
    // it, puts back the settings single writes run with. Should they not take, what the bulk
    // committed stays committed and is not reported as lost: the next single write tries again,
    // and throws rather than write with a bulk's settings.
    void beginBulk();
    // Throws when the commit fails; the transaction is then rolled back.
    void commitBulk();
    void rollbackBulk();
    // False also after a failure made SQLite drop the whole bulk transaction.
    bool inBulk() const { return m_bulk; }

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt *statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    enum class Access { ReadWrite, ReadOnly, Immutable };
    std::optional<DatabaseError> connect(Access access);
    void finishOpen(const std::optional<DatabaseError> &failure);
    void closeConnection();
    void requireWritable() const;
    static bool isWritable(const QString &path);

    Statement prepare(const QString &sql) const;
    [[noreturn]] void fail() const;
    void run(sqlite3_stmt *statement);
    int bindRow(sqlite3_stmt *statement, const RowValues &row) const;
    void writeOne(const std::function<void()> &body);
    void rollbackQuietly();
    void leaveBulkSettings();
    void requireSingleWriteSettings();
    void finalizeStatements();

    QString m_path;
    sqlite3 *m_db = nullptr;
    bool m_readOnly = false;
    int m_fieldCount = 0;
    mutable QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    mutable std::vector<char> m_utf8;
    bool m_bulk = false;
    bool m_bulkSettingsLeft = false; // a bulk's settings may still hold: put them back first
    Statement m_select, m_insert, m_update, m_delete;
    Statement m_begin, m_commit, m_rollback;
};

} // namespace wirs
