/*
 * Keeps the register in one table on a PostgreSQL server through libpq. parseServerLocation splits
 * and checks a server address. The constructor connects, and prepareSession checks the table's
 * columns and rights, prepares the named statements and listens on the table's name. Every
 * statement goes through run or runSql, which first end any COPY in progress; ensureConnected
 * reconnects and prepares the session again after a dropped connection. Between beginBulk and
 * commitBulk or rollbackBulk all writes share one transaction, and inserts are streamed with COPY.
 */
#include "PostgresRegisterDatabase.h"

#include <QDir>
#include <QStringList>
#include <QUrl>
#include <QtEndian>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <libpq-fe.h>

using namespace Qt::StringLiterals;

namespace wirs {

namespace {

// Used when the address carries no register= parameter.
constexpr char16_t DefaultTable[] = u"bazai";
// Waited for before the server counts as unreachable, unless the URI says otherwise.
constexpr char ConnectTimeoutSeconds[] = "5";
// What the version file of a folder register says, kept as the table's comment on a server.
constexpr char16_t VersionMark[] = u"WIRS 1.1";

// The statements, prepared once per connection.
constexpr char SelectStatement[] = "wirs_select";
constexpr char InsertStatement[] = "wirs_insert";
constexpr char UpdateStatement[] = "wirs_update";
constexpr char CheckedUpdateStatement[] = "wirs_update_checked";
constexpr char ExistsStatement[] = "wirs_exists";
constexpr char HighestStatement[] = "wirs_highest";
constexpr char DeleteStatement[] = "wirs_delete";

// Field definition names in lower case; prepareSession requires the table's columns to be exactly
// these, in this order.
QString columnName(int position)
{
    return QString::fromUtf16(fieldDef(position).name).toLower();
}

QStringList columnNames()
{
    QStringList names;
    for (int i = 0; i < FieldCount; ++i)
        names << columnName(i);
    return names;
}

// The table name comes from the settings file: it is checked to be a plain name and quoted,
// so that it can never be anything but a name in the statements built from it.
QString quoted(const QString &name)
{
    return u'"' + name + u'"';
}

bool isPlainName(const QString &name)
{
    // Allows at most 63 ASCII letters, digits or underscores, which is PostgreSQL's default
    // identifier length. With only these characters, no quote can reach quoted().
    if (name.isEmpty() || name.size() > 63)
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'))
            return false;
    }
    return true;
}

// An empty state, which fail gets when it has no result, falls through to Other; class 08 and 57P
// states are connection loss and server shutdown.
DatabaseErrorKind kindOfState(const QByteArray &state)
{
    if (state == "23505")
        return DatabaseErrorKind::DuplicateKey;
    if (state == "23502")
        return DatabaseErrorKind::MissingField;
    if (state == "55P03" || state == "40001" || state == "40P01" || state == "57014")
        return DatabaseErrorKind::Busy; // a lock not granted in time, a conflict, a timeout
    if (state == "42501" || state == "25006")
        return DatabaseErrorKind::ReadOnly;
    if (state == "53100")
        return DatabaseErrorKind::DiskFull;
    if (state == "58030")
        return DatabaseErrorKind::Io;
    if (state == "42P01" || state == "42703")
        return DatabaseErrorKind::NotRegister;
    if (state.startsWith("08") || state.startsWith("57P"))
        return DatabaseErrorKind::Unreachable;
    return DatabaseErrorKind::Other;
}

QString trimmedMessage(const char *text)
{
    return QString::fromUtf8(text).trimmed();
}

// Connects to the server of a location; throws Unreachable naming the server, never with the
// password.
pg_conn *connectTo(const ServerLocation &location)
{
    const QByteArray uri = location.connectionUri.toUtf8();
    // The URI comes last, so that what it says wins over our defaults.
    const char *const keys[] = {"connect_timeout", "application_name", "client_encoding", "dbname", nullptr};
    const char *const values[] = {ConnectTimeoutSeconds, "wirs", "UTF8", uri.constData(), nullptr};
    // With expand_dbname set to 1, the dbname value is read as a full connection string, and what
    // it gives overrides the earlier keys.
    pg_conn *connection = PQconnectdbParams(keys, values, 1);
    if (connection && PQstatus(connection) == CONNECTION_OK)
        return connection;
    // A null connection means libpq could not allocate one, so the reason is a fixed text.
    const QString reason = connection ? trimmedMessage(PQerrorMessage(connection)) : u"brak pamięci"_s;
    PQfinish(connection);
    throw DatabaseError(DatabaseErrorKind::Unreachable, u"%1: %2"_s.arg(location.displayName, reason));
}

// Turns a parse failure into a thrown error, for the constructor and the set-up functions.
ServerLocation checkedLocation(const QString &uri)
{
    QString error;
    const std::optional<ServerLocation> location = parseServerLocation(uri, &error);
    if (!location)
        throw DatabaseError(DatabaseErrorKind::Other, error);
    return *location;
}

} // namespace

