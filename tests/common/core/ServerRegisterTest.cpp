#include "PostgresRegisterDatabase.h"
#include "RegisterTable.h"
#include "RegisterTestSupport.h"
#include "TestPostgres.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace wirs;
using namespace wirs::test;
using namespace Qt::StringLiterals;

namespace {

// ---- Locations ------------------------------------------------------------------------------

TEST(ServerLocation, TheTableComesFromOurOwnParameterAndLibpqNeverSeesIt)
{
    const struct {
        QString uri;
        QString connection; // empty: refused
        QString table;
        QString display;
    } cases[] = {
        {u"postgresql://jan@serwer/zoza"_s, u"postgresql://jan@serwer/zoza"_s, u"bazai"_s,
         u"serwer PostgreSQL jan@serwer, baza zoza, tabela bazai"_s},
        {u"postgres://jan:tajne@serwer:5433/kluby?register=Lokalna&sslmode=disable"_s,
         u"postgres://jan:tajne@serwer:5433/kluby?sslmode=disable"_s, u"lokalna"_s,
         u"serwer PostgreSQL jan@serwer:5433, baza kluby, tabela lokalna"_s},
        {u"postgresql://postgres@/zoza?host=/run/postgresql&port=5433"_s,
         u"postgresql://postgres@/zoza?host=/run/postgresql&port=5433"_s, u"bazai"_s,
         u"serwer PostgreSQL postgres@/run/postgresql:5433, baza zoza, tabela bazai"_s},
        // Anything but a plain name could change what the statements built from it do.
        {u"postgresql://serwer/zoza?register=bazai;DROP TABLE x"_s, {}, {}, {}},
        {u"postgresql://serwer/zoza?register=ba%22zai"_s, {}, {}, {}},
        {u"postgresql://serwer/zoza?register="_s, {}, {}, {}},
        {u"C:\\BAZY\\ZOZA"_s, {}, {}, {}},
        // libpq's own complaint quotes what it could not read: never the password.
        {u"postgresql://jan:tajne%zz@serwer/zoza"_s, {}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.uri.toStdString());
        QString error;
        const std::optional<ServerLocation> location = parseServerLocation(c.uri, &error);
        if (c.connection.isEmpty()) {
            EXPECT_FALSE(location);
            EXPECT_FALSE(error.isEmpty());
            EXPECT_FALSE(error.contains(u"tajne"_s)) << error.toStdString();
            continue;
        }
        ASSERT_TRUE(location) << error.toStdString();
        EXPECT_EQ(location->connectionUri, c.connection);
        EXPECT_EQ(location->table, c.table);
        EXPECT_EQ(location->displayName, c.display);
        EXPECT_FALSE(location->displayName.contains(u"tajne"_s));
    }
}

// ---- A register on a server -----------------------------------------------------------------

PlayerRecord player(const QString &id, const QString &first, const QString &surname,
                    const QString &wk = u"1"_s)
{
    PlayerRecord r;
    r[Field::ID] = id;
    r[Field::IMIE] = first;
    r[Field::NAZWISKO] = surname;
    r[Field::WK] = wk;
    r[Field::OKREG] = u"MA"_s;
    return r;
}

void append(RegisterTable &table, const PlayerRecord &record)
{
    table.append();
    for (int i = 0; i < FieldCount; ++i)
        table.setFieldText(i, record[i]);
    ASSERT_TRUE(table.post());
}

template <typename Fn> DatabaseErrorKind kindOf(Fn &&fn)
{
    try {
        fn();
    } catch (const DatabaseError &e) {
        return e.kind();
    }
    ADD_FAILURE() << "no error";
    return DatabaseErrorKind::Other;
}

class ServerRegister : public ::testing::Test {
protected:
    void SetUp() override
    {
        WIRS_SKIP_WITHOUT_TEST_POSTGRES();
        database.emplace();
        ASSERT_TRUE(database->created()) << database->error().toStdString();
        uri = database->uri();
        RegisterTable::create(uri);
        table.open(uri);
    }

