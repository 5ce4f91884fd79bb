#include "SqliteRegisterDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <cerrno>
#include <cmath>
#include <optional>
#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace wirs {

namespace {

// A lock held by another program is waited for this long before a write gives up.
constexpr int DefaultBusyTimeout = 5000;

// Only built-in collations, so that any SQLite tool can read and check the file.
constexpr const char *Schema[] = {
    ("CREATE TABLE BAZAI(ID TEXT NOT NULL PRIMARY KEY, IMIE TEXT NOT NULL, NAZWISKO TEXT NOT NULL,"
     " WK REAL NOT NULL, OKREG TEXT, INFO TEXT, KLUB TEXT, ZNIZKA TEXT, SKLADKA TEXT)"),
    "CREATE INDEX IM ON BAZAI(IMIE COLLATE NOCASE)",
    "CREATE INDEX NA ON BAZAI(NAZWISKO COLLATE NOCASE)",
    "CREATE INDEX WK ON BAZAI(WK)",
    "CREATE INDEX OG ON BAZAI(OKREG COLLATE NOCASE)",
    "CREATE INDEX INF ON BAZAI(INFO COLLATE NOCASE)",
    "CREATE INDEX ZNI ON BAZAI(ZNIZKA COLLATE NOCASE)",
    "CREATE INDEX SKL ON BAZAI(SKLADKA COLLATE NOCASE)",
};

constexpr char16_t EmptyText[] = u"";

DatabaseErrorKind kindOf(int code, int systemErrno)
{
    switch (code & 0xff) {
    case SQLITE_CONSTRAINT:
        if (code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE)
            return DatabaseErrorKind::DuplicateKey;
        if (code == SQLITE_CONSTRAINT_NOTNULL)
            return DatabaseErrorKind::MissingField;
        return DatabaseErrorKind::Other;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DatabaseErrorKind::Busy;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return DatabaseErrorKind::ReadOnly;
    case SQLITE_FULL:
        return DatabaseErrorKind::DiskFull;
    case SQLITE_IOERR:
        // A write that found the disk full often comes back as a plain I/O error.
        return systemErrno == ENOSPC ? DatabaseErrorKind::DiskFull : DatabaseErrorKind::Io;
    case SQLITE_CANTOPEN:
        return DatabaseErrorKind::Io;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return DatabaseErrorKind::NotRegister;
    default:
        return DatabaseErrorKind::Other;
    }
}

// The connection's last failure as the engine's error, its kind from SQLite's extended code.
DatabaseError errorFrom(sqlite3 *db)
{
    const int code = sqlite3_extended_errcode(db);
    const DatabaseErrorKind kind = kindOf(code, sqlite3_system_errno(db));
    if (kind == DatabaseErrorKind::DuplicateKey)
        return DatabaseError(kind, u"Key violation."_s);
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    if (kind == DatabaseErrorKind::MissingField) {
        // SQLite names the column as TABLE.FIELD.
        const QString field = message.section(u'.', -1).trimmed();
        return DatabaseError(kind, u"Field '%1' must have a value"_s.arg(field), field);
    }
    // The generic wording of an unmapped failure is no use to anybody; the code at least is.
    if (kind == DatabaseErrorKind::Other && message.isEmpty())
        return DatabaseError(kind, QString::fromUtf8(sqlite3_errstr(code)));
    return DatabaseError(kind, message);
}

QString errorText(sqlite3 *db)
{
    return errorFrom(db).message();
}

// Runs a PRAGMA to its end and gives its first value, if it gave any; throws the connection's
// error when it fails.
std::optional<qint64> runPragma(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        throw errorFrom(db);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> owner(statement, &sqlite3_finalize);
    std::optional<qint64> first;
    int rc = SQLITE_DONE;
    while (statement && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (!first && sqlite3_column_type(statement, 0) == SQLITE_INTEGER)
            first = sqlite3_column_int64(statement, 0);
    }
    if (rc != SQLITE_DONE)
        throw errorFrom(db);
    return first;
}

// A setting of the connection: the PRAGMA that changes it, the one that reads it, and what that
// reads once the change took.
struct PragmaSetting {
    const char *change;
    const char *query;
    qint64 value;
};

// SQLite may leave a setting as it was without failing the statement that changes it (a
// PRAGMA it does not know, or one it was not allowed to run, changes nothing): the setting is
// read back, and one that did not take is as much a failure as a statement that failed.
void applySetting(sqlite3 *db, const PragmaSetting &setting)
{
    runPragma(db, setting.change);
    const std::optional<qint64> now = runPragma(db, setting.query);
    if (now != setting.value) {
        const QString name = QString::fromLatin1(setting.query).section(u' ', 1);
        throw DatabaseError(
            DatabaseErrorKind::Other,
            u"Nie można ustawić %1 na %2 w bazie zawodników (jest: %3)"_s.arg(
                name, QString::number(setting.value), now ? QString::number(*now) : u"brak"_s));
    }
}

// A bulk run commits in batches and syncs only the journal's order, not each batch to the disk:
// with the write-ahead journal every batch committed before a crash of the program is still
// there and the file stays whole; only a power failure may take the last batches back. Nor is
// the journal copied into the file every thousand pages meanwhile. Single writes stay fully
// synchronous.
constexpr PragmaSetting BulkSettings[] = {
    {"PRAGMA synchronous=NORMAL", "PRAGMA synchronous", 1},
    {"PRAGMA wal_autocheckpoint=16384", "PRAGMA wal_autocheckpoint", 16384},
};
constexpr PragmaSetting SingleWriteSettings[] = {
    {"PRAGMA synchronous=FULL", "PRAGMA synchronous", 2},
    {"PRAGMA wal_autocheckpoint=1000", "PRAGMA wal_autocheckpoint", 1000},
};

// Runs fixed SQL on a connection that is not yet wrapped; false with the error text.
bool execute(sqlite3 *db, const char *sql, QString *error)
{
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        do {
            rc = sqlite3_step(statement);
        } while (rc == SQLITE_ROW);
    }
    if (rc != SQLITE_DONE)
        *error = errorText(db);
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

void removeDatabaseFiles(const QString &path)
{
    for (const QString &suffix : {QString(), u"-wal"_s, u"-shm"_s, u"-journal"_s})
        QFile::remove(path + suffix);
}

QString fieldName(int position)
{
    return QString::fromUtf16(fieldDef(position).name);
}

QString parameter(int number)
{
    return u'?' + QString::number(number);
}

// The statements name only the fields of the fixed layout that the stored table has.
//
// A one-row insert checks every constraint before it writes anything, so "OR FAIL" loses
// nothing on a violation; it spares SQLite the statement journal that the default "ABORT"
// keeps to undo a half-written row, a copy of every touched page per insert.
QString insertSql(int fieldCount)
{
    QStringList names, values;
    for (int i = 0; i < fieldCount; ++i) {
        names << fieldName(i);
        values << parameter(i + 1);
    }
    return u"INSERT OR FAIL INTO BAZAI(%1) VALUES(%2)"_s.arg(names.join(u", "_s), values.join(u", "_s));
}

QString updateSql(int fieldCount)
{
    QStringList assignments;
    for (int i = 0; i < fieldCount; ++i)
        assignments << fieldName(i) + u" = "_s + parameter(i + 1);
    return u"UPDATE BAZAI SET %1 WHERE ID = %2"_s.arg(assignments.join(u", "_s), parameter(fieldCount + 1));
}

} // namespace