std::optional<ServerLocation> parseServerLocation(const QString &uri, QString *error)
{
    const auto failed = [&](const QString &message) -> std::optional<ServerLocation> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    if (!isServerLocation(uri))
        return failed(u"%1 nie jest adresem serwera PostgreSQL"_s.arg(uri));

    // The query is split by hand: "register=" must go before libpq sees the URI (it refuses
    // parameters it does not know), and every other parameter must reach it as written.
    ServerLocation location;
    location.table = QString::fromUtf16(DefaultTable);
    QString base = uri;
    QStringList kept;
    if (const qsizetype question = uri.indexOf(u'?'); question >= 0) {
        base = uri.left(question);
        const QStringList parameters = uri.mid(question + 1).split(u'&', Qt::SkipEmptyParts);
        for (const QString &parameter : parameters) {
            if (parameter.section(u'=', 0, 0) == u"register")
                location.table = QUrl::fromPercentEncoding(parameter.section(u'=', 1).toUtf8());
            else
                kept << parameter;
        }
    }
    if (!isPlainName(location.table))
        return failed(u"Nazwa tabeli \"%1\" w adresie serwera jest niedozwolona: może zawierać tylko litery, "
                      u"cyfry i znak _"_s.arg(location.table));
    // Lower-cased after the check, so the quoted name in statements and the plain name searched in
    // information_schema match the table create makes.
    location.table = location.table.toLower();
    location.connectionUri = kept.isEmpty() ? base : base + u'?' + kept.join(u'&');

    // What libpq itself makes of the URI names the server in messages; the password is left out.
    char *parseError = nullptr;
    // This only parses the URI; no connection is made here.
    PQconninfoOption *options = PQconninfoParse(location.connectionUri.toUtf8().constData(), &parseError);
    if (!options) {
        const QString reason =
            withoutPassword(parseError ? trimmedMessage(parseError) : u"brak pamięci"_s, uri);
        PQfreemem(parseError);
        return failed(u"Adres serwera bazy zawodników jest błędny: %1"_s.arg(reason));
    }
    QString user, host, port, database;
    // The option array ends with a null keyword, and options the URI does not set have a null
    // value.
    for (PQconninfoOption *option = options; option->keyword; ++option) {
        if (!option->val)
            continue;
        const QString value = QString::fromUtf8(option->val);
        // host always wins; hostaddr is taken only while no host has been seen.
        if (qstrcmp(option->keyword, "user") == 0)
            user = value;
        else if (qstrcmp(option->keyword, "host") == 0 ||
                 (qstrcmp(option->keyword, "hostaddr") == 0 && host.isEmpty()))
            host = value;
        else if (qstrcmp(option->keyword, "port") == 0)
            port = value;
        else if (qstrcmp(option->keyword, "dbname") == 0)
            database = value;
    }
    PQconninfoFree(options);
    // For example, user ala, host db, port 5433, database wirs and table bazai give "serwer
    // PostgreSQL ala@db:5433, baza wirs, tabela bazai".
    QString server = host.isEmpty() ? u"localhost"_s : host;
    if (!port.isEmpty())
        server += u':' + port;
    location.displayName = u"serwer PostgreSQL %1%2, baza %3, tabela %4"_s.arg(
        user.isEmpty() ? QString() : user + u'@', server, database.isEmpty() ? u"(domyślna)"_s : database,
        location.table);
    return location;
}

QString registerLocationName(const QString &location)
{
    // A folder register shows its path; an address that does not parse still gets a fixed name
    // rather than the raw URI.
    if (!isServerLocation(location))
        return QDir::toNativeSeparators(location);
    const std::optional<ServerLocation> server = parseServerLocation(location);
    return server ? server->displayName : u"serwer PostgreSQL (błędny adres)"_s;
}

