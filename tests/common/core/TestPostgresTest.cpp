#include "TestPostgres.h"

#include <QByteArray>
#include <libpq-fe.h>
#include <map>
#include <memory>
#include <string>

using namespace wirs::test;
using namespace Qt::StringLiterals;

namespace {

using Options = std::map<std::string, std::string>;

// What libpq makes of a connection string: each option it sets, by keyword; nothing when libpq
// refuses the string.
std::optional<Options> parsed(const QString &connection)
{
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(connection.toUtf8().constData(), &error);
    if (!options) {
        PQfreemem(error);
        return std::nullopt;
    }
    Options result;
    for (const PQconninfoOption *o = options; o->keyword; ++o)
        if (o->val)
            result[o->keyword] = o->val;
    PQconninfoFree(options);
    return result;
}

// The option's value, or "(not set)".
std::string option(const Options &options, const std::string &keyword)
{
    const auto found = options.find(keyword);
    return found == options.end() ? std::string("(not set)") : found->second;
}

std::string text(const QString &s)
{
    return s.toStdString();
}

// Sets WIRS_TEST_POSTGRES (or clears it, for a null value) while it lives.
class ServerVariable {
public:
    explicit ServerVariable(const QString &value)
        : m_had(qEnvironmentVariableIsSet(Name)), m_previous(qgetenv(Name))
    {
        if (value.isNull())
            qunsetenv(Name);
        else
            qputenv(Name, value.toUtf8());
    }
    ~ServerVariable()
    {
        if (m_had)
            qputenv(Name, m_previous);
        else
            qunsetenv(Name);
    }
    ServerVariable(const ServerVariable &) = delete;
    ServerVariable &operator=(const ServerVariable &) = delete;

private:
    static constexpr char Name[] = "WIRS_TEST_POSTGRES";
    bool m_had;
    QByteArray m_previous;
};

QString countOfDatabasesNamed(const QString &name)
{
    return queryScalar(*testServerUri(),
                       u"SELECT count(*) FROM pg_database WHERE datname = '"_s + name + u"'"_s)
        .value_or(u"(query failed)"_s);
}

} // namespace

TEST(TestPostgresUri, ServerUriIsTheVariableWhenItIsSetAndNotEmpty)
{
    const QString uri = u"postgresql://postgres@/postgres?host=/tmp/wirs-pg.x&port=45001"_s;
    {
        const ServerVariable set(uri);
        EXPECT_EQ(testServerUri(), uri);
    }
    {
        const ServerVariable empty(u""_s);
        EXPECT_EQ(testServerUri(), std::nullopt);
    }
    {
        const ServerVariable unset{QString()};
        EXPECT_EQ(testServerUri(), std::nullopt);
    }
}

// Every form of connection string a developer might point the tests at: libpq must read the
// result as the same connection to the other database, nothing else changed.
TEST(TestPostgresUri, WithDatabaseChangesOnlyTheDatabase)
{
    const QString forms[] = {
        u"postgresql://postgres@/postgres?host=/tmp/wirs-pg.Ab12Cd&port=45678"_s,
        u"postgresql://postgres@/postgres?host=%2Ftmp%2Fwirs%20pg&port=45678"_s,
        u"postgresql:///postgres?host=/tmp/wirs-pg.Ab12Cd"_s,
        u"postgresql://"_s,
        u"postgresql://localhost"_s,
        u"postgresql://localhost/"_s,
        u"postgresql://localhost?port=5433"_s,
        u"postgres://user:secret@db.example.com:6543/register?sslmode=disable&application_name=wirs"_s,
        u"postgresql://[::1]:5432/postgres"_s,
        u"postgresql://host1:5432,host2:5433/postgres?target_session_attrs=read-write"_s,
        u"postgresql://localhost/old?dbname=other&port=5433"_s,
        u"host=/tmp/wirs-pg.Ab12Cd port=45678 user=postgres dbname=postgres"_s,
        u"host=/tmp/wirs-pg.Ab12Cd user=postgres"_s,
        u"dbname='old one' host=localhost"_s,
    };
    for (const QString &form : forms) {
        SCOPED_TRACE(text(form));
        const std::optional<Options> before = parsed(form);
        ASSERT_TRUE(before) << "libpq refuses the form itself";
        const QString changed = withDatabase(form, u"wirs_test_1_00ff"_s);
        const std::optional<Options> after = parsed(changed);
        ASSERT_TRUE(after) << "libpq refuses " << text(changed);
        Options expected = *before;
        expected["dbname"] = "wirs_test_1_00ff";
        EXPECT_EQ(*after, expected) << text(changed);
    }
}

