/*
 * Checks how one register is shared between several tables and between processes. Several tests
 * open a second RegisterTable on the same folder and check what refresh, edit, delete and post see
 * after the other table wrote. One test holds a raw write lock so that posts fail, and others
 * cover committed and rolled-back bulk transactions. The last two tests start this same executable
 * as a child, passing the folder and a record count in environment variables and a gtest filter
 * that selects only the disabled writer test. The child prints "posted N" after each post, and the
 * parent reads those lines to know how far it got before it reads the register or kills the child.
 */
#include "RegisterTable.h"
#include "RegisterTestSupport.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <gtest/gtest.h>

using namespace wirs;
using namespace wirs::test;
using namespace Qt::StringLiterals;

namespace {

// The names of the variables that startWriter sets and that the child writer test reads back.
constexpr char WriterDirectoryVariable[] = "WIRS_TEST_REGISTER_WRITER_DIR";
constexpr char WriterCountVariable[] = "WIRS_TEST_REGISTER_WRITER_COUNT";
// The child's identifiers start here and rise by one per post, so position p in an
// identifier-ordered view must hold FirstWriterId + p.
constexpr int FirstWriterId = 10000;

// The record the writer child stores under an identifier number; every field depends on it, so
// a record that was stored only in part shows.
QStringList writerRecord(int number)
{
    const QString n = QString::number(number);
    // The fields follow the register's order. For 10003 this gives ID "10003", the names
    // "Imie10003" and "Nazwisko10003", coefficient 10003 % 19 = 9, and "Klub 10003" four times,
    // cut to 40 characters. Both flags are "T", because 10003 is odd and is not a multiple of 3.
    return {n.rightJustified(5, u'0'),
            u"Imie"_s + n,
            u"Nazwisko"_s + n,
            QString::number(number % 19),
            u"MA"_s,
            u"K"_s,
            (u"Klub "_s + n).repeated(4).left(40),
            number % 2 ? u"T"_s : QString(),
            number % 3 ? u"T"_s : QString()};
}

void expectWriterRecord(const PlayerRecord &record)
{
    // The expected fields are rebuilt from the record's own identifier. This checks that each
    // record is whole, not which records are present.
    const int number = record[Field::ID].toInt();
    const QStringList expected = writerRecord(number);
    for (int f = 0; f < FieldCount; ++f)
        EXPECT_EQ(record[f], expected[f]) << "record " << number << ", field " << f;
}

// Runs as the child of the tests below (they start this executable with a filter for it);
// in a normal run of the suite it is disabled.
TEST(RegisterWriterChild, DISABLED_PostsRecords)
{
    const QString dir = qEnvironmentVariable(WriterDirectoryVariable);
    // Without the variable, the test was not started by startWriter, and it skips.
    if (dir.isEmpty())
        GTEST_SKIP() << "runs only as the writer child";
    const int count = qEnvironmentVariableIntValue(WriterCountVariable);
    RegisterTable table;
    table.open(dir);
    // Each record is posted on its own, and its line is flushed only after the post returns. The
    // count the parent reads is therefore never ahead of what is stored.
    for (int i = 0; i < count; ++i) {
        const QStringList fields = writerRecord(FirstWriterId + i);
        table.append();
        for (int f = 0; f < FieldCount; ++f)
            table.setFieldText(f, fields[f]);
        ASSERT_TRUE(table.post());
        std::printf("posted %d\n", i + 1);
        std::fflush(stdout);
    }
}

class RegisterSharingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts with the fixture's table open on a fresh, empty register. Tests that
        // need a second table open it themselves.
        dir = env.makeDir(u"reg"_s);
        RegisterTable::create(dir);
        table.open(dir);
    }

    void startWriter(QProcess &child, int count)
    {
        // The child inherits the parent's environment, with the folder and the count added.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(WriterDirectoryVariable), dir);
        environment.insert(QString::fromLatin1(WriterCountVariable), QString::number(count));
        child.setProcessEnvironment(environment);
        // Standard output is kept apart from standard error, so the lines that waitForPosts reads
        // come from the child's output only.
        child.setProcessChannelMode(QProcess::SeparateChannels);
        // The child is this same executable. The filter selects only the writer test, and the flag
        // lets that test run although it is disabled.
        child.start(QCoreApplication::applicationFilePath(),
                    {u"--gtest_also_run_disabled_tests"_s, u"--gtest_filter=RegisterWriterChild.*"_s});
        ASSERT_TRUE(child.waitForStarted(30000)) << child.errorString().toStdString();
    }

    // Reads the child's output until it reports at least `atLeast` posts; returns the count.
    static int waitForPosts(QProcess &child, int atLeast)
    {
        // Keeps the last number read rather than counting lines, because each line carries the
        // running total. It stops early when nothing new arrives within 30 seconds, so the result
        // may be below atLeast, and callers assert on it.
        int posted = 0;
        while (posted < atLeast) {
            if (!child.canReadLine() && !child.waitForReadyRead(30000))
                break;
            while (child.canReadLine()) {
                const QByteArray line = child.readLine().trimmed();
                if (line.startsWith("posted "))
                    posted = line.mid(7).toInt();
            }
        }
        return posted;
    }

    static void expectWholeRegister(const RegisterTable &reader, int atLeast)
    {
        // The reader must hold at least what had been reported when it read. It may hold more,
        // since the child keeps posting.
        ASSERT_GE(reader.recordCount(), atLeast);
        for (int p = 0; p < reader.recordCount(); ++p) {
            const PlayerRecord record = reader.recordAt(p);
            // Posts commit one by one, in order: no gaps.
            EXPECT_EQ(record[Field::ID].toInt(), FirstWriterId + p);
            expectWriterRecord(record);
        }
    }

    TestEnvironment env;
    QString dir;
    RegisterTable table;
};