QString withoutPassword(QString text, const QString &location)
{
    if (!isServerLocation(location))
        return text;
    // The user information ends at the last "@" before the path or the query.
    const qsizetype start = location.indexOf(u"://"_s) + 3;
    qsizetype end = location.size();
    for (const QChar stop : {u'/', u'?'}) {
        if (const qsizetype i = location.indexOf(stop, start); i >= 0)
            end = std::min(end, i);
    }
    const qsizetype at = location.lastIndexOf(u'@', end - 1);
    const qsizetype colon = location.indexOf(u':', start);
    if (at < start || colon < 0 || colon > at)
        return text;
    const QString password = location.mid(colon + 1, at - colon - 1);
    for (const QString &form : {password, QUrl::fromPercentEncoding(password.toUtf8())}) {
        if (!form.isEmpty())
            text.replace(form, u"***"_s);
    }
    return text;
}

// Parameters ----------------------------------------------------------------------------------

void PostgresRegisterDatabase::Parameters::addText(QStringView text)
{
    // values() builds its pointer array from these two vectors, so it must be called after the
    // last add.
    m_values.push_back(text.toUtf8());
    m_null.push_back(false);
}

void PostgresRegisterDatabase::Parameters::addNumber(double value)
{
    // NaN travels as SQL NULL: an empty placeholder whose null flag makes values() give libpq a
    // null pointer.
    if (std::isnan(value)) {
        m_values.emplace_back();
        m_null.push_back(true);
        return;
    }
    // The shortest text that reads back as the same double: the server stores exactly it.
    char buffer[32];
    // to_chars without a format gives the shortest round-trip text, for example "0.1", or "1e+20"
    // for 1e20; 32 bytes hold any double's.
    const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_values.emplace_back(buffer, int(end.ptr - buffer));
    m_null.push_back(false);
}

const char *const *PostgresRegisterDatabase::Parameters::values()
{
    m_pointers.clear();
    for (size_t i = 0; i < m_values.size(); ++i)
        m_pointers.push_back(m_null[i] ? nullptr : m_values[i].constData());
    return m_pointers.data();
}

// Life ----------------------------------------------------------------------------------------

void PostgresRegisterDatabase::ConnectionDeleter::operator()(pg_conn *connection) const
{
    PQfinish(connection);
}

void PostgresRegisterDatabase::ResultDeleter::operator()(pg_result *result) const
{
    PQclear(result);
}

// The address is checked in the member initialiser, so a bad one throws before any connection is
// tried.
PostgresRegisterDatabase::PostgresRegisterDatabase(const QString &uri) : m_location(checkedLocation(uri))
{
    m_connection.reset(connectTo(m_location));
    prepareSession();
}

PostgresRegisterDatabase::~PostgresRegisterDatabase() = default; // the server rolls back an open bulk