void SqliteRegisterDatabase::StatementDeleter::operator()(sqlite3_stmt *statement) const
{
    sqlite3_finalize(statement);
}

void SqliteRegisterDatabase::createFile(const QString &path)
{
    sqlite3 *db = nullptr;
    const int rc =
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QString error;
    bool ok = rc == SQLITE_OK;
    if (!ok)
        error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    ok = ok && execute(db, "PRAGMA journal_mode=WAL", &error) && execute(db, "BEGIN IMMEDIATE", &error);
    for (const char *sql : Schema)
        ok = ok && execute(db, sql, &error);
    ok = ok && execute(db, "COMMIT", &error);
    sqlite3_close_v2(db);
    if (!ok) {
        // A half-made file would later pass for a register; none is better.
        removeDatabaseFiles(path);
        throw DatabaseError(u"Nie można utworzyć tabeli %1: %2"_s.arg(QDir::toNativeSeparators(path), error));
    }
}

SqliteRegisterDatabase::SqliteRegisterDatabase(const QString &path) : m_path(path)
{
    // A register on a read-only folder or file (a shared folder, a CD) is still a register to
    // browse and look players up in: it opens read-only, and every write is refused up front.
    // A read-write open of such a file would fail, or worse, half-succeed and fail at the first
    // read when SQLite cannot make its journal files beside it.
    std::optional<DatabaseError> failure;
    if (isWritable(path) && isWritable(QFileInfo(path).absolutePath())) {
        failure = connect(Access::ReadWrite);
        if (!failure && sqlite3_db_readonly(m_db, "main") == 1) {
            closeConnection();
            failure = DatabaseError(DatabaseErrorKind::ReadOnly, QString());
        }
        if (!failure ||
            (failure->kind() != DatabaseErrorKind::ReadOnly && failure->kind() != DatabaseErrorKind::Io))
            finishOpen(failure);
        if (!failure)
            return;
    }
    // Reading a file in write-ahead mode needs its shared-memory file; where none can be made
    // (the folder cannot be written), nobody can write the file either, and SQLite may take it
    // as immutable.
    failure = connect(Access::ReadOnly);
    if (failure &&
        (failure->kind() == DatabaseErrorKind::Io || failure->kind() == DatabaseErrorKind::ReadOnly))
        failure = connect(Access::Immutable);
    m_readOnly = true;
    finishOpen(failure);
}

