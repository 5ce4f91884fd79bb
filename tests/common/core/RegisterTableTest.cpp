/*
 * Checks the RegisterTable engine within one process. It covers creating the table with its
 * columns, named indexes and WERSJA.TXT marker, and opening through a folder, through an alias or
 * on a place that is no register. It also covers the rules each field keeps (width, coefficient
 * forms, required fields, unique identifier), the order of signals, the post guard and the post
 * error handler, navigation, the filter, findById, highestStoredIdentifier and bulk transactions,
 * and tables of older, shorter layouts. The fixture makes and opens a fresh register before each
 * test. Tests on RegisterTableHomes run once for a folder and once for a throwaway database on the
 * test server, and RawDatabase reads the file directly to compare what was stored with what the
 * view shows.
 */
#include "RegisterTable.h"
#include "AliasMap.h"
#include "RegisterTestSupport.h"
#include "TestEnvironment.h"
#include "TestPostgres.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

using namespace wirs;
using namespace wirs::test;
using namespace Qt::StringLiterals;

namespace {

class RegisterTableTest : public ::testing::Test {
protected:
    // Tests on the plain fixture always use a folder, so dir and registerFile(dir) are valid in
    // them.
    void SetUp() override { openHome(Home::Folder); }

    // A new register in a folder, or on the test server's throwaway database; `location` is
    // where it was made, `dir` its folder (for a folder register).
    void openHome(Home home)
    {
        // A directory is made only for a folder home. registerHome then fills location for the
        // home that was chosen.
        if (home == Home::Folder)
            dir = env.makeDir(u"reg"_s);
        // A fatal failure inside registerHome stops SetUp here. When registerHome skips, nothing
        // is created and gtest does not run the test body.
        ASSERT_NO_FATAL_FAILURE(registerHome(home, dir, database, location));
        if (IsSkipped())
            return;
        RegisterTable::create(location);
        table.open(location);
    }

    QString markerPath() const { return QDir(dir).filePath(u"WERSJA.TXT"_s); }

    // Runs fn and returns the message of the DatabaseError it throws (empty when none).
    template <typename Fn> static QString errorOf(Fn &&fn)
    {
        // Returns the technical message() rather than the user text. An empty result means that no
        // DatabaseError was thrown, which callers check with isEmpty().
        try {
            fn();
        } catch (const DatabaseError &e) {
            return e.message();
        }
        return {};
    }