TEST_F(RegisterSharingTest, SecondTableSeesAPostAfterRefreshAndKeepsItsCurrentRecord)
{
    // other opens on the empty register and sees each post of table only after its own refresh.
    RegisterTable other;
    other.open(dir);
    addRecord(table, {u"00005"_s, u"Jan"_s, u"Nowak"_s, u"1"_s});
    other.refresh();
    ASSERT_EQ(other.recordCount(), 1);

    // 00001 sorts before 00005. After the refresh, other keeps 00005 as its current record, but
    // now at position 1.
    addRecord(table, {u"00001"_s, u"Ewa"_s, u"Lis"_s, u"1"_s});
    other.refresh();
    EXPECT_EQ(other.fieldText(int(Field::ID)), u"00005"_s);
    EXPECT_EQ(other.position(), 1);

    // The current record deleted elsewhere: the position stays where it was, within the view.
    table.first();
    table.next();
    table.deleteRecord();
    other.refresh();
    EXPECT_EQ(other.recordCount(), 1);
    // other now holds one record. Its former position 1 is past the end, and it becomes 0.
    EXPECT_EQ(other.position(), 0);
}

TEST_F(RegisterSharingTest, EditReachesARowThatAnotherProgramChanged)
{
    // other's copy of the row was read before table changed KLUB. Its own edit of IMIE must still
    // reach the stored row, which table reads after a refresh.
    RegisterTable other;
    other.open(dir);
    addRecord(table, {u"00005"_s, u"Jan"_s, u"Nowak"_s, u"1"_s});
    other.refresh();
    table.edit();
    table.setFieldText(int(Field::KLUB), u"AZS"_s);
    ASSERT_TRUE(table.post());

    other.edit();
    other.setFieldText(int(Field::IMIE), u"Janusz"_s);
    ASSERT_TRUE(other.post());
    table.refresh();
    EXPECT_EQ(table.fieldText(int(Field::IMIE)), u"Janusz"_s);
}