// Throws the failure of an open, naming the file.
void SqliteRegisterDatabase::finishOpen(const std::optional<DatabaseError> &failure)
{
    if (!failure)
        return;
    throw DatabaseError(failure->kind(), u"Nie można otworzyć tabeli %1: %2"_s.arg(
                                             QDir::toNativeSeparators(m_path), failure->message()));
}

bool SqliteRegisterDatabase::isWritable(const QString &path)
{
#ifdef Q_OS_UNIX
    // The effective user's rights, which are what SQLite meets when it opens the files.
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
#else
    return QFileInfo(path).isWritable();
#endif
}

void SqliteRegisterDatabase::closeConnection()
{
    finalizeStatements();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

// One attempt to open the file and prepare what the register needs; the failure, or nothing
// with the connection ready.
std::optional<DatabaseError> SqliteRegisterDatabase::connect(Access access)
{
    closeConnection();
    // A connection belongs to one table of one thread: SQLite's locking of every call is waste.
    int flags = SQLITE_OPEN_NOMUTEX;
    QByteArray name = m_path.toUtf8();
    switch (access) {
    case Access::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Access::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Access::Immutable:
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = QUrl::fromLocalFile(QFileInfo(m_path).absoluteFilePath()).toEncoded() + "?immutable=1";
        break;
    }
    const int rc = sqlite3_open_v2(name.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const DatabaseError error =
            m_db ? errorFrom(m_db) : DatabaseError(kindOf(rc, 0), QString::fromUtf8(sqlite3_errstr(rc)));
        closeConnection();
        return error;
    }
    sqlite3_busy_timeout(m_db, DefaultBusyTimeout);

    int columns = 0;
    {
        sqlite3_stmt *info = nullptr;
        int step = sqlite3_prepare_v2(m_db, "PRAGMA table_info(BAZAI)", -1, &info, nullptr);
        if (step == SQLITE_OK) {
            while ((step = sqlite3_step(info)) == SQLITE_ROW)
                ++columns;
        }
        std::optional<DatabaseError> error;
        if (step != SQLITE_DONE)
            error = errorFrom(m_db);
        sqlite3_finalize(info);
        if (error) {
            closeConnection();
            return error;
        }
    }
    if (columns == 0) {
        closeConnection();
        return DatabaseError(DatabaseErrorKind::NotRegister, u"plik nie zawiera tabeli BAZAI"_s);
    }
    m_fieldCount = std::min(columns, FieldCount);
    if (access == Access::ReadWrite) {
        QString ignored;
        execute(m_db, "PRAGMA journal_mode=WAL", &ignored);
        execute(m_db, "PRAGMA synchronous=FULL", &ignored);
    }
    QString ignored;
    // A whole register fits in the page cache, so a long transaction does not spill index pages
    // to the journal again and again before it commits.
    execute(m_db, "PRAGMA cache_size=-65536", &ignored);

    try {
        m_select = prepare(u"SELECT * FROM BAZAI"_s);
        m_insert = prepare(insertSql(m_fieldCount));
        m_update = prepare(updateSql(m_fieldCount));
        m_delete = prepare(u"DELETE FROM BAZAI WHERE ID = ?1"_s);
        m_highest = prepare(u"SELECT MAX(ID) FROM BAZAI"_s);
        m_begin = prepare(u"BEGIN IMMEDIATE"_s);
        m_commit = prepare(u"COMMIT"_s);
        m_rollback = prepare(u"ROLLBACK"_s);
    } catch (const DatabaseError &e) {
        closeConnection();
        return e;
    }
    return std::nullopt;
}

QString SqliteRegisterDatabase::displayName() const
{
    return QDir::toNativeSeparators(QFileInfo(m_path).absolutePath());
}

void SqliteRegisterDatabase::requireWritable() const
{
    if (m_readOnly)
        throw DatabaseError(DatabaseErrorKind::ReadOnly, displayName());
}

SqliteRegisterDatabase::~SqliteRegisterDatabase()
{
    if (!m_db)
        return;
    rollbackQuietly();
    closeConnection();
}

void SqliteRegisterDatabase::finalizeStatements()
{
    for (Statement *statement :
         {&m_select, &m_insert, &m_update, &m_delete, &m_highest, &m_begin, &m_commit, &m_rollback})
        statement->reset();
}

SqliteRegisterDatabase::Statement SqliteRegisterDatabase::prepare(const QString &sql) const
{
    sqlite3_stmt *statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                           nullptr) != SQLITE_OK)
        fail();
    return Statement(statement);
}

