#pragma once

#include "RegisterDatabase.h"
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

// The SQLite side of a register: one connection to BAZAI.DB, its prepared statements, and
// one transaction per write, or one bulk transaction around many writes, each of which SQLite
// undoes by itself when it fails. Every failure throws DatabaseError with SQLite's text; a
// failed write leaves the database as it was before that write.
class SqliteRegisterDatabase final : public RegisterDatabase {
public:
    // Creates a new database file holding the empty register table and its indexes.
    static void createFile(const QString &path);

    // Opens an existing file; throws when it is not a database holding the table BAZAI. A file
    // that cannot be written (or whose folder cannot) opens read-only.
    explicit SqliteRegisterDatabase(const QString &path);
    ~SqliteRegisterDatabase() override;
    SqliteRegisterDatabase(const SqliteRegisterDatabase &) = delete;
    SqliteRegisterDatabase &operator=(const SqliteRegisterDatabase &) = delete;

    // How many of the nine fields the stored table has, counted by position.
    QString displayName() const override;
    int storedFieldCount() const override { return m_fieldCount; }
    // Every write then throws DatabaseError of kind ReadOnly, before it touches anything.
    bool isReadOnly() const override { return m_readOnly; }
    void setBusyTimeout(int milliseconds) override;

    // Reads every row in one statement, so in one consistent snapshot.
    void readAll(const std::function<void(const StoredRow &)> &sink) override;

    void insert(const RowValues &row) override;
    // False when no row carries originalId any more (another program deleted it). The row is
    // replaced whatever it holds now: programs sharing the file see each other's changes at
    // their next refresh, as they always have.
    bool update(QStringView originalId, const RowValues *original, const RowValues &row) override;
    void remove(QStringView id) override;
    QString highestId() override;

    // A bulk runs with settings of its own (see beginBulk()), and throws, opening nothing, when
    // the connection does not take them. Leaving it, by commit, rollback or a failure that ended
    // it, puts back the settings single writes run with. Should they not take, what the bulk
    // committed stays committed and is not reported as lost: the next single write tries again,
    // and throws rather than write with a bulk's settings.
    void beginBulk() override;
    // Throws when the commit fails; the transaction is then rolled back.
    void commitBulk() override;
    void rollbackBulk() override;
    // False also after a failure made SQLite drop the whole bulk transaction.
    bool inBulk() const override { return m_bulk; }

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
    Statement m_select, m_insert, m_update, m_delete, m_highest;
    Statement m_begin, m_commit, m_rollback;
};

} // namespace wirs