TEST(TestPostgresUri, DatabaseNamesWithOddCharactersArriveWhole)
{
    const QString name = u"rejestr ż/ł?a=b&c 'd' \\e%20"_s;
    for (const QString &form : {u"postgresql://postgres@/postgres?host=/tmp/x&port=45678"_s,
                                u"host=/tmp/x port=45678 user=postgres"_s}) {
        SCOPED_TRACE(text(form));
        const std::optional<Options> after = parsed(withDatabase(form, name));
        ASSERT_TRUE(after);
        EXPECT_EQ(QString::fromStdString(option(*after, "dbname")), name);
        EXPECT_EQ(option(*after, "host"), "/tmp/x");
        EXPECT_EQ(option(*after, "port"), "45678");
    }
}

TEST(TestPostgresServer, UriNamesASuperuserThatCanMakeDatabases)
{
    WIRS_SKIP_WITHOUT_TEST_POSTGRES();
    QString error;
    EXPECT_EQ(queryScalar(*testServerUri(),
                          u"SELECT rolsuper AND rolcreatedb FROM pg_roles "
                          u"WHERE rolname = current_user"_s,
                          &error),
              u"t"_s)
        << text(error);
}

// A server that cannot be reached is reported as a database not made, which the test then
// asserts on, rather than ending the test program.
TEST(ThrowawayDatabase, UnreachableServerGivesNoDatabaseAndSaysWhy)
{
    const ThrowawayDatabase database(
        u"postgresql://postgres@/postgres?host=/nonexistent/wirs-pg&port=45999"_s);
    EXPECT_FALSE(database.created());
    EXPECT_TRUE(database.name().isEmpty());
    EXPECT_TRUE(database.error().contains(u"/nonexistent/wirs-pg"_s)) << text(database.error());

    const ServerVariable unset{QString()};
    const ThrowawayDatabase none;
    EXPECT_FALSE(none.created());
    EXPECT_TRUE(none.error().contains(u"WIRS_TEST_POSTGRES"_s)) << text(none.error());
}