// Checks the table and prepares what the register needs on this connection; done again after
// every reconnection, since a session's statements and listeners end with it.
void PostgresRegisterDatabase::prepareSession()
{
    pg_conn *const c = m_connection.get();
    // Runs first in each new session, because a session starts with the server's defaults; the
    // stored busy timeout is applied again too.
    runSql(u"SET client_min_messages = warning"_s);
    setBusyTimeout(m_busyTimeout);

    Parameters table;
    table.addText(m_location.table);
    // The table name goes in as a parameter; no rows means there is no such table in the current
    // schema.
    Result columns(PQexecParams(
        c,
        "SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() AND "
        "table_name = $1 ORDER BY ordinal_position",
        1, nullptr, table.values(), nullptr, nullptr, 0));
    if (PQresultStatus(columns.get()) != PGRES_TUPLES_OK)
        fail(columns.get());
    if (PQntuples(columns.get()) == 0)
        throw DatabaseError(DatabaseErrorKind::NotRegister,
                            u"na serwerze nie ma tabeli bazy zawodników (%1)"_s.arg(m_location.displayName));
    QStringList found;
    for (int r = 0; r < PQntuples(columns.get()); ++r)
        found << QString::fromUtf8(PQgetvalue(columns.get(), r, 0));
    if (found != columnNames())
        throw DatabaseError(DatabaseErrorKind::NotRegister,
                            u"tabela ma inne kolumny niż baza zawodników: %1 (%2)"_s.arg(
                                found.join(u", "_s), m_location.displayName));

    Parameters qualified;
    // has_table_privilege takes the name as SQL would write it, quoted. Any answer other than t,
    // including a read-only session, makes the register read-only.
    qualified.addText(quoted(m_location.table));
    Result rights(
        PQexecParams(c,
                     "SELECT has_table_privilege($1::text, 'INSERT') AND has_table_privilege($1::text, "
                     "'UPDATE') AND has_table_privilege($1::text, 'DELETE') AND "
                     "current_setting('transaction_read_only') = 'off'",
                     1, nullptr, qualified.values(), nullptr, nullptr, 0));
    if (PQresultStatus(rights.get()) != PGRES_TUPLES_OK)
        fail(rights.get());
    m_readOnly = qstrcmp(PQgetvalue(rights.get(), 0, 0), "t") != 0;

    const QString t = quoted(m_location.table);
    const QStringList names = columnNames();
    QStringList placeholders, assignments, unchanged;
    for (int i = 0; i < FieldCount; ++i) {
        placeholders << u"$%1"_s.arg(i + 1);
        assignments << u"%1 = $%2"_s.arg(names[i]).arg(i + 1);
        // The row as this station read it: a text the server holds as NULL was read as empty.
        const QString was = u"$%1"_s.arg(FieldCount + 2 + i);
        // IS NOT DISTINCT FROM counts NULL as equal to NULL, which matches addNumber sending NaN
        // as NULL.
        unchanged << (i == int(Field::WK) ? u"%1 IS NOT DISTINCT FROM %2::float8"_s.arg(names[i], was)
                                          : u"coalesce(%1, '') = %2"_s.arg(names[i], was));
    }
    // For example, with FieldCount fields, $1 to $FieldCount are the new values, $FieldCount+1 is
    // the id, and $FieldCount+2 onward are the values this station read. The checked update
    // changes the row only if every column still holds what was read.
    const QString id = u"$%1"_s.arg(FieldCount + 1);
    const std::pair<const char *, QString> statements[] = {
        {SelectStatement, u"SELECT %1 FROM %2"_s.arg(names.join(u", "_s), t)},
        {InsertStatement,
         u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(t, names.join(u", "_s), placeholders.join(u", "_s))},
        {UpdateStatement, u"UPDATE %1 SET %2 WHERE id = %3"_s.arg(t, assignments.join(u", "_s), id)},
        {CheckedUpdateStatement, u"UPDATE %1 SET %2 WHERE id = %3 AND %4"_s.arg(
                                     t, assignments.join(u", "_s), id, unchanged.join(u" AND "_s))},
        {ExistsStatement, u"SELECT 1 FROM %1 WHERE id = $1"_s.arg(t)},
        {HighestStatement, u"SELECT max(id) FROM %1"_s.arg(t)},
        {DeleteStatement, u"DELETE FROM %1 WHERE id = $1"_s.arg(t)},
    };
    for (const auto &[name, sql] : statements) {
        // Prepared without parameter types, so the server infers them from each statement.
        Result prepared(PQprepare(c, name, sql.toUtf8().constData(), 0, nullptr));
        if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
            fail(prepared.get());
    }
    // The trigger that create installs sends a notice on the table's name, and takeOtherChanges
    // collects these notices.
    runSql(u"LISTEN "_s + t);
}

void PostgresRegisterDatabase::setBusyTimeout(int milliseconds)
{
    // The value is kept even without a connection, so the next prepareSession applies it. A
    // lock_timeout of 0 means no limit on the server, hence the minimum of 1 ms.
    m_busyTimeout = milliseconds;
    if (PQstatus(m_connection.get()) == CONNECTION_OK)
        runSql(u"SET lock_timeout = %1"_s.arg(std::max(milliseconds, 1)));
}

void PostgresRegisterDatabase::ensureConnected()
{
    if (PQstatus(m_connection.get()) == CONNECTION_OK)
        return;
    // A connection lost inside a bulk has lost the bulk's transaction, so the loss is reported
    // instead of reconnecting and going on outside the transaction.
    if (m_bulk) {
        m_bulk = false;
        throw DatabaseError(DatabaseErrorKind::Unreachable,
                            u"%1: połączenie zostało przerwane"_s.arg(m_location.displayName));
    }
    // PQreset reconnects with the same parameters, and the new session needs its statements and
    // LISTEN again.
    PQreset(m_connection.get());
    if (PQstatus(m_connection.get()) != CONNECTION_OK)
        throw DatabaseError(
            DatabaseErrorKind::Unreachable,
            u"%1: %2"_s.arg(m_location.displayName, trimmedMessage(PQerrorMessage(m_connection.get()))));
    prepareSession();
}

