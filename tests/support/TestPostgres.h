#pragma once

#include <QString>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace wirs::test {

// The libpq URI of a superuser on the throwaway server that scripts/with-test-postgres starts for
// the suite (WIRS_TEST_POSTGRES), or nothing when the suite runs without one.
std::optional<QString> testServerUri();

// `connection` (a libpq URI or a keyword/value string) naming `database` instead of the database
// it names, everything else as it was.
QString withDatabase(const QString &connection, const QString &database);

// Runs `sql` (one statement or several) on a connection of its own, closed before it returns.
bool execute(const QString &connection, const QString &sql, QString *error = nullptr);
// The first column of the first row that `sql` gives; nothing when it fails (`error` then says
// why), gives no row or gives NULL.
std::optional<QString> queryScalar(const QString &connection, const QString &sql, QString *error = nullptr);

// A database of its own on the server, made under a name no other test uses and dropped, with
// whatever connections are still open to it, when the object goes. The harness holds no
// connection of its own in between, so the code under test meets the database as a user would.
class ThrowawayDatabase {
public:
    // On the suite's server; see created().
    ThrowawayDatabase();
    explicit ThrowawayDatabase(const QString &serverUri);
    ~ThrowawayDatabase();
    ThrowawayDatabase(const ThrowawayDatabase &) = delete;
    ThrowawayDatabase &operator=(const ThrowawayDatabase &) = delete;

    // Whether the database exists; error() says why not.
    bool created() const { return !m_name.isEmpty(); }
    QString error() const { return m_error; }

    QString name() const { return m_name; }
    // The server's URI naming this database.
    QString uri() const { return m_uri; }

    bool exec(const QString &sql, QString *error = nullptr) const { return execute(m_uri, sql, error); }
    std::optional<QString> scalar(const QString &sql, QString *error = nullptr) const
    {
        return queryScalar(m_uri, sql, error);
    }

private:
    void create();

    QString m_serverUri;
    QString m_name;
    QString m_uri;
    QString m_error;
};

// Where a register lives; the cases that do not depend on it run once for each.
enum class Home { Folder, Server };
// The parameter's name in the test's name, for INSTANTIATE_TEST_SUITE_P.
std::string homeName(const ::testing::TestParamInfo<Home> &info);

// The location of a new register of `home`, for a fixture's SetUp: `folder` itself for a folder
// (made or not as the caller wants), or a throwaway database made in `database` on the suite's
// server. Skips the test when the suite runs without a server; the caller returns when
// IsSkipped() or a fatal failure says so.
void registerHome(Home home, const QString &folder, std::optional<ThrowawayDatabase> &database,
                  QString &location);

} // namespace wirs::test

// Skips the running test (in its body or its fixture's SetUp) when the suite runs without a
// server, as it does where PostgreSQL is not installed.
#define WIRS_SKIP_WITHOUT_TEST_POSTGRES()                                                                    \
    do {                                                                                                     \
        if (!::wirs::test::testServerUri())                                                                  \
            GTEST_SKIP() << "no PostgreSQL server for the tests (WIRS_TEST_POSTGRES is not set; "            \
                            "scripts/with-test-postgres starts one)";                                        \
    } while (false)