    QStringList ids(const RegisterTable &t) const
    {
        QStringList list;
        for (int p = 0; p < t.recordCount(); ++p)
            list << t.textAt(p, int(Field::ID));
        return list;
    }

    std::optional<ThrowawayDatabase> database;
    QString uri;
    RegisterTable table;
};

TEST_F(ServerRegister, IsSetUpOnceWithItsIndexesTriggerAndVersionMark)
{
    EXPECT_TRUE(RegisterTable::exists(uri));
    EXPECT_EQ(database->scalar(u"SELECT obj_description('bazai'::regclass)"_s), u"WIRS 1.1"_s);
    EXPECT_EQ(database->scalar(u"SELECT count(*) FROM pg_indexes WHERE tablename = 'bazai'"_s), u"8"_s);
    EXPECT_EQ(database->scalar(u"SELECT count(*) FROM pg_trigger WHERE tgrelid = 'bazai'::regclass"_s),
              u"1"_s);
    // Setting it up again changes nothing; a second register lives beside it under its own name.
    append(table, player(u"00001"_s, u"Jan"_s, u"Nowak"_s));
    RegisterTable::create(uri);
    EXPECT_EQ(database->scalar(u"SELECT count(*) FROM bazai"_s), u"1"_s);
    const QString local = uri + (uri.contains(u'?') ? u"&register=lokalna"_s : u"?register=lokalna"_s);
    EXPECT_FALSE(RegisterTable::exists(local));
    RegisterTable::create(local);
    RegisterTable other;
    other.open(local);
    EXPECT_EQ(other.recordCount(), 0);
}

TEST_F(ServerRegister, ATableOfAnotherShapeIsRefused)
{
    ASSERT_TRUE(database->exec(u"CREATE TABLE obca (id text PRIMARY KEY, nazwa text)"_s));
    const QString foreign = uri + (uri.contains(u'?') ? u"&register=obca"_s : u"?register=obca"_s);
    EXPECT_EQ(kindOf([&] { RegisterTable::create(foreign); }), DatabaseErrorKind::NotRegister);
    RegisterTable other;
    EXPECT_EQ(kindOf([&] { other.open(foreign); }), DatabaseErrorKind::NotRegister);
    EXPECT_FALSE(other.isOpen());
}

// The engine above the database does not know the home: the same posts, checks and errors.
TEST_F(ServerRegister, RecordsArePostedCheckedAndReadBackAsInAFolder)
{
    append(table, player(u"00002"_s, u"Ewa"_s, u"Żak"_s, u"2.5"_s));
    append(table, player(u"00001"_s, u"Jan"_s, u"Nowak"_s, u"0.1"_s));
    EXPECT_EQ(ids(table), (QStringList{u"00001"_s, u"00002"_s}));

    table.first();
    table.edit();
    table.setFieldText(int(Field::NAZWISKO), u"Nowakowski"_s);
    ASSERT_TRUE(table.post());
    table.last();
    table.deleteRecord();

    EXPECT_EQ(kindOf([&] { append(table, player(u"00001"_s, u"Inny"_s, u"Gracz"_s)); }),
              DatabaseErrorKind::DuplicateKey);
    table.cancel();
    try {
        append(table, player(u"00003"_s, QString(), u"Bez"_s));
        ADD_FAILURE() << "an empty first name was stored";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.kind(), DatabaseErrorKind::MissingField);
        EXPECT_EQ(e.field(), u"IMIE"_s);
    }
    table.cancel();

    RegisterTable reopened;
    reopened.open(uri);
    EXPECT_EQ(ids(reopened), QStringList{u"00001"_s});
    const std::optional<PlayerRecord> jan = reopened.findById(u"00001"_s);
    ASSERT_TRUE(jan);
    EXPECT_EQ((*jan)[Field::NAZWISKO], u"Nowakowski"_s);
    EXPECT_EQ((*jan)[Field::WK], u"0.1"_s) << "the coefficient comes back as the same double";
    EXPECT_EQ((*jan)[Field::KLUB], QString());
}