void PostgresRegisterDatabase::requireWritable() const
{
    if (m_readOnly)
        throw DatabaseError(DatabaseErrorKind::ReadOnly, m_location.displayName);
}

// Statements ----------------------------------------------------------------------------------

void PostgresRegisterDatabase::fail(pg_result *result)
{
    pg_conn *const c = m_connection.get();
    // A lost connection overrides the result's own state, so a statement that failed because the
    // link dropped reports Unreachable. Every path of fail throws.
    if (PQstatus(c) != CONNECTION_OK)
        throw DatabaseError(DatabaseErrorKind::Unreachable,
                            u"%1: %2"_s.arg(m_location.displayName, trimmedMessage(PQerrorMessage(c))));
    // With no result, as after a failed COPY send, the state is empty and the connection's message
    // is used, so the kind is Other.
    const QByteArray state = result ? QByteArray(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QByteArray();
    const QString message =
        trimmedMessage(result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : PQerrorMessage(c));
    const DatabaseErrorKind kind = kindOfState(state);
    // Duplicate keys and missing fields get fixed wordings instead of the server's; a missing
    // field's message names the column in upper case.
    if (kind == DatabaseErrorKind::DuplicateKey)
        throw DatabaseError(kind, u"Key violation."_s);
    if (kind == DatabaseErrorKind::MissingField) {
        const QString field = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_COLUMN_NAME)).toUpper();
        throw DatabaseError(kind, u"Field '%1' must have a value"_s.arg(field), field);
    }
    throw DatabaseError(kind, message);
}

PostgresRegisterDatabase::Result PostgresRegisterDatabase::run(const char *statement, Parameters &parameters,
                                                               int resultFormat)
{
    // A pending COPY must end before any other statement can run on this connection, and ending it
    // may throw its own failure first.
    finishCopy();
    // resultFormat 1 asks for binary results; parameters always go as text.
    Result result(PQexecPrepared(m_connection.get(), statement, parameters.count(), parameters.values(),
                                 nullptr, nullptr, resultFormat));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(result.get());
    return result;
}

PostgresRegisterDatabase::Result PostgresRegisterDatabase::runSql(const QString &sql)
{
    finishCopy();
    Result result(PQexec(m_connection.get(), sql.toUtf8().constData()));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(result.get());
    return result;
}

void PostgresRegisterDatabase::addRow(Parameters &parameters, const RowValues &row) const
{
    // Parameters come in column order: each field as text, except WK, which goes as a number.
    for (int i = 0; i < FieldCount; ++i) {
        if (i == int(Field::WK))
            parameters.addNumber(row.wk);
        else
            parameters.addText(row.fields[size_t(i)]);
    }
}

// Outside a bulk every statement is a transaction of its own. Inside one, a failed statement
// ends the whole transaction on the server: the bulk is lost with it, as the caller is told.
void PostgresRegisterDatabase::writeOne(const std::function<void()> &body)
{
    // Checked before connecting, so a read-only register throws without touching the network.
    requireWritable();
    ensureConnected();
    if (!m_bulk) {
        body();
        return;
    }
    try {
        body();
    } catch (...) {
        // A failed statement leaves the transaction failed or still active rather than INTRANS, so
        // the bulk is ended and rolled back. A throw that leaves the transaction usable, such as
        // update's ChangedElsewhere, keeps the bulk open.
        if (PQtransactionStatus(m_connection.get()) != PQTRANS_INTRANS) {
            m_bulk = false;
            if (PQstatus(m_connection.get()) == CONNECTION_OK)
                Result(PQexec(m_connection.get(), "ROLLBACK"));
        }
        throw;
    }
}

// Reading and writing -------------------------------------------------------------------------

void PostgresRegisterDatabase::readAll(const std::function<void(const StoredRow &)> &sink)
{
    ensureConnected();
    // Binary results: texts come as their UTF-8 bytes and the coefficient as its exact double.
    Parameters none;
    const Result rows = run(SelectStatement, none, 1);
    pg_result *const r = rows.get();
    // One row object is reused for every tuple.
    StoredRow row;
    const int count = PQntuples(r);
    for (int n = 0; n < count; ++n) {
        for (int i = 0; i < FieldCount; ++i) {
            const bool null = PQgetisnull(r, n, i);
            if (i == int(Field::WK)) {
                row.wk = EmptyNumber;
                // A binary float8 is 8 big-endian bytes; NULL or any other length leaves
                // EmptyNumber.
                if (!null && PQgetlength(r, n, i) == 8) {
                    quint64 bits;
                    std::memcpy(&bits, PQgetvalue(r, n, i), 8);
                    row.wk = std::bit_cast<double>(qFromBigEndian(bits));
                }
                continue;
            }
            // The views point into the result, which lives only until readAll returns, so sink
            // must copy what it keeps; NULL comes as a null view.
            row.utf8[size_t(i)] =
                null ? QByteArrayView() : QByteArrayView(PQgetvalue(r, n, i), PQgetlength(r, n, i));
        }
        sink(row);
    }
}

