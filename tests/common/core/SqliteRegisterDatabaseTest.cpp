#include "SqliteRegisterDatabase.h"
#include "TestEnvironment.h"
#include "TestPrinting.h"

#include <QByteArray>
#include <QDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>

using namespace wirs;
using namespace wirs::test;
using namespace Qt::StringLiterals;

namespace {

// A connection that does not take a setting, made to order: every connection SQLite opens while
// this lives gets an authoriser that answers one PRAGMA (by name, and by its argument, or none
// for the form that reads it) with a verdict. SQLITE_IGNORE lets the statement run and change
// nothing, as SQLite does with a PRAGMA it does not know; SQLITE_DENY makes it fail.
class PragmaRefusal {
public:
    PragmaRefusal()
    {
        s_current = this;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&install));
    }
    ~PragmaRefusal()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&install));
        s_current = nullptr;
    }
    PragmaRefusal(const PragmaRefusal &) = delete;
    PragmaRefusal &operator=(const PragmaRefusal &) = delete;

    void refuse(const char *pragma, const char *argument, int verdict)
    {
        m_pragma = pragma;
        m_argument = argument;
        m_verdict = verdict;
    }
    void allowAll() { m_verdict = SQLITE_OK; }

    // A setting of the connection opened last (the register's), read behind the engine's back.
    std::optional<qint64> setting(const char *pragma) const
    {
        sqlite3_stmt *statement = nullptr;
        const QByteArray sql = QByteArray("PRAGMA ") + pragma;
        std::optional<qint64> value;
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return value;
    }

private:
    static int install(sqlite3 *db, char **, const sqlite3_api_routines *)
    {
        s_current->m_db = db;
        sqlite3_set_authorizer(db, &authorise, s_current);
        return SQLITE_OK;
    }

    static int authorise(void *self, int action, const char *pragma, const char *argument, const char *,
                         const char *)
    {
        const auto *refusal = static_cast<const PragmaRefusal *>(self);
        if (action != SQLITE_PRAGMA || refusal->m_verdict == SQLITE_OK || qstricmp(pragma, refusal->m_pragma))
            return SQLITE_OK;
        const bool sameArgument =
            refusal->m_argument ? argument && !qstricmp(argument, refusal->m_argument) : argument == nullptr;
        return sameArgument ? refusal->m_verdict : SQLITE_OK;
    }

    static inline PragmaRefusal *s_current = nullptr;
    sqlite3 *m_db = nullptr;
    const char *m_pragma = "";
    const char *m_argument = nullptr;
    int m_verdict = SQLITE_OK;
};

class SqliteBulkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = QDir(env.path()).filePath(u"BAZAI.DB"_s);
        SqliteRegisterDatabase::createFile(path);
        db.emplace(path);
    }

    void insert(const QString &id)
    {
        RowValues row;
        row.fields[size_t(Field::ID)] = id;
        row.fields[size_t(Field::IMIE)] = u"Jan";
        row.fields[size_t(Field::NAZWISKO)] = u"Nowak";
        row.wk = 0;
        db->insert(row);
    }

    int rowCount()
    {
        int rows = 0;
        db->readAll([&](const StoredRow &) { ++rows; });
        return rows;
    }

    // The settings single writes run with, and those a bulk runs with.
    void expectSettings(qint64 synchronous, qint64 autocheckpoint) const
    {
        EXPECT_EQ(refusal.setting("synchronous"), synchronous);
        EXPECT_EQ(refusal.setting("wal_autocheckpoint"), autocheckpoint);
    }

    TestEnvironment env;
    PragmaRefusal refusal;
    QString path;
    std::optional<SqliteRegisterDatabase> db;
};

constexpr qint64 Full = 2;
constexpr qint64 Normal = 1;