TEST_F(ServerRegister, ABulkCommitsItsBatchAndARollbackLeavesTheServerAsItWas)
{
    table.beginBulk();
    table.bulkInsert(player(u"00010"_s, u"Jan"_s, u"Nowak"_s));
    table.endBulk(false);
    EXPECT_EQ(database->scalar(u"SELECT count(*) FROM bazai"_s), u"0"_s);
    table.beginBulk();
    for (int i = 1; i <= 50; ++i)
        table.bulkInsert(player(u"%1"_s.arg(i, 5, 10, QChar(u'0')), u"Jan"_s, u"Gracz"_s));
    ASSERT_TRUE(table.bulkUpdate(u"00007"_s, player(u"00007"_s, u"Jan"_s, u"Siódmy"_s)));
    table.endBulk(true);
    EXPECT_EQ(database->scalar(u"SELECT count(*) FROM bazai"_s), u"50"_s);
    EXPECT_EQ(database->scalar(u"SELECT nazwisko FROM bazai WHERE id = '00007'"_s), u"Siódmy"_s);
    EXPECT_EQ(table.recordCount(), 50);
}

// A bulk's inserts travel as one COPY: texts that its format escapes come back as they were,
// and a failure anywhere in it takes the whole batch back.
TEST_F(ServerRegister, ABulkCopiesTextsExactlyAndAFailedBatchLeavesNothing)
{
    PlayerRecord odd = player(u"00020"_s, u"Ęwa"_s, u"Back\\slash"_s, u"12"_s);
    odd[Field::KLUB] = u"Tab\there, line\nbreak, \\N, \r"_s;
    table.beginBulk();
    table.bulkInsert(odd);
    table.bulkInsert(player(u"00021"_s, u"Jan"_s, u"Zwykły"_s, u"0.5"_s));
    table.endBulk(true);
    RegisterTable reopened;
    reopened.open(uri);
    const std::optional<PlayerRecord> back = reopened.findById(u"00020"_s);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, odd);

    // The register's rule is checked before anything is sent; what only the server can see (an
    // identifier another station stored meanwhile) fails the batch at its end.
    ASSERT_TRUE(
        database->exec(u"INSERT INTO bazai VALUES ('00031', 'Inna', 'Stacja', 1, '', '', '', '', '')"_s));
    table.beginBulk();
    table.bulkInsert(player(u"00030"_s, u"Jan"_s, u"Pierwszy"_s));
    table.bulkInsert(player(u"00031"_s, u"Jan"_s, u"Drugi"_s));
    EXPECT_EQ(kindOf([&] { table.endBulk(true); }), DatabaseErrorKind::DuplicateKey);
    EXPECT_FALSE(table.inBulk());
    EXPECT_EQ(database->scalar(u"SELECT count(*) FROM bazai"_s), u"3"_s);
    EXPECT_FALSE(table.findById(u"00030"_s)) << "what the server took back is not shown either";
}

TEST_F(ServerRegister, ARoleThatMayOnlyReadOpensTheRegisterReadOnly)
{
    ASSERT_TRUE(database->exec(u"CREATE ROLE czytelnik LOGIN; GRANT SELECT ON bazai TO czytelnik"_s));
    append(table, player(u"00001"_s, u"Jan"_s, u"Nowak"_s));
    QString reader = uri;
    reader.replace(QRegularExpression(u"^postgres(ql)?://[^@/]*@"_s), u"postgresql://czytelnik@"_s);
    RegisterTable readOnly;
    readOnly.open(reader);
    EXPECT_TRUE(readOnly.isReadOnly());
    EXPECT_EQ(readOnly.recordCount(), 1);
    EXPECT_EQ(kindOf([&] { readOnly.edit(); }), DatabaseErrorKind::ReadOnly);
    ASSERT_TRUE(database->exec(u"DROP OWNED BY czytelnik; DROP ROLE czytelnik"_s));
}