TEST(ThrowawayDatabase, TwoAreDistinctAndEachKeepsItsOwnTables)
{
    WIRS_SKIP_WITHOUT_TEST_POSTGRES();
    const ThrowawayDatabase first;
    const ThrowawayDatabase second;
    ASSERT_TRUE(first.created()) << text(first.error());
    ASSERT_TRUE(second.created()) << text(second.error());
    EXPECT_NE(first.name(), second.name());
    EXPECT_NE(first.uri(), second.uri());
    EXPECT_EQ(first.scalar(u"SELECT current_database()"_s), first.name());
    EXPECT_EQ(second.scalar(u"SELECT current_database()"_s), second.name());

    // The URI names the database and keeps the server's host, port and user.
    const std::optional<Options> server = parsed(*testServerUri());
    const std::optional<Options> own = parsed(first.uri());
    ASSERT_TRUE(server && own);
    Options expected = *server;
    expected["dbname"] = text(first.name());
    EXPECT_EQ(*own, expected);

    QString error;
    ASSERT_TRUE(first.exec(u"CREATE TABLE players (id integer PRIMARY KEY, name text NOT NULL);"
                           u"INSERT INTO players VALUES (1, 'Żółkiewski Łukasz'), (2, 'Nowak Anna')"_s,
                           &error))
        << text(error);
    EXPECT_EQ(first.scalar(u"SELECT name FROM players WHERE id = 1"_s, &error), u"Żółkiewski Łukasz"_s)
        << text(error);
    EXPECT_EQ(first.scalar(u"SELECT count(*) FROM players"_s), u"2"_s);
    EXPECT_EQ(second.scalar(u"SELECT count(*) FROM pg_tables WHERE tablename = 'players'"_s), u"0"_s);

    // The same table name in the other database is another table.
    ASSERT_TRUE(second.exec(u"CREATE TABLE players (id integer PRIMARY KEY, name text NOT NULL);"
                            u"INSERT INTO players VALUES (7, 'Kowalska Ewa')"_s,
                            &error))
        << text(error);
    EXPECT_EQ(second.scalar(u"SELECT string_agg(name, ',') FROM players"_s), u"Kowalska Ewa"_s);
    EXPECT_EQ(first.scalar(u"SELECT string_agg(name, ',' ORDER BY id) FROM players"_s),
              u"Żółkiewski Łukasz,Nowak Anna"_s);
}

TEST(ThrowawayDatabase, FailuresAndEmptyAnswersAreReported)
{
    WIRS_SKIP_WITHOUT_TEST_POSTGRES();
    const ThrowawayDatabase database;
    ASSERT_TRUE(database.created()) << text(database.error());

    QString error;
    EXPECT_FALSE(database.exec(u"INSERT INTO missing_table VALUES (1)"_s, &error));
    EXPECT_TRUE(error.contains(u"missing_table"_s)) << text(error);

    error.clear();
    EXPECT_EQ(database.scalar(u"SELECT * FROM missing_table"_s, &error), std::nullopt);
    EXPECT_TRUE(error.contains(u"missing_table"_s)) << text(error);

    error.clear();
    EXPECT_EQ(database.scalar(u"SELECT 1 WHERE false"_s, &error), std::nullopt);
    EXPECT_FALSE(error.isEmpty());

    error.clear();
    EXPECT_EQ(database.scalar(u"SELECT NULL"_s, &error), std::nullopt);
    EXPECT_FALSE(error.isEmpty());

    // Of several statements, a failing one stops the rest: nothing after it runs.
    ASSERT_TRUE(database.exec(u"CREATE TABLE t (n integer)"_s));
    EXPECT_FALSE(database.exec(u"INSERT INTO t VALUES (1); SELECT 1/0; INSERT INTO t VALUES (2)"_s));
    EXPECT_EQ(database.scalar(u"SELECT count(*) FROM t"_s), u"0"_s);
}

TEST(ThrowawayDatabase, IsDroppedWhenItGoesEvenWithConnectionsStillOpen)
{
    WIRS_SKIP_WITHOUT_TEST_POSTGRES();
    QString name;
    std::unique_ptr<PGconn, void (*)(PGconn *)> leftOpen(nullptr, PQfinish);
    {
        const ThrowawayDatabase database;
        ASSERT_TRUE(database.created()) << text(database.error());
        name = database.name();
        EXPECT_EQ(countOfDatabasesNamed(name), u"1"_s);

        // As code under test that forgot to close its connection leaves it.
        leftOpen.reset(PQconnectdb(database.uri().toUtf8().constData()));
        ASSERT_EQ(PQstatus(leftOpen.get()), CONNECTION_OK) << PQerrorMessage(leftOpen.get());
    }
    EXPECT_EQ(countOfDatabasesNamed(name), u"0"_s);
    const std::unique_ptr<PGresult, void (*)(PGresult *)> result(PQexec(leftOpen.get(), "SELECT 1"), PQclear);
    EXPECT_NE(PQresultStatus(result.get()), PGRES_TUPLES_OK)
        << "the connection to the dropped database still works";
}