void SqliteRegisterDatabase::fail() const
{
    throw errorFrom(m_db);
}

void SqliteRegisterDatabase::setBusyTimeout(int milliseconds)
{
    sqlite3_busy_timeout(m_db, milliseconds);
}

void SqliteRegisterDatabase::run(sqlite3_stmt *statement)
{
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        DatabaseError error = errorFrom(m_db);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        throw error;
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

int SqliteRegisterDatabase::bindRow(sqlite3_stmt *statement, const RowValues &row) const
{
    // The texts go in as UTF-8, the file's own encoding, converted here into one buffer that
    // lives until the next row: handed UTF-16, SQLite would allocate and convert per field.
    qsizetype units = 0;
    for (int i = 0; i < m_fieldCount; ++i)
        units += row.fields[size_t(i)].size();
    m_utf8.resize(size_t(m_encoder.requiredSpace(units)) + 1);
    char *out = m_utf8.data();
    for (int i = 0; i < m_fieldCount; ++i) {
        int rc;
        if (i == int(Field::WK)) {
            rc = std::isnan(row.wk) ? sqlite3_bind_null(statement, i + 1)
                                    : sqlite3_bind_double(statement, i + 1, row.wk);
        } else {
            // An empty text needs a pointer all the same, or SQLite would store NULL.
            char *const begin = out;
            out = m_encoder.appendToBuffer(out, row.fields[size_t(i)]);
            rc = sqlite3_bind_text(statement, i + 1, begin, int(out - begin), SQLITE_STATIC);
        }
        if (rc != SQLITE_OK)
            fail();
    }
    return m_fieldCount;
}

void SqliteRegisterDatabase::rollbackQuietly()
{
    if (sqlite3_get_autocommit(m_db))
        return;
    sqlite3_step(m_rollback.get());
    sqlite3_reset(m_rollback.get());
    m_bulk = false;
}

// Every write is one statement, and SQLite undoes a failed statement by itself while the
// transaction around it goes on; a savepoint per write inside a bulk would only journal each
// touched page a second time.
void SqliteRegisterDatabase::writeOne(const std::function<void()> &body)
{
    if (m_bulk) {
        try {
            body();
        } catch (...) {
            // Some failures (a full disk, an I/O error) end the whole transaction.
            if (sqlite3_get_autocommit(m_db)) {
                m_bulk = false;
                leaveBulkSettings();
            }
            throw;
        }
        return;
    }
    requireSingleWriteSettings();
    run(m_begin.get());
    try {
        body();
        run(m_commit.get());
    } catch (...) {
        rollbackQuietly();
        throw;
    }
}

void SqliteRegisterDatabase::readAll(const std::function<void(const StoredRow &)> &sink)
{
    sqlite3_stmt *statement = m_select.get();
    struct Reset {
        sqlite3_stmt *statement;
        ~Reset() { sqlite3_reset(statement); }
    } reset{statement};

    // The text is taken as stored (UTF-8): asking SQLite for UTF-16 would cost it an
    // allocation and a conversion per field.
    StoredRow row;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const int columns = std::min(sqlite3_column_count(statement), FieldCount);
        for (int i = 0; i < FieldCount; ++i) {
            if (i == int(Field::WK)) {
                row.wk = i < columns && sqlite3_column_type(statement, i) != SQLITE_NULL
                             ? sqlite3_column_double(statement, i)
                             : EmptyNumber;
                continue;
            }
            const unsigned char *text = i < columns ? sqlite3_column_text(statement, i) : nullptr;
            row.utf8[i] = text ? QByteArrayView(text, sqlite3_column_bytes(statement, i)) : QByteArrayView();
        }
        sink(row);
    }
    if (rc != SQLITE_DONE)
        fail();
}