// ---- Several stations -----------------------------------------------------------------------

TEST_F(ServerRegister, AnotherStationsChangesAppearWithoutARefreshAndLeaveTheCurrentRecord)
{
    append(table, player(u"00001"_s, u"Jan"_s, u"Nowak"_s));
    append(table, player(u"00003"_s, u"Ewa"_s, u"Lis"_s));
    RegisterTable station;
    station.open(uri);
    station.last();
    ASSERT_EQ(station.fieldText(int(Field::ID)), u"00003"_s);
    append(table, player(u"00002"_s, u"Olga"_s, u"Sowa"_s));
    ASSERT_TRUE(viewResetWithin(station, 5000)) << "the other station heard nothing";
    EXPECT_EQ(ids(station), (QStringList{u"00001"_s, u"00002"_s, u"00003"_s}));
    EXPECT_EQ(station.fieldText(int(Field::ID)), u"00003"_s);

    // A record being edited there is not disturbed: the view follows once it is stored.
    station.edit();
    station.setFieldText(int(Field::IMIE), u"Ewelina"_s);
    table.first();
    table.deleteRecord();
    EXPECT_FALSE(viewResetWithin(station, 300));
    EXPECT_EQ(station.fieldText(int(Field::IMIE)), u"Ewelina"_s);
    EXPECT_EQ(station.recordCount(), 3);
    ASSERT_TRUE(station.post());
    ASSERT_TRUE(viewResetWithin(station, 5000));
    EXPECT_EQ(ids(station), (QStringList{u"00002"_s, u"00003"_s}));
    EXPECT_EQ(station.fieldText(int(Field::IMIE)), u"Ewelina"_s);

    // Its own changes do not make it read the register again.
    append(station, player(u"00004"_s, u"Adam"_s, u"Kot"_s));
    EXPECT_FALSE(viewResetWithin(station, 300));
}

TEST_F(ServerRegister, TheSecondOfTwoStationsEditingOnePlayerIsRefusedAndSeesTheFirstOnesChange)
{
    append(table, player(u"00001"_s, u"Jan"_s, u"Nowak"_s));
    RegisterTable station;
    station.open(uri);

    table.edit();
    station.edit();
    table.setFieldText(int(Field::NAZWISKO), u"Kowalski"_s);
    station.setFieldText(int(Field::NAZWISKO), u"Wiśniewski"_s);
    ASSERT_TRUE(table.post());
    EXPECT_EQ(kindOf([&] { station.post(); }), DatabaseErrorKind::ChangedElsewhere);
    EXPECT_EQ(station.state(), RegisterTable::State::Browse);
    EXPECT_EQ(station.fieldText(int(Field::NAZWISKO)), u"Kowalski"_s);
    EXPECT_EQ(database->scalar(u"SELECT nazwisko FROM bazai"_s), u"Kowalski"_s);

    // Deciding again on what is there now goes through.
    station.edit();
    station.setFieldText(int(Field::NAZWISKO), u"Wiśniewski"_s);
    EXPECT_TRUE(station.post());
    EXPECT_EQ(database->scalar(u"SELECT nazwisko FROM bazai"_s), u"Wiśniewski"_s);
}

// ---- Faults ---------------------------------------------------------------------------------

TEST(ServerRegisterFaults, AServerThatCannotBeReachedIsNamedWithoutItsPassword)
{
    const QString nowhere = u"postgresql://jan:tajne@/zoza?host=/nonexistent/wirs&port=5999"_s;
    RegisterTable table;
    try {
        table.open(nowhere);
        ADD_FAILURE() << "opened";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.kind(), DatabaseErrorKind::Unreachable);
        EXPECT_TRUE(e.userText().startsWith(u"Brak połączenia z serwerem bazy zawodników"_s))
            << e.userText().toStdString();
        EXPECT_TRUE(e.userText().contains(u"jan@/nonexistent/wirs:5999"_s)) << e.userText().toStdString();
        EXPECT_FALSE(e.userText().contains(u"tajne"_s));
    }
    EXPECT_FALSE(table.isOpen());
    EXPECT_EQ(kindOf([&] { RegisterTable::exists(nowhere); }), DatabaseErrorKind::Unreachable);
}