TEST_F(SqliteBulkTest, ABulkRunsWithItsSettingsAndLeavesThemBehindByCommitOrRollback)
{
    expectSettings(Full, 1000);
    for (const bool commit : {true, false}) {
        db->beginBulk();
        expectSettings(Normal, 16384);
        insert(commit ? u"00001"_s : u"00002"_s);
        if (commit)
            db->commitBulk();
        else
            db->rollbackBulk();
        EXPECT_FALSE(db->inBulk());
        expectSettings(Full, 1000);
    }
    EXPECT_EQ(rowCount(), 1);
}

// Entering a bulk whose settings the connection does not take fails before any transaction is
// open, and puts back whatever it had already changed.
TEST_F(SqliteBulkTest, ABulkWhoseSettingsDoNotTakeOpensNothing)
{
    const struct {
        const char *what;
        const char *pragma;
        const char *argument;
        int verdict;
    } cases[] = {
        {"synchronous left as it was", "synchronous", "NORMAL", SQLITE_IGNORE},
        {"synchronous refused", "synchronous", "NORMAL", SQLITE_DENY},
        {"autocheckpoint left as it was, after synchronous took", "wal_autocheckpoint", "16384",
         SQLITE_IGNORE},
        {"autocheckpoint that reads back nothing", "wal_autocheckpoint", nullptr, SQLITE_IGNORE},
    };
    int rows = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        refusal.refuse(c.pragma, c.argument, c.verdict);
        try {
            db->beginBulk();
            ADD_FAILURE() << "the bulk began";
        } catch (const DatabaseError &error) {
            EXPECT_EQ(error.kind(), DatabaseErrorKind::Other);
            EXPECT_FALSE(error.message().isEmpty());
        }
        EXPECT_FALSE(db->inBulk());
        refusal.allowAll();
        expectSettings(Full, 1000);
        // A transaction left open would make this write fail, or vanish with the connection.
        insert(u"%1"_s.arg(++rows, 5, 10, QChar(u'0')));
        db.emplace(path);
        EXPECT_EQ(rowCount(), rows);
    }
}

TEST_F(SqliteBulkTest, ARefusedSettingIsNamedWithWhatTheConnectionHolds)
{
    refusal.refuse("synchronous", "NORMAL", SQLITE_IGNORE);
    try {
        db->beginBulk();
        FAIL() << "the bulk began";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.userText(), u"Nie można ustawić synchronous na 1 w bazie zawodników (jest: 2)"_s);
    }
}

// Leaving a bulk whose settings cannot be put back neither fails the commit nor hides it: what
// was committed stays committed, and no single write runs with the bulk's settings.
TEST_F(SqliteBulkTest, SettingsThatCannotBePutBackStopTheNextSingleWriteNotTheBulk)
{
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        const int before = rowCount();
        db->beginBulk();
        insert(u"1%1"_s.arg(before, 4, 10, QChar(u'0')));
        refusal.refuse("synchronous", "FULL", SQLITE_IGNORE);
        if (commit)
            db->commitBulk();
        else
            db->rollbackBulk();
        EXPECT_FALSE(db->inBulk());
        const int after = before + (commit ? 1 : 0);
        EXPECT_EQ(rowCount(), after);
        EXPECT_EQ(refusal.setting("synchronous"), Normal);

        EXPECT_THROW(insert(u"2%1"_s.arg(before, 4, 10, QChar(u'0'))), DatabaseError);
        EXPECT_EQ(rowCount(), after);

        refusal.allowAll();
        insert(u"2%1"_s.arg(before, 4, 10, QChar(u'0')));
        expectSettings(Full, 1000);
        EXPECT_EQ(rowCount(), after + 1);
    }
}

TEST_F(SqliteBulkTest, ASecondBulkOnTheSameConnectionIsRefusedAndTheFirstGoesOn)
{
    db->beginBulk();
    insert(u"00001"_s);
    try {
        db->beginBulk();
        FAIL() << "a second bulk began";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.kind(), DatabaseErrorKind::Usage);
    }
    EXPECT_TRUE(db->inBulk());
    expectSettings(Normal, 16384);
    db->commitBulk();
    EXPECT_EQ(rowCount(), 1);
}

} // namespace