void PostgresRegisterDatabase::insert(const RowValues &row)
{
    writeOne([&] {
        // Inside a bulk, rows join the COPY stream instead of running the insert statement.
        if (m_bulk) {
            copyRow(row);
            return;
        }
        Parameters parameters;
        addRow(parameters, row);
        run(InsertStatement, parameters);
    });
}

namespace {

// A field of COPY's text format: the characters that would end it or the row escaped.
void appendCopyText(QByteArray &out, QStringView text)
{
    // Escaping works on UTF-8 bytes: every byte of a multi-byte character is 0x80 or above, so
    // only the four ASCII bytes listed here change.
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

// Rows go to the server in pieces this small so that it stores one piece while the next is being
// made: pieces of a quarter megabyte left each side waiting for the other, and the import took
// half as long again.
constexpr qsizetype CopyChunk = 32 * 1024;

} // namespace

void PostgresRegisterDatabase::copyRow(const RowValues &row)
{
    pg_conn *const c = m_connection.get();
    // The COPY starts with a bulk's first insert and stays open until finishCopy, which every
    // other statement calls first.
    if (!m_copying) {
        const Result started(
            PQexec(c, u"COPY %1 (%2) FROM STDIN"_s.arg(quoted(m_location.table), columnNames().join(u", "_s))
                          .toUtf8()
                          .constData()));
        if (PQresultStatus(started.get()) != PGRES_COPY_IN)
            fail(started.get());
        m_copying = true;
    }
    for (int i = 0; i < FieldCount; ++i) {
        if (i > 0)
            m_copyBuffer += '\t';
        if (i != int(Field::WK)) {
            appendCopyText(m_copyBuffer, row.fields[size_t(i)]);
        } else if (std::isnan(row.wk)) {
            // COPY's null marker, matching addNumber's NULL for NaN.
            m_copyBuffer += "\\N";
        } else {
            char buffer[32];
            const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer, row.wk);
            m_copyBuffer.append(buffer, end.ptr - buffer);
        }
    }
    m_copyBuffer += '\n';
    // For example, rows of about 100 bytes send a piece about every 328 rows; what remains waits
    // for finishCopy.
    if (m_copyBuffer.size() >= CopyChunk) {
        // PQputCopyData returns 1 when the data is queued; otherwise the COPY state is dropped
        // before fail throws.
        if (PQputCopyData(c, m_copyBuffer.constData(), int(m_copyBuffer.size())) != 1) {
            m_copying = false;
            m_copyBuffer.clear();
            fail(nullptr);
        }
        m_copyBuffer.clear();
    }
}

void PostgresRegisterDatabase::finishCopy()
{
    if (!m_copying)
        return;
    m_copying = false;
    pg_conn *const c = m_connection.get();
    // A send failure is remembered but reported only after the results are drained.
    const bool sent = (m_copyBuffer.isEmpty() ||
                       PQputCopyData(c, m_copyBuffer.constData(), int(m_copyBuffer.size())) == 1) &&
                      PQputCopyEnd(c, nullptr) == 1;
    m_copyBuffer.clear();
    // The COPY's own result, then the end of its statement.
    std::optional<DatabaseError> failure;
    // Each pending result must be taken before the connection can run anything else; only the
    // first failure is kept.
    while (Result result{PQgetResult(c)}) {
        if (!failure && PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
            try {
                fail(result.get());
            } catch (const DatabaseError &error) {
                failure = error;
            }
        }
    }
    if (!sent && !failure) {
        try {
            fail(nullptr);
        } catch (const DatabaseError &error) {
            failure = error;
        }
    }
    if (!failure)
        return;
    // A COPY that failed ends the bulk's transaction on the server.
    if (m_bulk) {
        // Clearing m_bulk here means a later commitBulk or rollbackBulk finds no bulk.
        m_bulk = false;
        if (PQstatus(c) == CONNECTION_OK)
            Result(PQexec(c, "ROLLBACK"));
    }
    throw *failure;
}

