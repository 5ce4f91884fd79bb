#pragma once

#include "RegisterDatabase.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

struct pg_conn;
struct pg_result;

namespace wirs {

// A register on a PostgreSQL server, as its location in the settings file names it: a libpq
// connection URI, with one parameter of our own, "register=", naming the table when it is not
// "bazai" (two registers in one database). libpq never sees that parameter.
struct ServerLocation {
    QString connectionUri; // for libpq
    QString table;         // letters, digits and "_" only, in lower case
    QString displayName;   // for messages: user, server, database and table, never a password
};

// Nothing, with `error` set in Polish, when the location is no server URI or its table name is
// not one the engine may use.
std::optional<ServerLocation> parseServerLocation(const QString &uri, QString *error = nullptr);

// A register's location for messages: a folder as the system writes it, a server without the
// password that its URI may hold.
QString registerLocationName(const QString &location);

// `text` with the password that a server `location` may hold masked: libpq quotes the part of a
// URI that it cannot read, and that part may be the password.
QString withoutPassword(QString text, const QString &location);

// The server side of a register: one connection, prepared statements, every write its own
// transaction or a part of one bulk transaction. The table carries a trigger that notifies
// every station listening when its rows change, so that each sees the others' changes at once.
class PostgresRegisterDatabase final : public RegisterDatabase {
public:
    // Creates the table with its indexes, its change trigger and the version mark, unless the
    // server holds it already; a table of another shape is refused. Throws DatabaseError.
    static void create(const QString &uri);
    // Whether the server holds the table; throws when the server cannot be reached.
    static bool exists(const QString &uri);

    explicit PostgresRegisterDatabase(const QString &uri);
    ~PostgresRegisterDatabase() override;
    PostgresRegisterDatabase(const PostgresRegisterDatabase &) = delete;
    PostgresRegisterDatabase &operator=(const PostgresRegisterDatabase &) = delete;

    QString displayName() const override { return m_location.displayName; }
    int storedFieldCount() const override { return FieldCount; }
    bool isReadOnly() const override { return m_readOnly; }
    void setBusyTimeout(int milliseconds) override;

    void readAll(const std::function<void(const StoredRow &)> &sink) override;
    void insert(const RowValues &row) override;
    bool update(QStringView originalId, const RowValues *original, const RowValues &row) override;
    void remove(QStringView id) override;
    QString highestId() override;

    void beginBulk() override;
    void commitBulk() override;
    void rollbackBulk() override;
    bool inBulk() const override { return m_bulk; }

    int changeSocket() const override;
    bool takeOtherChanges() override;

    const ServerLocation &location() const { return m_location; }

private:
    struct ConnectionDeleter {
        void operator()(pg_conn *connection) const;
    };
    using Connection = std::unique_ptr<pg_conn, ConnectionDeleter>;
    struct ResultDeleter {
        void operator()(pg_result *result) const;
    };
    using Result = std::unique_ptr<pg_result, ResultDeleter>;

    // The parameters of one statement as libpq takes them: UTF-8 texts, null for SQL NULL.
    class Parameters {
    public:
        void addText(QStringView text);
        void addNumber(double value); // NaN is NULL
        int count() const { return int(m_values.size()); }
        const char *const *values();

    private:
        std::vector<QByteArray> m_values;
        std::vector<bool> m_null;
        std::vector<const char *> m_pointers;
    };

    void prepareSession();
    void requireWritable() const;
    // Reconnects a connection that was lost, unless a bulk was open on it (then lost with it).
    void ensureConnected();
    Result run(const char *statement, Parameters &parameters, int resultFormat = 0);
    Result runSql(const QString &sql);
    [[noreturn]] void fail(pg_result *result);
    void writeOne(const std::function<void()> &body);
    void addRow(Parameters &parameters, const RowValues &row) const;
    // Inserts of a bulk go to the server as one COPY, which it takes at the speed of its own
    // loader; the COPY is ended before any other statement, and its failure is the bulk's.
    void copyRow(const RowValues &row);
    void finishCopy();

    ServerLocation m_location;
    Connection m_connection;
    bool m_readOnly = false;
    bool m_bulk = false;
    bool m_copying = false;
    QByteArray m_copyBuffer;
    int m_busyTimeout = 5000;
};

} // namespace wirs