TEST_F(ServerRegister, AConnectionLostMidSessionFailsOnePostKeepsTheEditAndTheNextReconnects)
{
    append(table, player(u"00001"_s, u"Jan"_s, u"Nowak"_s));
    table.edit();
    table.setFieldText(int(Field::NAZWISKO), u"Kowalski"_s);
    ASSERT_TRUE(database->exec(
        u"SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() AND "
        u"application_name = 'wirs'"_s));
    EXPECT_EQ(kindOf([&] { table.post(); }), DatabaseErrorKind::Unreachable);
    EXPECT_EQ(table.state(), RegisterTable::State::Edit);
    EXPECT_EQ(table.fieldText(int(Field::NAZWISKO)), u"Kowalski"_s);
    EXPECT_TRUE(table.post());
    EXPECT_EQ(database->scalar(u"SELECT nazwisko FROM bazai"_s), u"Kowalski"_s);
}

} // namespace

namespace {

// Stops or starts the test server through the control script that scripts/with-test-postgres
// provides.
bool controlServer(const char *command)
{
    QProcess control;
    control.setProcessChannelMode(QProcess::ForwardedChannels);
    control.start(qEnvironmentVariable("WIRS_TEST_POSTGRES_CONTROL"), {QString::fromLatin1(command)});
    return control.waitForFinished(90000) && control.exitStatus() == QProcess::NormalExit &&
           control.exitCode() == 0;
}

// The server itself stopped mid-session, then started again. It needs a server of its own, so
// ctest runs it alone under a throwaway server of its own (tests/CMakeLists.txt).
TEST(ServerRestart, DISABLED_TheEditOutlivesTheServerAndIsStoredOnceItIsBack)
{
    WIRS_SKIP_WITHOUT_TEST_POSTGRES();
    if (qEnvironmentVariableIsEmpty("WIRS_TEST_POSTGRES_CONTROL"))
        GTEST_SKIP() << "the server cannot be stopped here";
    ThrowawayDatabase database;
    ASSERT_TRUE(database.created()) << database.error().toStdString();
    RegisterTable::create(database.uri());
    RegisterTable table;
    table.open(database.uri());
    append(table, player(u"00001"_s, u"Jan"_s, u"Nowak"_s));
    table.edit();
    table.setFieldText(int(Field::NAZWISKO), u"Kowalski"_s);

    ASSERT_TRUE(controlServer("stop"));
    for (int tries = 0; tries < 2; ++tries) {
        try {
            table.post();
            ADD_FAILURE() << "a post went through to a stopped server";
        } catch (const DatabaseError &error) {
            EXPECT_EQ(error.kind(), DatabaseErrorKind::Unreachable);
            EXPECT_TRUE(error.userText().contains(u"serwer PostgreSQL"_s)) << error.userText().toStdString();
        }
        EXPECT_EQ(table.state(), RegisterTable::State::Edit);
        EXPECT_EQ(table.fieldText(int(Field::NAZWISKO)), u"Kowalski"_s);
    }
    // Browsing what was read goes on without the server.
    EXPECT_EQ(table.recordCount(), 1);

    ASSERT_TRUE(controlServer("start"));
    EXPECT_TRUE(table.post());
    EXPECT_EQ(database.scalar(u"SELECT nazwisko FROM bazai"_s), u"Kowalski"_s);
    // And the station hears the others again.
    ASSERT_TRUE(database.exec(u"UPDATE bazai SET klub = 'AZS'"_s));
    EXPECT_TRUE(viewResetWithin(table, 5000));
    EXPECT_EQ(table.fieldText(int(Field::KLUB)), u"AZS"_s);
}

} // namespace