bool PostgresRegisterDatabase::update(QStringView originalId, const RowValues *original, const RowValues &row)
{
    bool found = false;
    writeOne([&] {
        Parameters parameters;
        addRow(parameters, row);
        parameters.addText(originalId);
        if (original) {
            for (int i = 0; i < FieldCount; ++i) {
                if (i == int(Field::WK))
                    parameters.addNumber(original->wk);
                else
                    parameters.addText(original->fields[size_t(i)]);
            }
        }
        const Result result = run(original ? CheckedUpdateStatement : UpdateStatement, parameters);
        // PQcmdTuples gives the affected row count as text, and "0" means no row matched.
        found = qstrcmp(PQcmdTuples(result.get()), "0") != 0;
        // An unchecked miss returns false. A checked miss whose id still exists means the row
        // changed since it was read, and that throws.
        if (found || !original)
            return;
        Parameters id;
        id.addText(originalId);
        if (PQntuples(run(ExistsStatement, id).get()) > 0)
            throw DatabaseError(DatabaseErrorKind::ChangedElsewhere, m_location.displayName);
    });
    return found;
}

QString PostgresRegisterDatabase::highestId()
{
    ensureConnected();
    Parameters none;
    const Result result = run(HighestStatement, none);
    // max over an empty table is one NULL row, so both cases give an empty string.
    if (PQntuples(result.get()) == 0 || PQgetisnull(result.get(), 0, 0))
        return {};
    return QString::fromUtf8(PQgetvalue(result.get(), 0, 0), PQgetlength(result.get(), 0, 0));
}

void PostgresRegisterDatabase::remove(QStringView id)
{
    writeOne([&] {
        Parameters parameters;
        parameters.addText(id);
        run(DeleteStatement, parameters);
    });
}

// Bulk ----------------------------------------------------------------------------------------

void PostgresRegisterDatabase::beginBulk()
{
    requireWritable();
    if (m_bulk)
        throw DatabaseError(DatabaseErrorKind::Usage, u"A bulk transaction is already open"_s);
    ensureConnected();
    // m_bulk is set only after BEGIN succeeds, so a failing BEGIN leaves no bulk open.
    runSql(u"BEGIN"_s);
    m_bulk = true;
}

void PostgresRegisterDatabase::commitBulk()
{
    if (!m_bulk)
        return;
    // Runs while m_bulk is still set, so a failed COPY rolls back and clears the bulk before
    // throwing.
    finishCopy();
    // Cleared before COMMIT, so a failing COMMIT leaves no bulk for rollbackBulk.
    m_bulk = false;
    // A COMMIT of a transaction that failed is answered with a rollback, not an error.
    const Result result = runSql(u"COMMIT"_s);
    if (qstrcmp(PQcmdStatus(result.get()), "COMMIT") != 0)
        throw DatabaseError(DatabaseErrorKind::Other,
                            u"%1: transakcja została wycofana"_s.arg(m_location.displayName));
}

void PostgresRegisterDatabase::rollbackBulk()
{
    if (!m_bulk)
        return;
    if (m_copying) {
        m_copying = false;
        m_copyBuffer.clear();
        // The error text makes the server abort the COPY; its results are drained and dropped
        // before ROLLBACK.
        PQputCopyEnd(m_connection.get(), "rollback");
        while (Result result{PQgetResult(m_connection.get())}) {
        }
    }
    m_bulk = false;
    if (PQstatus(m_connection.get()) == CONNECTION_OK)
        Result(PQexec(m_connection.get(), "ROLLBACK"));
}

// Changes of other stations -------------------------------------------------------------------

int PostgresRegisterDatabase::changeSocket() const
{
    // The socket on which notices arrive, or -1 without a working connection.
    return PQstatus(m_connection.get()) == CONNECTION_OK ? PQsocket(m_connection.get()) : -1;
}

bool PostgresRegisterDatabase::takeOtherChanges()
{
    pg_conn *const c = m_connection.get();
    // PQconsumeInput returns 0 when reading fails.
    if (PQstatus(c) != CONNECTION_OK || PQconsumeInput(c) == 0)
        return false;
    const int own = PQbackendPID(c);
    bool other = false;
    while (PGnotify *notification = PQnotifies(c)) {
        // Notices from this session's own writes carry its own backend PID and do not count. Every
        // queued notice is freed, so the queue is emptied.
        other = other || notification->be_pid != own;
        PQfreemem(notification);
    }
    return other;
}