    TestEnvironment env;
    std::optional<ThrowawayDatabase> database;
    QString dir;
    QString location;
    RegisterTable table;
};

// The engine above the database does not know where the register lives: these run for a folder
// and for a server alike.
class RegisterTableHomes : public RegisterTableTest, public ::testing::WithParamInterface<Home> {
protected:
    // The same SetUp as the fixture, but for the home given by the parameter.
    void SetUp() override { openHome(GetParam()); }
};

// --- creating and opening ----------------------------------------------------------------------

TEST_F(RegisterTableTest, CreatesTheNineFieldsAndTheNamedIndexes)
{
    RawDatabase raw(registerFile(dir));
    QStringList columns;
    for (const QStringList &row : raw.query(u"PRAGMA table_info(BAZAI)"_s))
        columns << row[1] + u' ' + row[2] + (row[3] == u"1" ? u" NOT NULL"_s : QString());
    EXPECT_EQ(columns, (QStringList{u"ID TEXT NOT NULL"_s, u"IMIE TEXT NOT NULL"_s,
                                    u"NAZWISKO TEXT NOT NULL"_s, u"WK REAL NOT NULL"_s, u"OKREG TEXT"_s,
                                    u"INFO TEXT"_s, u"KLUB TEXT"_s, u"ZNIZKA TEXT"_s, u"SKLADKA TEXT"_s}));

    // Each named index covers its one field; the primary key is ID.
    QMap<QString, QString> indexed;
    // index_list rows give the index name in column 1 and its origin in column 3, where "pk" marks
    // the primary key's automatic index. index_info rows give the indexed column in column 2.
    for (const QStringList &index : raw.query(u"PRAGMA index_list(BAZAI)"_s)) {
        const QList<QStringList> cols = raw.query(u"PRAGMA index_info(\"%1\")"_s.arg(index[1]));
        ASSERT_EQ(cols.size(), 1) << index[1].toStdString();
        indexed.insert(index[3] == u"pk" ? u"(primary)"_s : index[1], cols[0][2]);
    }
    const QMap<QString, QString> expected{
        {u"(primary)"_s, u"ID"_s}, {u"IM"_s, u"IMIE"_s},  {u"NA"_s, u"NAZWISKO"_s}, {u"WK"_s, u"WK"_s},
        {u"OG"_s, u"OKREG"_s},     {u"INF"_s, u"INFO"_s}, {u"ZNI"_s, u"ZNIZKA"_s},  {u"SKL"_s, u"SKLADKA"_s}};
    EXPECT_EQ(indexed, expected);

    EXPECT_EQ(raw.query(u"PRAGMA integrity_check"_s), QList<QStringList>{{u"ok"_s}});
    // The register is created in WAL journal mode.
    EXPECT_EQ(raw.query(u"PRAGMA journal_mode"_s), QList<QStringList>{{u"wal"_s}});
    EXPECT_EQ(table.storedFieldCount(), 9);
    // indexNames starts with an empty name, the order by identifier, and continues with the named
    // indexes in field order.
    EXPECT_EQ(RegisterTable::indexNames(),
              (QStringList{QString(), u"IM"_s, u"NA"_s, u"WK"_s, u"OG"_s, u"INF"_s, u"ZNI"_s, u"SKL"_s}));
}

TEST_F(RegisterTableTest, MarkerIsWrittenReadOnly)
{
    // The marker holds 1.1 with a CRLF line end, and create leaves it with no write bit at all.
    EXPECT_EQ(env.readFile(markerPath()), QByteArray("1.1\r\n"));
    EXPECT_FALSE(QFile::permissions(markerPath()) &
                 (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
}

TEST_F(RegisterTableTest, CreateOverAnExistingTableKeepsItsRecordsAndRewritesTheMarker)
{
    addRecord(table, {u"00001"_s, u"Jan"_s, u"Kowalski"_s, u"1"_s});
    addRecord(table, {u"00002"_s, u"Anna"_s, u"Nowak"_s, u"0.5"_s});
    table.close();
    // The marker is made writable again and overwritten. create must then replace it while leaving
    // BAZAI and its two records as they were.
    QFile::setPermissions(markerPath(), QFile::ReadOwner | QFile::WriteOwner);
    env.writeFile(markerPath(), "stale");

    RegisterTable::create(dir);

    EXPECT_EQ(env.readFile(markerPath()), QByteArray("1.1\r\n"));
    table.open(dir);
    EXPECT_EQ(column(table, int(Field::NAZWISKO)), (QStringList{u"Kowalski"_s, u"Nowak"_s}));
}

TEST_F(RegisterTableTest, TableFileNameIsMatchedWithoutRegardToCase)
{
    addRecord(table, {u"00007"_s, u"Jan"_s, u"Kowalski"_s, u"1"_s});
    table.close();
    // The file is renamed to another case. create must find the existing file rather than make one
    // under registerFile's name beside it, and databaseFile must report the name that is on disk.
    ASSERT_TRUE(QFile::rename(registerFile(dir), QDir(dir).filePath(u"Bazai.db"_s)));
    // The marker is made writable so that create can rewrite it. A read-only marker makes create
    // fail, as the next test shows.
    QFile::setPermissions(markerPath(), QFile::ReadOwner | QFile::WriteOwner);

    RegisterTable::create(dir);
    EXPECT_FALSE(QFile::exists(registerFile(dir))) << "a second table was created beside the first";
    EXPECT_EQ(RegisterTable::databaseFile(dir), QDir(dir).filePath(u"Bazai.db"_s));
    table.open(dir);
    EXPECT_EQ(table.recordCount(), 1);
}

TEST_F(RegisterTableTest, ReadOnlyMarkerMakesCreateFailAndKeepsTheTable)
{
    addRecord(table, {u"00001"_s, u"Jan"_s, u"Kowalski"_s, u"1"_s});
    table.close();
    // The marker is still read-only from the first create, so a second create must fail naming it,
    // and the stored record is kept.
    ASSERT_FALSE(QFile::permissions(markerPath()) & QFile::WriteOwner); // left so by the first create

    const QString message = errorOf([&] { RegisterTable::create(dir); });
    EXPECT_TRUE(message.contains(u"WERSJA.TXT"_s)) << message.toStdString();
    table.open(dir);
    EXPECT_EQ(table.recordCount(), 1);
}

TEST_F(RegisterTableTest, CreateInAMissingDirectoryFails)
{
    // A path two levels below dir that does not exist must be refused.
    EXPECT_FALSE(errorOf([&] { RegisterTable::create(QDir(dir).filePath(u"missing/deeper"_s)); }).isEmpty());
}

TEST_F(RegisterTableTest, OpeningWhatIsNoRegisterFailsNamingThePlace)
{
    // Three places that are no register: an empty folder, a file of 4096 'x' bytes, and a real
    // SQLite file holding another table. The first two messages must name the folder with native
    // separators, and the table stays closed.
    const QString empty = env.makeDir(u"empty"_s);
    EXPECT_TRUE(errorOf([&] { table.open(empty); }).contains(QDir::toNativeSeparators(empty)));
    EXPECT_FALSE(table.isOpen());

    const QString garbage = env.makeDir(u"garbage"_s);
    env.writeFile(registerFile(garbage), QByteArray(4096, 'x'));
    EXPECT_TRUE(errorOf([&] { table.open(garbage); }).contains(QDir::toNativeSeparators(garbage)));

    const QString otherTable = env.makeDir(u"other"_s);
    {
        RawDatabase raw(registerFile(otherTable));
        ASSERT_TRUE(raw.exec(u"CREATE TABLE OSOBY(ID TEXT)"_s));
    }
    EXPECT_FALSE(errorOf([&] { table.open(otherTable); }).isEmpty());
    EXPECT_FALSE(table.isOpen());
}

TEST_F(RegisterTableTest, OpensThroughAnAlias)
{
    table.close();
    // The alias map is cleared before and after, so aliases left by other tests neither help here
    // nor remain afterwards.
    aliases::clear();
    ASSERT_TRUE(aliases::registerAlias(QString::fromUtf16(aliases::Local), dir));
    // The register is opened by name through the alias registered for dir, and reports dir as its
    // directory. An unknown name fails.
    table.openAlias(u"bazalok"_s);
    EXPECT_EQ(table.directory(), dir);
    EXPECT_FALSE(errorOf([&] { table.openAlias(u"Nieznany"_s); }).isEmpty());
    aliases::clear();
}

// --- field rules -------------------------------------------------------------------------------

TEST_P(RegisterTableHomes, TextIsCutToTheFieldWidth)
{
    struct Case {
        Field field;
        int inputLength;
        int storedLength;
    };
    // Each case types a run of letters longer than the field and expects it cut to the field
    // width, both while typed and after storing and reopening. For example, ID gets the 7 letters
    // "abcdefg" and shows "abcde".
    const Case cases[] = {{Field::ID, 7, 5},     {Field::IMIE, 25, 20}, {Field::NAZWISKO, 31, 30},
                          {Field::OKREG, 4, 3},  {Field::INFO, 3, 2},   {Field::KLUB, 45, 40},
                          {Field::ZNIZKA, 2, 1}, {Field::SKLADKA, 2, 1}};
    table.append();
    // The four required fields are first set to "1" so that the post can succeed. The cases then
    // overwrite ID, IMIE and NAZWISKO.
    for (const char16_t *f : {u"ID", u"IMIE", u"NAZWISKO", u"WK"})
        table.setFieldText(QStringView(f), u"1"_s);
    for (const Case &c : cases) {
        QString text;
        for (int i = 0; i < c.inputLength; ++i)
            text += QChar(u'a' + i % 26);
        table.setFieldText(int(c.field), text);
        EXPECT_EQ(table.fieldText(int(c.field)), text.left(c.storedLength)) << fieldDef(int(c.field)).width;
    }
    ASSERT_TRUE(table.post());
    table.close();
    // Reopening reads the record from storage, so the cut must hold in what was stored, not only
    // in the edit buffer.
    table.open(location);
    for (const Case &c : cases)
        EXPECT_EQ(table.fieldText(int(c.field)).size(), c.storedLength);
}

TEST_P(RegisterTableHomes, CoefficientTextForms)
{
    // Large coefficients keep every digit and never turn into an exponent.
    const std::pair<QString, QString> forms[] = {
        {u"0"_s, u"0"_s},           {u"0.5"_s, u"0.5"_s},
        {u"12"_s, u"12"_s},         {u"1.50"_s, u"1.5"_s},
        {u" 7 "_s, u"7"_s},         {u"100000"_s, u"100000"_s},
        {u"1e6"_s, u"1000000"_s},   {u"123456.5"_s, u"123456.5"_s},
        {u"0.0001"_s, u"0.0001"_s}, {u"2.5e1"_s, u"25"_s},
    };
    // The identifiers are 00001 upward, with %1 padded to five digits, so the identifier order of
    // the view matches the order of forms.
    int id = 0;
    for (const auto &[typed, shown] : forms) {
        table.append();
        table.setFieldText(int(Field::ID), u"%1"_s.arg(++id, 5, 10, QChar(u'0')));
        table.setFieldText(u"IMIE", u"A"_s);
        table.setFieldText(u"NAZWISKO", u"B"_s);
        table.setFieldText(u"wk", typed);
        EXPECT_EQ(table.fieldText(int(Field::WK)), shown);
        ASSERT_TRUE(table.post());
    }
    table.refresh();
    // After the refresh, position p must hold the stored text of forms[p].
    for (int p = 0; p < table.recordCount(); ++p)
        EXPECT_EQ(table.textAt(p, int(Field::WK)), forms[p].second);
    table.last();
    // The last record has ID 00010 and coefficient 25. fieldNumber reads the ID as a number too,
    // which gives 10, the number of forms.
    EXPECT_DOUBLE_EQ(table.fieldNumber(int(Field::WK)), 25.0);
    EXPECT_DOUBLE_EQ(table.fieldNumber(int(Field::ID)), double(std::size(forms)));
    // Position 5 is the sixth form, "100000".
    table.moveTo(5);
    EXPECT_DOUBLE_EQ(table.fieldNumber(int(Field::WK)), 100000.0);
}

TEST_P(RegisterTableHomes, EmptyCoefficientStaysEmptyAndIsRequired)
{
    table.append();
    table.setFieldText(int(Field::WK), u"4"_s);
    // A cleared coefficient is empty rather than "0", although fieldNumber reads it as 0. The post
    // then refuses the record as missing WK.
    table.setFieldText(int(Field::WK), QString());
    EXPECT_EQ(table.fieldText(int(Field::WK)), QString());
    EXPECT_DOUBLE_EQ(table.fieldNumber(int(Field::WK)), 0.0);
    table.setFieldText(int(Field::ID), u"00001"_s);
    table.setFieldText(int(Field::IMIE), u"Jan"_s);
    table.setFieldText(int(Field::NAZWISKO), u"Nowak"_s);
    EXPECT_EQ(errorOf([&] { table.post(); }), u"Field 'WK' must have a value"_s);
}

TEST_P(RegisterTableHomes, NotANumberIsRefusedAndLeavesTheCoefficient)
{
    table.append();
    table.setFieldText(int(Field::WK), u"1.5"_s);
    // The message of the first refusal is compared whole. "1,5", "1.5x", "inf" and "--1" must fail
    // as well, and none of them may replace the 1.5 set before.
    EXPECT_EQ(errorOf([&] { table.setFieldText(int(Field::WK), u"abc"_s); }),
              u"'abc' is not a valid floating point value"_s);
    for (const QString &bad : {u"1,5"_s, u"1.5x"_s, u"inf"_s, u"--1"_s})
        EXPECT_FALSE(errorOf([&] { table.setFieldText(int(Field::WK), bad); }).isEmpty())
            << bad.toStdString();
    EXPECT_EQ(table.fieldText(int(Field::WK)), u"1.5"_s);
}

TEST_F(RegisterTableTest, RequiredFieldsAreCheckedInFieldOrder)
{
    const QStringList complete{u"00001"_s, u"Jan"_s, u"Nowak"_s, u"1"_s};
    // Each round leaves exactly one of the four required fields empty. The error must name that
    // field, the table stays in Insert, and cancel drops the record.
    for (int missing = 0; missing < 4; ++missing) {
        table.append();
        for (int i = 0; i < complete.size(); ++i)
            table.setFieldText(i, i == missing ? QString() : complete[i]);
        EXPECT_EQ(errorOf([&] { table.post(); }),
                  u"Field '%1' must have a value"_s.arg(QStringView(fieldDef(missing).name)));
        EXPECT_EQ(table.state(), RegisterTable::State::Insert);
        table.cancel();
    }
    // No round stored anything, either in the view or in the file.
    EXPECT_EQ(table.recordCount(), 0);
    RawDatabase raw(registerFile(dir));
    EXPECT_EQ(raw.query(u"SELECT COUNT(*) FROM BAZAI"_s), QList<QStringList>{{u"0"_s}});
}

TEST_P(RegisterTableHomes, DuplicateIdentifierIsAKeyViolation)
{
    addRecord(table, {u"00001"_s, u"Jan"_s, u"Nowak"_s, u"1"_s});
    table.append();
    for (int i = 0; i < 4; ++i)
        table.setFieldText(i, QStringList{u"00001"_s, u"Ewa"_s, u"Lis"_s, u"2"_s}[i]);
    // The first failed post only has to contain VIOLATION in any case. A second post of the same
    // buffer must fail again, and then its kind and user text are checked.
    const QString message = errorOf([&] { table.post(); });
    EXPECT_TRUE(message.toUpper().contains(u"VIOLATION"_s)) << message.toStdString();
    try {
        table.post();
        ADD_FAILURE() << "a second player under one identifier was stored";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.kind(), DatabaseErrorKind::DuplicateKey);
        EXPECT_EQ(e.userText(), u"Taki identyfikator już jest w bazie (Key violation.)"_s);
    }
    // After the failures the typed record stays in Insert, so it can be corrected. cancel then
    // leaves only the original record.
    EXPECT_EQ(table.state(), RegisterTable::State::Insert);
    EXPECT_EQ(table.fieldText(int(Field::IMIE)), u"Ewa"_s);
    table.cancel();
    EXPECT_EQ(column(table, int(Field::IMIE)), QStringList{u"Jan"_s});
}

TEST_P(RegisterTableHomes, UnknownNamesAndModesAreErrors)
{
    // fieldPosition ignores case and returns -1 for an unknown name, whereas the table calls below
    // throw instead.
    EXPECT_EQ(fieldPosition(u"nazwisko"), int(Field::NAZWISKO));
    EXPECT_EQ(fieldPosition(u"NAZWA"), -1);
    EXPECT_FALSE(errorOf([&] { table.fieldText(u"NAZWA"); }).isEmpty());
    EXPECT_FALSE(errorOf([&] { table.selectIndex(u"XX"_s); }).isEmpty());
    // setFieldText outside Edit or Insert is refused, and so is a delete in an empty view. After
    // close, append and locate are refused too.
    EXPECT_FALSE(errorOf([&] { table.setFieldText(int(Field::IMIE), u"Jan"_s); }).isEmpty()); // browsing
    EXPECT_FALSE(errorOf([&] { table.deleteRecord(); }).isEmpty());                           // empty view
    table.close();
    EXPECT_FALSE(errorOf([&] { table.append(); }).isEmpty());
    EXPECT_FALSE(errorOf([&] { table.locate(u"ID"_s, u"1"_s); }).isEmpty());
}

// --- editing and events ------------------------------------------------------------------------

TEST_P(RegisterTableHomes, SignalsAndTheGuardComeAtTheirMoments)
{
    QStringList log;
    QObject receiver; // destroyed before log, it takes the connections with it
    QObject::connect(&table, &RegisterTable::opened, &receiver, [&] { log << u"open"_s; });
    // The appended handler runs inside append, so it can already fill the new record's ID.
    QObject::connect(&table, &RegisterTable::appended, &receiver, [&] {
        log << u"insert"_s;
        table.setFieldText(int(Field::ID), u"90001"_s);
    });
    // std::exchange returns the old value and sets reject to false. The guard therefore refuses
    // the first post and accepts every later one.
    bool reject = true;
    table.setPostGuard([&] {
        log << u"before"_s;
        // The checks run after the guard, so a guard may fill a required field.
        table.setFieldText(int(Field::NAZWISKO), u"Nowak"_s);
        return !std::exchange(reject, false);
    });
    QObject::connect(&table, &RegisterTable::posted, &receiver, [&] {
        log << u"after"_s;
        // Listeners see the stored record and the table browsing again.
        EXPECT_EQ(table.state(), RegisterTable::State::Browse);
        EXPECT_EQ(table.recordCount(), 1);
    });
    QObject::connect(&table, &RegisterTable::deleted, &receiver, [&] { log << u"delete"_s; });

    // The table is closed and reopened so that opened is emitted while the connections exist.
    table.close();
    table.open(location);
    table.append();
    EXPECT_EQ(table.fieldText(int(Field::ID)), u"90001"_s);
    table.setFieldText(int(Field::IMIE), u"Jan"_s);
    table.setFieldText(int(Field::WK), u"1"_s);
    // The refused post throws nothing and stores nothing. The guard has still run, and that run is
    // the first "before".
    EXPECT_FALSE(table.post()); // silent abort
    EXPECT_EQ(table.state(), RegisterTable::State::Insert);
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_TRUE(table.post());
    EXPECT_EQ(table.state(), RegisterTable::State::Browse);
    EXPECT_EQ(table.fieldText(int(Field::NAZWISKO)), u"Nowak"_s);
    table.deleteRecord();
    // The guard runs on both posts, but posted is emitted only for the accepted one, and deleted
    // follows the delete.
    EXPECT_EQ(log, (QStringList{u"open"_s, u"insert"_s, u"before"_s, u"before"_s, u"after"_s, u"delete"_s}));
}

TEST_F(RegisterTableTest, FailedOpenAndAbortedPostAnnounceNothing)
{
    int announced = 0;
    QObject receiver;
    for (auto announcement :
         {&RegisterTable::opened, &RegisterTable::appended, &RegisterTable::posted, &RegisterTable::deleted})
        QObject::connect(&table, announcement, &receiver, [&] { ++announced; });
    // The failed open and the guard-refused post emit nothing, and neither does a post that fails
    // on empty required fields. Only the open that succeeds and the append are counted, which
    // makes 2.
    table.setPostGuard([] { return false; });
    EXPECT_FALSE(errorOf([&] { table.open(env.makeDir(u"empty"_s)); }).isEmpty());
    table.open(dir);
    table.append();
    EXPECT_EQ(announced, 2);
    EXPECT_FALSE(table.post());
    // An empty guard removes the guard, so the post goes on to the required-field check.
    table.setPostGuard({});
    EXPECT_FALSE(errorOf([&] { table.post(); }).isEmpty()); // required fields are empty
    EXPECT_EQ(announced, 2);
}

TEST_P(RegisterTableHomes, PostErrorHandlerDecidesBetweenSilenceAndTheCaller)
{
    addRecord(table, {u"00001"_s, u"Jan"_s, u"Nowak"_s, u"1"_s});
    QStringList seen;
    bool silence = true;
    // The handler sees every post failure. Returning true makes post return false without
    // throwing, and returning false lets the DatabaseError reach the caller.
    table.setPostErrorHandler([&](const DatabaseError &e) {
        seen << e.message();
        return silence;
    });
    table.append();
    for (int i = 0; i < 4; ++i)
        table.setFieldText(i, QStringList{u"00001"_s, u"Ewa"_s, u"Lis"_s, u"2"_s}[i]);
    EXPECT_FALSE(table.post());
    EXPECT_EQ(table.state(), RegisterTable::State::Insert);

    silence = false;
    EXPECT_TRUE(errorOf([&] { table.post(); }).toUpper().contains(u"VIOLATION"_s));
    // With IMIE cleared, the third failure is a missing-field error, and the handler sees it too.
    // Required-field checks therefore pass through the handler, which records three messages in
    // all.
    table.setFieldText(int(Field::IMIE), QString());
    EXPECT_EQ(errorOf([&] { table.post(); }), u"Field 'IMIE' must have a value"_s);
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[2], u"Field 'IMIE' must have a value"_s);
}

TEST_P(RegisterTableHomes, PostedRecordTakesItsPlaceInTheOrderAndBecomesCurrent)
{
    // With the NA index the view is in surname order. The identifiers 00001 to 00003 come from the
    // record count before each add.
    table.selectIndex(u"NA"_s);
    for (const QString &name : {u"Kowalski"_s, u"Nowak"_s, u"Zalewski"_s})
        addRecord(table,
                  {QString::number(table.recordCount() + 1).rightJustified(5, u'0'), u"Jan"_s, name, u"1"_s});

    QList<int> inserted, current;
    QObject::connect(&table, &RegisterTable::recordInserted, [&](int p) { inserted << p; });
    QObject::connect(&table, &RegisterTable::currentChanged, [&](int p) { current << p; });
    // Mazur sorts between Kowalski and Nowak, so the posted record is inserted at position 1 and
    // becomes current there.
    addRecord(table, {u"00009"_s, u"Ewa"_s, u"Mazur"_s, u"1"_s});
    EXPECT_EQ(inserted, QList<int>{1});
    EXPECT_EQ(current.last(), 1);
    EXPECT_EQ(table.fieldText(int(Field::NAZWISKO)), u"Mazur"_s);
    EXPECT_EQ(column(table, int(Field::NAZWISKO)),
              (QStringList{u"Kowalski"_s, u"Mazur"_s, u"Nowak"_s, u"Zalewski"_s}));
}

TEST_P(RegisterTableHomes, EditThatKeepsTheOrderChangesInPlaceAndOneThatBreaksItMoves)
{
    table.selectIndex(u"NA"_s);
    addRecord(table, {u"00001"_s, u"Jan"_s, u"Adamski"_s, u"1"_s});
    addRecord(table, {u"00002"_s, u"Jan"_s, u"Nowak"_s, u"1"_s});
    addRecord(table, {u"00003"_s, u"Jan"_s, u"Zalewski"_s, u"1"_s});
    QList<int> changed, removed, inserted;
    QObject::connect(&table, &RegisterTable::recordChanged, [&](int p) { changed << p; });
    QObject::connect(&table, &RegisterTable::recordRemoved, [&](int p) { removed << p; });
    QObject::connect(&table, &RegisterTable::recordInserted, [&](int p) { inserted << p; });

    ASSERT_TRUE(table.locate(u"ID"_s, u"00002"_s));
    table.edit();
    table.setFieldText(int(Field::KLUB), u"AZS"_s);
    table.setFieldText(int(Field::NAZWISKO), u"Nowacki"_s);
    // Nowacki still sorts between Adamski and Zalewski, so the record stays at position 1 and only
    // recordChanged(1) is sent.
    ASSERT_TRUE(table.post());
    EXPECT_EQ(changed, QList<int>{1});
    EXPECT_TRUE(removed.isEmpty());

    table.edit();
    table.setFieldText(int(Field::NAZWISKO), u"Żak"_s);
    // Żak sorts after Zalewski. The record is removed at 1 and inserted at 2, and it stays
    // current, with its KLUB kept.
    ASSERT_TRUE(table.post());
    EXPECT_EQ(removed, QList<int>{1});
    EXPECT_EQ(inserted, QList<int>{2});
    EXPECT_EQ(table.position(), 2);
    EXPECT_EQ(table.fieldText(int(Field::KLUB)), u"AZS"_s);
    EXPECT_EQ(column(table, int(Field::NAZWISKO)), (QStringList{u"Adamski"_s, u"Zalewski"_s, u"Żak"_s}));
}

TEST_F(RegisterTableTest, ChangingTheIdentifierUpdatesTheStoredRowByItsOldKey)
{
    addRecord(table, {u"00005"_s, u"Jan"_s, u"Nowak"_s, u"1"_s});
    addRecord(table, {u"00007"_s, u"Ewa"_s, u"Lis"_s, u"1"_s});
    ASSERT_TRUE(table.locate(u"ID"_s, u"00005"_s));
    table.edit();
    table.setFieldText(int(Field::ID), u"00009"_s);
    // The stored row is found by its old identifier 00005. In identifier order, 00009 then follows
    // 00007 at position 1, and no 00005 is left in the view or in the file.
    ASSERT_TRUE(table.post());
    EXPECT_EQ(column(table, int(Field::ID)), (QStringList{u"00007"_s, u"00009"_s}));
    EXPECT_EQ(table.position(), 1);
    EXPECT_FALSE(table.locate(u"ID"_s, u"00005"_s));

    RawDatabase raw(registerFile(dir));
    EXPECT_EQ(raw.query(u"SELECT ID, IMIE FROM BAZAI ORDER BY ID"_s),
              (QList<QStringList>{{u"00007"_s, u"Ewa"_s}, {u"00009"_s, u"Jan"_s}}));
}

TEST_F(RegisterTableTest, CancelDropsChangesAndDeleteMovesToTheNextRecord)
{
    for (int i = 1; i <= 3; ++i)
        addRecord(table, {u"0000%1"_s.arg(i), u"Jan"_s, u"Nowak"_s, u"1"_s});
    table.moveTo(1);
    table.edit();
    table.setFieldText(int(Field::IMIE), u"Piotr"_s);
    // cancel restores the stored first name.
    table.cancel();
    EXPECT_EQ(table.fieldText(int(Field::IMIE)), u"Jan"_s);

    // Deleting at position 1 makes the next record, 00003, current at the same position.
    table.deleteRecord();
    EXPECT_EQ(table.position(), 1);
    EXPECT_EQ(table.fieldText(int(Field::ID)), u"00003"_s);
    // Deleting the last record of the view moves back to the one before it, 00001. Deleting the
    // only record left leaves position -1 with both eof and bof set.
    table.deleteRecord();
    EXPECT_EQ(table.fieldText(int(Field::ID)), u"00001"_s);
    table.deleteRecord();
    EXPECT_EQ(table.position(), -1);
    EXPECT_TRUE(table.eof() && table.bof());
    RawDatabase raw(registerFile(dir));
    EXPECT_EQ(raw.query(u"SELECT COUNT(*) FROM BAZAI"_s), QList<QStringList>{{u"0"_s}});
}

TEST_P(RegisterTableHomes, MovingAwayPostsAChangedRecordAndStaysWhenThatIsAborted)
{
    addRecord(table, {u"00001"_s, u"Jan"_s, u"Nowak"_s, u"1"_s});
    addRecord(table, {u"00002"_s, u"Ewa"_s, u"Lis"_s, u"1"_s});
    table.first();
    table.edit();
    table.setFieldText(int(Field::KLUB), u"AZS"_s);
    // Moving off an edited record posts it first, so the KLUB change is stored at position 0.
    table.next();
    EXPECT_EQ(table.state(), RegisterTable::State::Browse);
    EXPECT_EQ(table.position(), 1);
    EXPECT_EQ(table.textAt(0, int(Field::KLUB)), u"AZS"_s);

    // With a guard that refuses, first cannot post the edit, so the table stays at position 1 and
    // in Edit.
    table.setPostGuard([] { return false; });
    table.edit();
    table.setFieldText(int(Field::KLUB), u"Polonia"_s);
    table.first();
    EXPECT_EQ(table.position(), 1);
    EXPECT_EQ(table.state(), RegisterTable::State::Edit);
}

TEST_P(RegisterTableHomes, EditingAnEmptyViewStartsANewRecord)
{
    int inserts = 0;
    QObject receiver;
    QObject::connect(&table, &RegisterTable::appended, &receiver, [&] { ++inserts; });
    // edit with no current record starts an insert and emits appended once.
    table.edit();
    EXPECT_EQ(table.state(), RegisterTable::State::Insert);
    EXPECT_EQ(inserts, 1);
}

// Edits leave old texts behind in memory until they are cleared out; enough of them to make
// that happen must leave every record as last stored.
TEST_P(RegisterTableHomes, ManyEditsKeepEveryRecordIntact)
{
    constexpr int Records = 150;
    constexpr int Rounds = 120;
    auto club = [](int record, int round) {
        // For example, record 7 in round 3 gives "Klub 7 3 " repeated five times and cut to 40
        // characters, so every round writes a different text.
        return u"Klub %1 %2 "_s.arg(record).arg(round).repeated(5).left(40);
    };
    // 150 records receive 120 rounds of edits, 18000 posts, all inside one bulk. Each record must
    // then keep its own first name and the club from the last round, and a refresh must read the
    // same clubs back from storage.
    table.beginBulk();
    for (int r = 0; r < Records; ++r)
        addRecord(table,
                  {QString::number(r).rightJustified(5, u'0'), u"Imię %1"_s.arg(r), u"Nazwisko"_s, u"1"_s});
    for (int round = 0; round < Rounds; ++round) {
        for (int r = 0; r < Records; ++r) {
            table.moveTo(r);
            table.edit();
            table.setFieldText(int(Field::KLUB), club(r, round));
            table.setFieldText(int(Field::NAZWISKO), u"Nazwisko %1"_s.arg(round).repeated(3).left(30));
            ASSERT_TRUE(table.post());
        }
    }
    table.endBulk(true);
    for (int r = 0; r < Records; ++r) {
        EXPECT_EQ(table.textAt(r, int(Field::IMIE)), u"Imię %1"_s.arg(r));
        EXPECT_EQ(table.textAt(r, int(Field::KLUB)), club(r, Rounds - 1));
    }
    const QStringList inMemory = column(table, int(Field::KLUB));
    table.refresh();
    EXPECT_EQ(column(table, int(Field::KLUB)), inMemory);
}

// --- navigation and filter ---------------------------------------------------------------------

TEST_P(RegisterTableHomes, NavigationVisitsTheViewInOrder)
{
    // In an empty view eof and bof are both set, the position is -1, and fields read as empty.
    EXPECT_TRUE(table.eof() && table.bof());
    EXPECT_EQ(table.position(), -1);
    EXPECT_EQ(table.fieldText(int(Field::ID)), QString());

    // The records are added as 00003, 00001, 00002 but visited in identifier order. next at the
    // last record sets eof and leaves the position at 2.
    for (const QString &id : {u"00003"_s, u"00001"_s, u"00002"_s})
        addRecord(table, {id, u"Jan"_s, u"Nowak"_s, u"1"_s});
    QStringList visited;
    for (table.first(); !table.eof(); table.next())
        visited << table.fieldText(int(Field::ID));
    EXPECT_EQ(visited, (QStringList{u"00001"_s, u"00002"_s, u"00003"_s}));
    EXPECT_EQ(table.position(), 2);

    // One prior from the end clears eof. Two more reach the first record, and the second of them
    // sets bof. last sets eof, and moveTo clamps 99 to 2 and -5 to 0.
    table.prior();
    EXPECT_FALSE(table.bof() || table.eof());
    table.prior();
    table.prior();
    EXPECT_TRUE(table.bof());
    EXPECT_EQ(table.position(), 0);
    table.last();
    EXPECT_TRUE(table.eof());
    table.moveTo(99);
    EXPECT_EQ(table.position(), 2);
    table.moveTo(-5);
    EXPECT_EQ(table.position(), 0);
}

TEST_P(RegisterTableHomes, FilterHidesRecordsFromCountLocateAndNavigation)
{
    addRecord(table, {u"00001"_s, u"Jan"_s, u"Nowak"_s, u"1"_s, u"MA"_s});
    addRecord(table, {u"00002"_s, u"Ewa"_s, u"Lis"_s, u"1"_s, u"SL"_s});
    addRecord(table, {u"00003"_s, u"Ola"_s, u"Mak"_s, u"1"_s, u"MA"_s});
    QString district = u"MA"_s;
    // The predicate reads district by reference, but it is applied only when setFiltered is
    // called, as the check after district changes shows.
    table.setFilter([&](const PlayerRecord &r) { return r[Field::OKREG] == district; });
    EXPECT_EQ(table.recordCount(), 3) << "the filter is off until switched on";

    table.setFiltered(true);
    EXPECT_TRUE(table.isFiltered());
    EXPECT_EQ(column(table, int(Field::ID)), (QStringList{u"00001"_s, u"00003"_s}));
    EXPECT_FALSE(table.locate(u"ID"_s, u"00002"_s));
    EXPECT_FALSE(table.locate(u"NAZWISKO"_s, u"Lis"_s));

    // A record that the filter rejects is stored but leaves the view.
    addRecord(table, {u"00004"_s, u"Adam"_s, u"Bąk"_s, u"1"_s, u"DS"_s});
    EXPECT_EQ(table.recordCount(), 2);

    district = u"SL"_s;
    EXPECT_EQ(table.recordCount(), 2) << "the predicate is not asked again until the filter is switched";
    // Switching the filter on again applies it with SL. The one record that matches becomes the
    // whole view, at position 0.
    table.setFiltered(true);
    EXPECT_EQ(column(table, int(Field::ID)), QStringList{u"00002"_s});
    EXPECT_EQ(table.position(), 0);

    table.setFiltered(false);
    EXPECT_EQ(table.recordCount(), 4);
}

TEST_P(RegisterTableHomes, FilterSeesEveryFieldAsText)
{
    // The coefficient 1.5 reaches the predicate as the text "1.5", like every other field, and
    // currentRecord and recordAt return the same nine texts.
    addRecord(table, {u"00001"_s, u"Jan"_s, u"Nowak"_s, u"1.5"_s, u"MA"_s, u"K"_s, u"AZS"_s, u"T"_s, u"T"_s});
    PlayerRecord seen;
    table.setFilter([&](const PlayerRecord &r) {
        seen = r;
        return true;
    });
    table.setFiltered(true);
    PlayerRecord expected;
    expected.fields = {u"00001"_s, u"Jan"_s, u"Nowak"_s, u"1.5"_s, u"MA"_s, u"K"_s, u"AZS"_s, u"T"_s, u"T"_s};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(table.currentRecord(), expected);
    EXPECT_EQ(table.recordAt(0), expected);
}

// --- lookup by identifier ----------------------------------------------------------------------

TEST_P(RegisterTableHomes, FindByIdMovesNothingAndLeavesAnEditAlone)
{
    addRecord(table, {u"00001"_s, u"Jan"_s, u"Nowak"_s, u"1"_s, u"MA"_s});
    addRecord(table, {u"00002"_s, u"Ewa"_s, u"Lis"_s, u"0.5"_s, u"SL"_s, u"K"_s, u"AZS"_s});
    addRecord(table, {u"00003"_s, u"Ola"_s, u"Mak"_s, u"2"_s, u"MA"_s});
    // A filter for MA hides 00002, and an edit of 00001 is left open with KLUB typed.
    table.setFilter([](const PlayerRecord &r) { return r[Field::OKREG] == u"MA"; });
    table.setFiltered(true);
    table.first();
    table.edit();
    table.setFieldText(int(Field::KLUB), u"Polonia"_s);

    int announced = 0;
    QObject receiver;
    // Every signal of the table is counted, to show that findById emits none.
    for (auto announcement : {&RegisterTable::viewAboutToBeReset, &RegisterTable::viewReset,
                              &RegisterTable::appended, &RegisterTable::posted, &RegisterTable::deleted})
        QObject::connect(&table, announcement, &receiver, [&] { ++announced; });
    for (auto announcement : {&RegisterTable::recordChanged, &RegisterTable::recordInserted,
                              &RegisterTable::recordRemoved, &RegisterTable::currentChanged})
        QObject::connect(&table, announcement, &receiver, [&](int) { ++announced; });
    QObject::connect(&table, &RegisterTable::stateChanged, &receiver, [&] { ++announced; });

    // A record the filter hides is found all the same, with every field.
    const std::optional<PlayerRecord> hidden = table.findById(u"00002");
    ASSERT_TRUE(hidden.has_value());
    PlayerRecord expected;
    expected.fields = {u"00002"_s, u"Ewa"_s, u"Lis"_s, u"0.5"_s, u"SL"_s, u"K"_s, u"AZS"_s, {}, {}};
    EXPECT_EQ(*hidden, expected);
    // The record being edited answers as stored, not as typed so far.
    ASSERT_TRUE(table.findById(u"00001").has_value());
    EXPECT_EQ((*table.findById(u"00001"))[Field::KLUB], QString());
    ASSERT_TRUE(table.findById(u"00003").has_value());
    EXPECT_EQ((*table.findById(u"00003"))[Field::IMIE], u"Ola"_s);
    // Only the exact identifier: no prefix, no number that reads the same.
    for (const QStringView id : {u"0000", u"3", u"00003 ", u""})
        EXPECT_FALSE(table.findById(id).has_value()) << id.toString().toStdString();

    EXPECT_EQ(announced, 0);
    EXPECT_EQ(table.position(), 0);
    EXPECT_EQ(table.state(), RegisterTable::State::Edit);
    EXPECT_EQ(table.fieldText(int(Field::KLUB)), u"Polonia"_s);
    // Once the edit is posted, findById returns the stored Polonia.
    ASSERT_TRUE(table.post());
    EXPECT_EQ((*table.findById(u"00001"))[Field::KLUB], u"Polonia"_s);
}

TEST_P(RegisterTableHomes, FindByIdSeesABulkAndMissesDeletedRecords)
{
    addRecord(table, {u"00001"_s, u"Jan"_s, u"Nowak"_s, u"1"_s});
    addRecord(table, {u"00002"_s, u"Ewa"_s, u"Lis"_s, u"1"_s});
    table.beginBulk();
    // Inside the bulk, findById sees a record added in it and an identifier changed in it (00002
    // is now 00004), even while an edit is open.
    addRecord(table, {u"00005"_s, u"Ola"_s, u"Mak"_s, u"1"_s});
    ASSERT_TRUE(table.locate(u"ID"_s, u"00002"_s));
    table.edit();
    table.setFieldText(int(Field::ID), u"00004"_s);
    ASSERT_TRUE(table.post());
    table.first();
    table.edit(); // an edit in progress during the bulk
    EXPECT_EQ((*table.findById(u"00005"))[Field::IMIE], u"Ola"_s);
    EXPECT_EQ((*table.findById(u"00004"))[Field::IMIE], u"Ewa"_s);
    EXPECT_FALSE(table.findById(u"00002").has_value()) << "the old identifier of a changed record";
    EXPECT_EQ(table.state(), RegisterTable::State::Edit);
    table.cancel();
    // Rolling back removes 00005 and brings 00002 back.
    table.endBulk(false);
    EXPECT_FALSE(table.findById(u"00005").has_value()) << "a rolled-back record";
    EXPECT_TRUE(table.findById(u"00002").has_value());

    // A record added and then deleted within one bulk is gone at once.
    table.beginBulk();
    addRecord(table, {u"00006"_s, u"Adam"_s, u"Bąk"_s, u"1"_s});
    table.deleteRecord();
    EXPECT_FALSE(table.findById(u"00006").has_value()) << "deleted inside the bulk";
    table.endBulk(true);
    ASSERT_TRUE(table.locate(u"ID"_s, u"00001"_s));
    table.deleteRecord();
    EXPECT_FALSE(table.findById(u"00001").has_value());
    EXPECT_TRUE(table.findById(u"00002").has_value());

    // A closed register cannot say it lacks a player.
    table.close();
    EXPECT_THROW((void)table.findById(u"00002"), DatabaseError);
}

// Asked of the database: what another program stored since this one read the register counts.
TEST_P(RegisterTableHomes, HighestStoredIdentifierIsTheDatabasesNotTheView)
{
    // Empty for an empty register. After another table stores 90012 and 90003, the answer is
    // 90012, although this table's view still holds only 00007.
    EXPECT_EQ(table.highestStoredIdentifier(), QString());
    addRecord(table, {u"00007"_s, u"Jan"_s, u"Nowak"_s, u"1"_s});
    RegisterTable other;
    other.open(location);
    addRecord(other, {u"90012"_s, u"Ewa"_s, u"Lis"_s, u"1"_s});
    addRecord(other, {u"90003"_s, u"Ola"_s, u"Mak"_s, u"1"_s});
    EXPECT_FALSE(table.findById(u"90012").has_value()) << "the view has not been read again";
    EXPECT_EQ(table.highestStoredIdentifier(), u"90012"_s);
    table.close();
    EXPECT_THROW((void)table.highestStoredIdentifier(), DatabaseError);
}

namespace {

// Builds a record from up to FieldCount texts. QStringList::value returns an empty string past the
// end, so trailing fields that are not given are empty.
PlayerRecord player(const QStringList &fields)
{
    PlayerRecord record;
    for (int i = 0; i < FieldCount; ++i)
        record[i] = fields.value(i);
    return record;
}

} // namespace

TEST_P(RegisterTableHomes, BulkWritesPastTheCursorAreSeenAtOnceAndShownAtTheEnd)
{
    addRecord(table, {u"00001"_s, u"Jan"_s, u"Nowak"_s, u"1"_s});
    addRecord(table, {u"00009"_s, u"Ewa"_s, u"Lis"_s, u"1"_s});
    table.last();
    int resets = 0;
    int posts = 0;
    QObject::connect(&table, &RegisterTable::viewReset, &table, [&] { ++resets; });
    QObject::connect(&table, &RegisterTable::posted, &table, [&] { ++posts; });

    // bulkInsert and bulkUpdate write to the database inside the bulk, so findById sees them at
    // once, with KLUB cut to its width. The view keeps two records and the cursor stays on 00009
    // until endBulk(true), which resets the view once.
    table.beginBulk();
    table.bulkInsert(
        player({u"00005"_s, u"Ola"_s, u"Mak"_s, u"0.5"_s, u"MA"_s, QString(), u"Klub"_s.repeated(20)}));
    ASSERT_TRUE(table.bulkUpdate(u"00001", player({u"00001"_s, u"Jan"_s, u"Kowal"_s, u"2"_s})));
    // bulkUpdate returns false for an identifier that is not stored.
    EXPECT_FALSE(table.bulkUpdate(u"00077", player({u"00077"_s, u"X"_s, u"Y"_s, u"1"_s})));
    EXPECT_EQ((*table.findById(u"00005"))[Field::KLUB].size(), fieldDef(int(Field::KLUB)).width);
    EXPECT_EQ((*table.findById(u"00001"))[Field::NAZWISKO], u"Kowal"_s);
    EXPECT_EQ(table.recordCount(), 2) << "the new record waits for the end of the bulk";
    EXPECT_EQ(table.fieldText(0), u"00009"_s) << "the cursor stays";
    // Neither bulk write emits posted.
    EXPECT_EQ(posts, 0);
    table.endBulk(true);

    EXPECT_EQ(column(table, int(Field::ID)), (QStringList{u"00001"_s, u"00005"_s, u"00009"_s}));
    EXPECT_EQ(table.fieldText(0), u"00009"_s);
    EXPECT_EQ(resets, 1);
    table.refresh();
    // After the refresh the surnames follow identifier order, so the update of 00001 to Kowal and
    // the inserted Mak are both stored.
    EXPECT_EQ(column(table, int(Field::NAZWISKO)), (QStringList{u"Kowal"_s, u"Mak"_s, u"Lis"_s}));
    EXPECT_EQ(table.textAt(1, int(Field::WK)), u"0.5"_s);
}

TEST_F(RegisterTableTest, BulkWritesAreCheckedAsPostsAndAFailureKeepsTheRest)
{
    addRecord(table, {u"00001"_s, u"Jan"_s, u"Nowak"_s, u"1"_s});
    // Outside a bulk, bulkInsert is refused.
    EXPECT_EQ(errorOf([&] {
                  table.bulkInsert(player({u"00002"_s, u"A"_s, u"B"_s, u"1"_s}));
              }),
              u"No bulk transaction is open"_s);

    table.beginBulk();
    table.bulkInsert(player({u"00002"_s, u"Ewa"_s, u"Lis"_s, u"1"_s}));
    // Within the bulk, each refused record throws its own message and leaves the bulk open: a
    // duplicate 00001, an empty IMIE, an empty WK, a coefficient that is not a number, and a call
    // made while the table is in Edit. The commit then stores only 00002.
    EXPECT_EQ(errorOf([&] {
                  table.bulkInsert(player({u"00001"_s, u"Jan"_s, u"Inny"_s, u"1"_s}));
              }),
              u"Key violation."_s);
    EXPECT_EQ(errorOf([&] {
                  table.bulkInsert(player({u"00003"_s, QString(), u"Lis"_s, u"1"_s}));
              }),
              u"Field 'IMIE' must have a value"_s);
    EXPECT_EQ(errorOf([&] {
                  table.bulkInsert(player({u"00003"_s, u"Ola"_s, u"Lis"_s, QString()}));
              }),
              u"Field 'WK' must have a value"_s);
    EXPECT_FALSE(errorOf([&] {
                     table.bulkInsert(player({u"00003"_s, u"Ola"_s, u"Lis"_s, u"x"_s}));
                 }).isEmpty());
    table.edit();
    EXPECT_EQ(errorOf([&] {
                  table.bulkInsert(player({u"00004"_s, u"Ola"_s, u"Lis"_s, u"1"_s}));
              }),
              u"Dataset in edit or insert mode"_s);
    table.cancel();
    EXPECT_TRUE(table.inBulk()) << "a refused record leaves the transaction open";
    table.endBulk(true);

    EXPECT_EQ(column(table, int(Field::ID)), (QStringList{u"00001"_s, u"00002"_s}));
    EXPECT_EQ(table.textAt(0, int(Field::NAZWISKO)), u"Nowak"_s);
    table.refresh();
    EXPECT_EQ(column(table, int(Field::ID)), (QStringList{u"00001"_s, u"00002"_s}));

    // A rolled-back bulkInsert leaves the record neither in the database nor in the view.
    table.beginBulk();
    table.bulkInsert(player({u"00007"_s, u"Ola"_s, u"Lis"_s, u"1"_s}));
    table.endBulk(false);
    EXPECT_FALSE(table.findById(u"00007").has_value());
    EXPECT_EQ(table.recordCount(), 2);
}

// Enough records to make the identifier lookup of a bulk grow several times, and identifiers
// changed inside it, which leave gaps behind that later lookups must step over.
TEST_P(RegisterTableHomes, ManyBulkRecordsAndChangedIdentifiersAreAllFound)
{
    const auto id = [](int n) { return QString::number(n).rightJustified(5, u'0'); };
    table.beginBulk();
    // 600 inserts are made. Every third identifier from 1 (1, 4, …, 598) is then changed to n +
    // 1000, so each old identifier must be gone and each new one found.
    for (int n = 1; n <= 600; ++n)
        table.bulkInsert(player({id(n), u"Jan"_s, u"Nowak"_s, u"1"_s}));
    for (int n = 1; n <= 600; n += 3)
        ASSERT_TRUE(table.bulkUpdate(id(n), player({id(n + 1000), u"Jan"_s, u"Nowak"_s, u"1"_s})));
    for (int n = 1; n <= 600; ++n) {
        const bool moved = n % 3 == 1;
        EXPECT_EQ(table.findById(id(n)).has_value(), !moved) << n;
        EXPECT_EQ(table.findById(id(n + 1000)).has_value(), moved) << n;
    }
    table.endBulk(true);
    EXPECT_EQ(table.recordCount(), 600);
    const QStringList ids = column(table, int(Field::ID));
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    // The highest new identifier, 598 + 1000 = 1598, ends the sorted view of 600 records.
    EXPECT_EQ(ids.last(), id(1598));
    table.refresh();
    EXPECT_EQ(column(table, int(Field::ID)), ids);
}

// --- older layouts -----------------------------------------------------------------------------

TEST(RegisterOldLayout, TableWithALeadingPartOfTheFieldsOpensWithTheRestEmpty)
{
    TestEnvironment env;
    const QString dir = env.makeDir(u"old"_s);
    {
        // BAZAI is written directly with only the first four columns. The table opens with
        // storedFieldCount 4 and in identifier order, so 00001 comes first. Its NULL coefficient
        // reads as empty, and the five later fields read as empty too.
        RawDatabase raw(registerFile(dir));
        ASSERT_TRUE(
            raw.exec(u"CREATE TABLE BAZAI(ID TEXT PRIMARY KEY, IMIE TEXT, NAZWISKO TEXT, WK REAL)"_s));
        ASSERT_TRUE(raw.exec(
            u"INSERT INTO BAZAI VALUES('00002', 'Jan', 'Nowak', 1.5), ('00001', 'Ewa', 'Lis', NULL)"_s));
    }
    RegisterTable table;
    table.open(dir);
    EXPECT_EQ(table.storedFieldCount(), 4);
    ASSERT_EQ(table.recordCount(), 2);
    EXPECT_EQ(table.fieldText(int(Field::ID)), u"00001"_s);
    EXPECT_EQ(table.fieldText(int(Field::WK)), QString());
    table.next();
    EXPECT_EQ(table.fieldText(int(Field::WK)), u"1.5"_s);
    for (int f = int(Field::OKREG); f < FieldCount; ++f)
        EXPECT_EQ(table.fieldText(f), QString());

    // Posting stores what the table has room for.
    table.append();
    // A full nine-field record is posted, but only the four stored columns keep their values, so
    // KLUB reads back empty right after the post.
    for (int i = 0; i < FieldCount; ++i)
        table.setFieldText(i, QStringList{u"00003"_s, u"Ola"_s, u"Mak"_s, u"2"_s, u"MA"_s, u"K"_s, u"AZS"_s,
                                          u"T"_s, u"T"_s}[i]);
    ASSERT_TRUE(table.post());
    EXPECT_EQ(table.fieldText(int(Field::KLUB)), QString());
    table.refresh();
    ASSERT_TRUE(table.locate(u"ID"_s, u"00003"_s));
    EXPECT_EQ(table.fieldText(int(Field::NAZWISKO)), u"Mak"_s);
}

TEST(RegisterOldLayout, SevenFieldTableReadsItsClub)
{
    TestEnvironment env;
    const QString dir = env.makeDir(u"old7"_s);
    {
        // With seven columns, KLUB is read and the two fields after it are empty.
        RawDatabase raw(registerFile(dir));
        ASSERT_TRUE(
            raw.exec(u"CREATE TABLE BAZAI(ID TEXT, IMIE TEXT, NAZWISKO TEXT, WK REAL, OKREG TEXT, INFO TEXT,"
                     " KLUB TEXT)"_s));
        ASSERT_TRUE(
            raw.exec(u"INSERT INTO BAZAI VALUES('00001', 'Jan', 'Nowak', 0.5, 'MA', 'K', 'AZS Kraków')"_s));
    }
    RegisterTable table;
    table.open(dir);
    EXPECT_EQ(table.storedFieldCount(), 7);
    PlayerRecord expected;
    expected.fields = {u"00001"_s, u"Jan"_s, u"Nowak"_s, u"0.5"_s, u"MA"_s, u"K"_s, u"AZS Kraków"_s, {}, {}};
    EXPECT_EQ(table.currentRecord(), expected);
}

// Each RegisterTableHomes test runs once for a folder and once for the server, and homeName names
// each instance.
INSTANTIATE_TEST_SUITE_P(Homes, RegisterTableHomes, ::testing::Values(Home::Folder, Home::Server), homeName);

} // namespace