TEST_F(RegisterSharingTest, IdentifierFreedElsewhereReplacesTheStaleRecord)
{
    RegisterTable other;
    other.open(dir);
    addRecord(table, {u"00005"_s, u"Jan"_s, u"Nowak"_s, u"1"_s});
    other.refresh();
    // table deletes 00005 while other still shows it. A new 00005 added through other must then be
    // the only record in other's view.
    table.deleteRecord();

    addRecord(other, {u"00005"_s, u"Ewa"_s, u"Lis"_s, u"1"_s});
    EXPECT_EQ(column(other, int(Field::IMIE)), QStringList{u"Ewa"_s});

    // Editing a record that another program deleted fails and changes nothing.
    table.refresh();
    // third reads the register while it still holds the new 00005. table then deletes that row, so
    // third edits a row that is gone.
    RegisterTable third;
    third.open(dir);
    table.deleteRecord();
    third.edit();
    third.setFieldText(int(Field::IMIE), u"Ola"_s);
    EXPECT_THROW(third.post(), DatabaseError);
    // The failed post leaves third in Edit, and the raw count shows that no row was written back.
    EXPECT_EQ(third.state(), RegisterTable::State::Edit);
    RawDatabase raw(registerFile(dir));
    EXPECT_EQ(raw.query(u"SELECT COUNT(*) FROM BAZAI"_s), QList<QStringList>{{u"0"_s}});
}

TEST_F(RegisterSharingTest, LockedDatabaseFailsThePostAndChangesNothing)
{
    addRecord(table, {u"00001"_s, u"Jan"_s, u"Nowak"_s, u"1"_s});
    RawDatabase locker(registerFile(dir));
    // A write transaction held directly on the file. BEGIN IMMEDIATE takes SQLite's write lock at
    // once, so no write of table can start.
    ASSERT_TRUE(locker.exec(u"BEGIN IMMEDIATE"_s));
    // A 20 ms busy timeout makes the post give up quickly instead of waiting on the lock.
    table.setBusyTimeout(20);

    table.append();
    for (int i = 0; i < 4; ++i)
        table.setFieldText(i, QStringList{u"00002"_s, u"Ewa"_s, u"Lis"_s, u"1"_s}[i]);
    try {
        table.post();
        ADD_FAILURE() << "post went through a lock";
    } catch (const DatabaseError &e) {
        // It is the technical message, not the user text, that must name the lock.
        EXPECT_TRUE(e.message().contains(u"locked"_s)) << e.message().toStdString();
    }
    // The failed insert stays in Insert with its typed fields, and the count does not change.
    EXPECT_EQ(table.state(), RegisterTable::State::Insert);
    EXPECT_EQ(table.recordCount(), 1);

    table.cancel();
    table.first();
    // A delete is refused under the same lock.
    EXPECT_THROW(table.deleteRecord(), DatabaseError);
    EXPECT_EQ(table.recordCount(), 1);

    // ROLLBACK releases the lock, and the same insert then goes through.
    ASSERT_TRUE(locker.exec(u"ROLLBACK"_s));
    table.append();
    for (int i = 0; i < 4; ++i)
        table.setFieldText(i, QStringList{u"00002"_s, u"Ewa"_s, u"Lis"_s, u"1"_s}[i]);
    EXPECT_TRUE(table.post());
    EXPECT_EQ(table.recordCount(), 2);
}

