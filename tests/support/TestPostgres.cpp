#include "TestPostgres.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QUrl>
#include <libpq-fe.h>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace wirs::test {

namespace {

struct ConnectionCloser {
    void operator()(PGconn *connection) const { PQfinish(connection); }
};
using Connection = std::unique_ptr<PGconn, ConnectionCloser>;

struct ResultClearer {
    void operator()(PGresult *result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultClearer>;

// libpq's messages end in a line break; the messages of a test read better without it.
QString message(const char *text)
{
    return QString::fromUtf8(text).trimmed();
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

Connection connect(const QString &connection, QString *error)
{
    // The connection string goes in as dbname, which libpq expands; the settings after it win
    // over the string's own, so the texts travel as UTF-8 whatever the server's default.
    const QByteArray expanded = connection.toUtf8();
    const char *const keywords[] = {"dbname", "client_encoding", "fallback_application_name", nullptr};
    const char *const values[] = {expanded.constData(), "UTF8", "wirs-tests", nullptr};
    Connection result(PQconnectdbParams(keywords, values, 1));
    if (!result) {
        setError(error, u"libpq could not allocate a connection"_s);
        return nullptr;
    }
    if (PQstatus(result.get()) != CONNECTION_OK) {
        setError(error, message(PQerrorMessage(result.get())));
        return nullptr;
    }
    // Notices (a DROP ... IF EXISTS of nothing) would otherwise go to the test's output.
    PQsetNoticeProcessor(
        result.get(), [](void *, const char *) {}, nullptr);
    return result;
}

Result run(PGconn *connection, const QString &sql, QString *error)
{
    Result result(PQexec(connection, sql.toUtf8().constData()));
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        setError(error, message(result ? PQresultErrorMessage(result.get()) : PQerrorMessage(connection)));
        return nullptr;
    }
    return result;
}

QString quotedIdentifier(const QString &name)
{
    QString doubled = name;
    doubled.replace(u'"', u"\"\""_s);
    return u'"' + doubled + u'"';
}

QString quotedValue(const QString &value)
{
    QString escaped = value;
    escaped.replace(u'\\', u"\\\\"_s);
    escaped.replace(u'\'', u"\\'"_s);
    return u'\'' + escaped + u'\'';
}

} // namespace

std::optional<QString> testServerUri()
{
    const QString uri = qEnvironmentVariable("WIRS_TEST_POSTGRES");
    if (uri.isEmpty())
        return std::nullopt;
    return uri;
}

QString withDatabase(const QString &connection, const QString &database)
{
    static const QString prefixes[] = {u"postgresql://"_s, u"postgres://"_s};
    for (const QString &prefix : prefixes) {
        if (!connection.startsWith(prefix))
            continue;
        // postgresql://[userinfo@][hosts][/dbname][?parameters]: the database is the path, after
        // the first slash that follows the prefix and before the parameters.
        const QString name = QString::fromLatin1(QUrl::toPercentEncoding(database));
        const qsizetype authorityEnd = [&] {
            for (qsizetype i = prefix.size(); i < connection.size(); ++i)
                if (connection[i] == u'/' || connection[i] == u'?')
                    return i;
            return connection.size();
        }();
        const qsizetype pathEnd = connection.indexOf(u'?', authorityEnd);
        QString uri = connection.left(authorityEnd) + u'/' + name;
        if (pathEnd < 0)
            return uri;
        // A dbname among the parameters would win over the path.
        QStringList parameters = connection.mid(pathEnd + 1).split(u'&');
        parameters.removeIf([](const QString &p) { return p.section(u'=', 0, 0) == u"dbname"_s; });
        if (!parameters.isEmpty())
            uri += u'?' + parameters.join(u'&');
        return uri;
    }
    // A keyword/value string: of a keyword given twice, libpq takes the last.
    return connection + u" dbname="_s + quotedValue(database);
}

bool execute(const QString &connection, const QString &sql, QString *error)
{
    const Connection c = connect(connection, error);
    return c && run(c.get(), sql, error);
}

std::optional<QString> queryScalar(const QString &connection, const QString &sql, QString *error)
{
    const Connection c = connect(connection, error);
    if (!c)
        return std::nullopt;
    const Result result = run(c.get(), sql, error);
    if (!result)
        return std::nullopt;
    if (PQntuples(result.get()) < 1 || PQnfields(result.get()) < 1) {
        setError(error, u"the query gave no value"_s);
        return std::nullopt;
    }
    if (PQgetisnull(result.get(), 0, 0)) {
        setError(error, u"the query gave NULL"_s);
        return std::nullopt;
    }
    return QString::fromUtf8(PQgetvalue(result.get(), 0, 0));
}

ThrowawayDatabase::ThrowawayDatabase()
{
    if (const std::optional<QString> server = testServerUri()) {
        m_serverUri = *server;
        create();
    } else {
        m_error = u"no PostgreSQL server for the tests (WIRS_TEST_POSTGRES is not set)"_s;
    }
}

ThrowawayDatabase::ThrowawayDatabase(const QString &serverUri) : m_serverUri(serverUri)
{
    create();
}

ThrowawayDatabase::~ThrowawayDatabase()
{
    if (!created())
        return;
    // FORCE ends the connections the code under test left open, which would otherwise keep the
    // database from being dropped and leave it behind on the server.
    QString error;
    if (!execute(m_serverUri, u"DROP DATABASE IF EXISTS "_s + quotedIdentifier(m_name) + u" WITH (FORCE)"_s,
                 &error))
        ADD_FAILURE() << "the test database " << m_name.toStdString()
                      << " could not be dropped: " << error.toStdString();
}

void ThrowawayDatabase::create()
{
    // The process id tells whose a leftover database was; the random part keeps two of one
    // process, and two processes that got the same id in turn, apart.
    const QString name = u"wirs_test_%1_%2"_s.arg(::getpid())
                             .arg(QRandomGenerator::system()->generate64(), 16, 16, QChar(u'0'));
    // template0, not template1: nobody is ever connected to it, which CREATE DATABASE requires
    // of its template, and it takes any encoding.
    if (!execute(m_serverUri,
                 u"CREATE DATABASE "_s + quotedIdentifier(name) + u" TEMPLATE template0 ENCODING 'UTF8'"_s,
                 &m_error))
        return;
    m_name = name;
    m_uri = withDatabase(m_serverUri, name);
}

std::string homeName(const ::testing::TestParamInfo<Home> &info)
{
    return info.param == Home::Folder ? "Folder" : "Server";
}

void registerHome(Home home, const QString &folder, std::optional<ThrowawayDatabase> &database,
                  QString &location)
{
    if (home == Home::Folder) {
        location = folder;
        return;
    }
    WIRS_SKIP_WITHOUT_TEST_POSTGRES();
    database.emplace();
    ASSERT_TRUE(database->created()) << database->error().toStdString();
    location = database->uri();
}

} // namespace wirs::test