// Set-up --------------------------------------------------------------------------------------

bool PostgresRegisterDatabase::exists(const QString &uri)
{
    const ServerLocation location = checkedLocation(uri);
    // Uses a connection of its own, which the Connection deleter closes on return or throw.
    const Connection connection(connectTo(location));
    const QByteArray table = location.table.toUtf8();
    const char *const values[] = {table.constData()};
    const Result result(
        PQexecParams(connection.get(),
                     "SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
                     "AND table_name = $1",
                     1, nullptr, values, nullptr, nullptr, 0));
    // A failed query reports Unreachable whatever its cause.
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
        throw DatabaseError(
            DatabaseErrorKind::Unreachable,
            u"%1: %2"_s.arg(location.displayName, trimmedMessage(PQerrorMessage(connection.get()))));
    return PQntuples(result.get()) > 0;
}

void PostgresRegisterDatabase::create(const QString &uri)
{
    // After any creation, the register is opened normally, and its prepareSession throws
    // NotRegister for a table with other columns.
    const ServerLocation location = checkedLocation(uri);
    // Another station may create the table after this check; IF NOT EXISTS and the advisory lock
    // absorb that.
    if (!exists(uri)) {
        const Connection connection(connectTo(location));
        const QString t = quoted(location.table);
        const QString trigger = quoted(location.table + u"_zmiana"_s);
        // All statements share one transaction, and the advisory lock on the hashed table name is
        // held until its COMMIT.
        QStringList sql{
            u"SET client_min_messages = warning"_s, u"BEGIN"_s,
            // Two stations setting up the same register at once: one waits, then finds it made.
            u"SELECT pg_advisory_xact_lock(hashtext(%1))"_s.arg(u'\'' + location.table + u'\''),
            u"CREATE TABLE IF NOT EXISTS %1 (id text NOT NULL PRIMARY KEY, imie text NOT NULL, "
            u"nazwisko text NOT NULL, wk double precision NOT NULL, okreg text, info text, klub text, "
            u"znizka text, skladka text)"_s.arg(t)};
        for (const IndexDef &index : indexDefs()) {
            if (index.field == Field::ID)
                continue;
            const QString column = columnName(int(index.field));
            // Text columns are indexed on lower(column), WK as it is; ID is skipped because its
            // primary key already has an index.
            const QString expression = index.field == Field::WK ? column : u"lower(%1)"_s.arg(column);
            // For example, an index named Abc on table bazai becomes "bazai_abc".
            sql << u"CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)"_s.arg(
                quoted(location.table + u'_' + QString::fromUtf16(index.name).toLower()), t, expression);
        }
        // Every station listens on the table's name; one notice per statement, and the server
        // folds a bulk transaction's into one at its commit.
        sql << u"CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS "
               u"$$BEGIN PERFORM pg_notify(TG_TABLE_NAME, ''); RETURN NULL; END$$"_s.arg(trigger)
            << u"DROP TRIGGER IF EXISTS %1 ON %2"_s.arg(trigger, t)
            << u"CREATE TRIGGER %1 AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON %2 FOR EACH STATEMENT "
               u"EXECUTE FUNCTION %1()"_s.arg(trigger, t)
            << u"COMMENT ON TABLE %1 IS '%2'"_s.arg(t, QString::fromUtf16(VersionMark)) << u"COMMIT"_s;
        // The first failure throws, and closing the connection ends the open transaction on the
        // server.
        for (const QString &statement : std::as_const(sql)) {
            const Result result(PQexec(connection.get(), statement.toUtf8().constData()));
            const ExecStatusType status = PQresultStatus(result.get());
            if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
                const QByteArray state(PQresultErrorField(result.get(), PG_DIAG_SQLSTATE));
                const QString reason =
                    trimmedMessage(PQresultErrorField(result.get(), PG_DIAG_MESSAGE_PRIMARY));
                // The server's state decides the kind, so a lack of rights reads as ReadOnly.
                throw DatabaseError(kindOfState(state) == DatabaseErrorKind::Other ? DatabaseErrorKind::Other
                                                                                   : kindOfState(state),
                                    u"Nie można utworzyć tabeli bazy zawodników (%1): %2"_s.arg(
                                        location.displayName, reason));
            }
        }
    }
    // An existing table, or one made meanwhile by another station, must be a register.
    PostgresRegisterDatabase check(uri);
}

} // namespace wirs