TEST_F(RegisterSharingTest, BulkKeepsGoodRecordsAroundAFailedOneAndSortsAtTheEnd)
{
    addRecord(table, {u"00050"_s, u"Jan"_s, u"Nowak"_s, u"1"_s});
    // An empty index name selects the order by identifier.
    table.selectIndex(QString());
    table.beginBulk();
    EXPECT_TRUE(table.inBulk());
    addRecord(table, {u"00030"_s, u"Ewa"_s, u"Lis"_s, u"1"_s});
    addRecord(table, {u"00010"_s, u"Ola"_s, u"Mak"_s, u"1"_s});
    // 00050 is already stored, so this insert fails inside the bulk. The records added before it
    // stay, and cancel clears the failed insert so the bulk can go on.
    EXPECT_THROW(addRecord(table, {u"00050"_s, u"Duplikat"_s, u"Nowak"_s, u"1"_s}), DatabaseError);
    table.cancel();
    addRecord(table, {u"00020"_s, u"Adam"_s, u"Bąk"_s, u"1"_s});

    // Records of the bulk are found by identifier before it ends, and can be changed.
    ASSERT_TRUE(table.locate(u"ID"_s, u"00010"_s));
    table.edit();
    table.setFieldText(int(Field::KLUB), u"AZS"_s);
    ASSERT_TRUE(table.post());
    // PartialKey lets "0003" match as a prefix of 00030.
    ASSERT_TRUE(table.locate(u"ID"_s, u"0003"_s, LocateOption::PartialKey));
    EXPECT_EQ(table.fieldText(int(Field::IMIE)), u"Ewa"_s);

    {
        // Nothing is visible to others until the bulk ends.
        RawDatabase raw(registerFile(dir));
        // A separate connection to the file counts only the record stored before beginBulk.
        EXPECT_EQ(raw.query(u"SELECT COUNT(*) FROM BAZAI"_s), QList<QStringList>{{u"1"_s}});
    }
    // endBulk(true) commits. The view is then in identifier order, with the bulk records in their
    // places.
    table.endBulk(true);
    EXPECT_FALSE(table.inBulk());
    EXPECT_EQ(column(table, int(Field::ID)), (QStringList{u"00010"_s, u"00020"_s, u"00030"_s, u"00050"_s}));
    EXPECT_EQ(table.fieldText(int(Field::ID)), u"00030"_s) << "the current record stays current";

    RawDatabase raw(registerFile(dir));
    EXPECT_EQ(raw.query(u"SELECT ID, KLUB FROM BAZAI ORDER BY ID"_s),
              (QList<QStringList>{{u"00010"_s, u"AZS"_s},
                                  {u"00020"_s, QString()},
                                  {u"00030"_s, QString()},
                                  {u"00050"_s, QString()}}));
    // The committed file must pass SQLite's integrity check.
    EXPECT_EQ(raw.query(u"PRAGMA integrity_check"_s), QList<QStringList>{{u"ok"_s}});
}

TEST_F(RegisterSharingTest, BulkRolledBackLeavesTheRegisterAsItWas)
{
    addRecord(table, {u"00050"_s, u"Jan"_s, u"Nowak"_s, u"1"_s});
    // Inside the bulk, one record is added and the first record of the view is deleted.
    // endBulk(false) undoes both, so only 00050 is left.
    table.beginBulk();
    addRecord(table, {u"00030"_s, u"Ewa"_s, u"Lis"_s, u"1"_s});
    table.first();
    table.deleteRecord();
    table.endBulk(false);
    EXPECT_EQ(column(table, int(Field::ID)), QStringList{u"00050"_s});
}

TEST_F(RegisterSharingTest, ReaderSeesRowsOfAWriterProcessAfterRefresh)
{
    // The parent reads after at least 5 posts, while the child is likely still writing its 40.
    constexpr int Count = 40;
    QProcess child;
    startWriter(child, Count);
    const int seenWhileRunning = waitForPosts(child, 5);
    ASSERT_GE(seenWhileRunning, 5);
    table.refresh();
    // Whatever had been committed at the refresh must be whole records, with no gaps.
    expectWholeRegister(table, seenWhileRunning);

    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    // The child's output is printed when its exit code is not 0.
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    table.refresh();
    EXPECT_EQ(table.recordCount(), Count);
    expectWholeRegister(table, Count);
}

TEST_F(RegisterSharingTest, WriterKilledMidwayLeavesASoundRegister)
{
    // The fixture's table is closed, so the parent holds no connection while the child is killed.
    table.close();
    QProcess child;
    // The child cannot reach this count, so it is still writing when it is killed.
    startWriter(child, 1000000);
    const int posted = waitForPosts(child, 30);
    ASSERT_GE(posted, 30);
    // kill ends the child without warning, possibly in the middle of a post.
    child.kill();
    ASSERT_TRUE(child.waitForFinished(30000));

    {
        RawDatabase raw(registerFile(dir));
        // A fresh connection must find the file sound after the kill.
        EXPECT_EQ(raw.query(u"PRAGMA integrity_check"_s), QList<QStringList>{{u"ok"_s}});
    }
    table.open(dir);
    // Every post that the child reported must be present, whole and in order.
    expectWholeRegister(table, posted);
    // The register takes new records after the crash.
    addRecord(table, {u"00001"_s, u"Jan"_s, u"Nowak"_s, u"1"_s});
    table.refresh();
    EXPECT_TRUE(table.locate(u"ID"_s, u"00001"_s));
}

} // namespace