QString SqliteRegisterDatabase::highestId()
{
    sqlite3_stmt *statement = m_highest.get();
    const int rc = sqlite3_step(statement);
    QString id;
    if (rc == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL)
        id = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)),
                               sqlite3_column_bytes(statement, 0));
    sqlite3_reset(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail();
    return id;
}

void SqliteRegisterDatabase::insert(const RowValues &row)
{
    requireWritable();
    writeOne([&] {
        bindRow(m_insert.get(), row);
        run(m_insert.get());
    });
}

bool SqliteRegisterDatabase::update(QStringView originalId, const RowValues *, const RowValues &row)
{
    requireWritable();
    bool found = false;
    writeOne([&] {
        const int key = bindRow(m_update.get(), row) + 1;
        if (sqlite3_bind_text16(m_update.get(), key, originalId.isEmpty() ? EmptyText : originalId.utf16(),
                                int(originalId.size() * sizeof(char16_t)), SQLITE_STATIC) != SQLITE_OK)
            fail();
        run(m_update.get());
        found = sqlite3_changes(m_db) > 0;
    });
    return found;
}

void SqliteRegisterDatabase::remove(QStringView id)
{
    requireWritable();
    writeOne([&] {
        if (sqlite3_bind_text16(m_delete.get(), 1, id.isEmpty() ? EmptyText : id.utf16(),
                                int(id.size() * sizeof(char16_t)), SQLITE_STATIC) != SQLITE_OK)
            fail();
        run(m_delete.get());
    });
}

void SqliteRegisterDatabase::beginBulk()
{
    requireWritable();
    if (m_bulk)
        throw DatabaseError(DatabaseErrorKind::Usage, u"A bulk transaction is already open"_s);
    // From the first change on, a failure must not leave the connection half in bulk settings.
    m_bulkSettingsLeft = true;
    try {
        for (const PragmaSetting &setting : BulkSettings)
            applySetting(m_db, setting);
        run(m_begin.get());
    } catch (...) {
        leaveBulkSettings();
        throw;
    }
    m_bulk = true;
}

// The end of a bulk is no place to fail: a commit has been made, or a rollback or another
// failure is on its way to the caller. Settings that cannot be put back now are put back, or
// refused with the error, before the next single write.
void SqliteRegisterDatabase::leaveBulkSettings()
{
    try {
        requireSingleWriteSettings();
    } catch (const DatabaseError &) {
    }
}

void SqliteRegisterDatabase::requireSingleWriteSettings()
{
    if (!m_bulkSettingsLeft)
        return;
    for (const PragmaSetting &setting : SingleWriteSettings)
        applySetting(m_db, setting);
    m_bulkSettingsLeft = false;
}

void SqliteRegisterDatabase::commitBulk()
{
    if (!m_bulk)
        return;
    try {
        run(m_commit.get());
    } catch (...) {
        rollbackQuietly();
        leaveBulkSettings();
        throw;
    }
    m_bulk = false;
    leaveBulkSettings();
}

void SqliteRegisterDatabase::rollbackBulk()
{
    rollbackQuietly();
    m_bulk = false;
    leaveBulkSettings();
}

} // namespace wirs
