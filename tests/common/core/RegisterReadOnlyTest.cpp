/*
 * Checks RegisterTable against a register that it may not write. The fixture creates a register
 * with two records, closes the writer and keeps the SHA-256 digest of the register file. The
 * parameterised test then makes either the whole folder or only the file read-only and opens two
 * tables as an ordinary user. Both tables must browse, look up and locate records. Each write call
 * must throw a DatabaseError of kind ReadOnly, leave the table browsing and leave the file's bytes
 * as they were. Separate tests check that a writable register is not read-only, and that each
 * failure carries its kind and a Polish user text.
 */
#include "ReadOnlyFolder.h"
#include "RegisterTable.h"
#include "RegisterTestSupport.h"
#include "TestEnvironment.h"

#include <QCryptographicHash>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace wirs;
using namespace wirs::test;
using namespace Qt::StringLiterals;

namespace {

// Hashes the whole file with SHA-256. A file that cannot be opened yields an empty array, which
// never equals a real 32-byte digest.
QByteArray digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The kind of the DatabaseError that fn throws; Other with a note when it throws none.
std::optional<DatabaseError> errorOf(const std::function<void()> &fn)
{
    // Only DatabaseError is caught, and a copy of it is returned so its kind and texts can be
    // checked after the lambda is gone. Any other exception leaves this function, and gtest
    // reports it as a failure of the test.
    try {
        fn();
    } catch (const DatabaseError &e) {
        return e;
    }
    return std::nullopt;
}

class RegisterReadOnlyTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // The register is built and filled while its folder is still writable. The writer is
        // closed before the digest is taken, so the hash is of the file as the writer left it.
        dir = env.makeDir(u"zoza"_s);
        RegisterTable::create(dir);
        RegisterTable writer;
        writer.open(dir);
        addRecord(writer, {u"01111"_s, u"Adam"_s, u"Zając"_s, u"4"_s, u"WP"_s});
        addRecord(writer, {u"02222"_s, u"Ewa"_s, u"Lis"_s, u"1"_s, u"MA"_s});
        writer.close();
        digest = digestOf(registerFile(dir));
    }

    TestEnvironment env;
    QString dir;
    QByteArray digest;
};

// A folder that cannot be written (a CD, a shared folder), or only the register file: either
// way the register opens, is browsed and looked up in, and every write is refused before it
// touches anything.
TEST_P(RegisterReadOnlyTest, ARegisterThatCannotBeWrittenIsBrowsedAndRefusesEveryWrite)
{
    // With true the whole folder is made read-only, and with false only the register file; the
    // name generator of the instantiation below follows the same mapping.
    const bool wholeFolder = GetParam();
    // The restriction is set up before either table opens, so both tables meet it from their first
    // access.
    ReadOnlyFolder readOnly(env.path(), dir, wholeFolder);
    RegisterTable table, second;
    {
        // Both opens happen while OrdinaryUser is in force. The reads and writes below run after
        // this scope has ended, so what they find is what each table settled at open.
        OrdinaryUser user;
        table.open(dir);
        // A second program on the same register at the same time.
        second.open(dir);
    }
    // Each table must serve every kind of read: the count, an exact lookup by identifier, and a
    // partial, case-insensitive locate on the NA index, where "za" finds "Zając", whose identifier
    // is 01111.
    for (RegisterTable *t : {&table, &second}) {
        ASSERT_TRUE(t->isOpen());
        EXPECT_TRUE(t->isReadOnly());
        EXPECT_EQ(t->recordCount(), 2);
        ASSERT_TRUE(t->findById(u"02222"_s));
        EXPECT_EQ((*t->findById(u"02222"_s))[Field::NAZWISKO], u"Lis"_s);
        t->selectIndex(u"NA"_s);
        EXPECT_TRUE(
            t->locate(u"NAZWISKO"_s, u"za"_s, LocateOption::PartialKey | LocateOption::CaseInsensitive));
        EXPECT_EQ(t->fieldText(int(Field::ID)), u"01111"_s);
    }

    // These are the four ways into a change, tried in turn on the same table. Because each one
    // must be refused, the table is back in Browse before the next try.
    const std::function<void()> writes[] = {
        [&] { table.edit(); },
        [&] { table.append(); },
        [&] { table.deleteRecord(); },
        [&] { table.beginBulk(); },
    };
    for (const auto &write : writes) {
        const std::optional<DatabaseError> error = errorOf(write);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), DatabaseErrorKind::ReadOnly);
        EXPECT_TRUE(error->userText().startsWith(u"Baza zawodników jest tylko do odczytu"_s))
            << error->userText().toStdString();
        // A refused write must not leave the table stuck in Edit or Insert.
        EXPECT_EQ(table.state(), RegisterTable::State::Browse);
    }
    EXPECT_EQ(table.recordCount(), 2);
    // Reading the file again must find the same two records, which shows that nothing was written
    // behind the view.
    table.refresh();
    EXPECT_EQ(table.recordCount(), 2);
    table.close();
    second.close();
    // The unchanged digest shows that opening, reading and the refused writes left every byte of
    // the register file as it was.
    EXPECT_EQ(digestOf(registerFile(dir)), digest);
}

// ::testing::Bool() runs the suite twice, and the lambda names each instance after what was made
// read-only.
INSTANTIATE_TEST_SUITE_P(FolderOrFile, RegisterReadOnlyTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? "ReadOnlyFolder" : "ReadOnlyFile";
                         });

// A register that can be written still opens for writing, with the same rights.
TEST(RegisterWritableTest, AWritableRegisterIsNotReadOnly)
{
    TestEnvironment env;
    const QString dir = env.makeDir(u"lokalna"_s);
    RegisterTable::create(dir);
    RegisterTable table;
    table.open(dir);
    // A folder in the test environment is writable, so the table must open read-write, and the
    // append proves that a record really gets stored.
    EXPECT_FALSE(table.isReadOnly());
    addRecord(table, {u"90001"_s, u"Jan"_s, u"Nowak"_s, u"1"_s});
    EXPECT_EQ(table.recordCount(), 1);
}

// The kind is set where the failure arises, and a person reads Polish.
TEST(RegisterErrorKindTest, FailuresCarryTheirKindAndAPolishText)
{
    TestEnvironment env;
    const QString dir = env.makeDir(u"reg"_s);
    RegisterTable::create(dir);
    RegisterTable table;
    table.open(dir);
    addRecord(table, {u"00001"_s, u"Jan"_s, u"Nowak"_s, u"1"_s});

    // The cases run in order on one table, and each one first undoes what the previous case left
    // behind (a failed insert or an edit). Their order therefore matters.
    const struct {
        const char *what;
        std::function<void()> fn;
        DatabaseErrorKind kind;
        QString text;
    } cases[] = {
        {"duplicate identifier",
         [&] {
             // The identifier is the same as the record added above, so the post must fail as a
             // duplicate key.
             table.append();
             table.setFieldText(0, u"00001"_s);
             table.setFieldText(1, u"Ewa"_s);
             table.setFieldText(2, u"Lis"_s);
             table.setFieldText(3, u"1"_s);
             table.post();
         },
         DatabaseErrorKind::DuplicateKey, u"Taki identyfikator już jest w bazie (Key violation.)"_s},
        {"missing first name",
         [&] {
             // The failed duplicate is still in Insert, and cancel clears it. Field 1 (IMIE) is
             // then left empty, so the post fails on the first missing required field.
             table.cancel();
             table.append();
             table.setFieldText(0, u"00002"_s);
             table.setFieldText(2, u"Lis"_s);
             table.setFieldText(3, u"1"_s);
             table.post();
         },
         DatabaseErrorKind::MissingField, u"Brak wymaganego pola: IMIE"_s},
        {"coefficient not a number",
         [&] {
             table.cancel();
             // A coefficient (field 3) that is not a number is refused as it is set, before any
             // post.
             table.edit();
             table.setFieldText(3, u"x"_s);
         },
         DatabaseErrorKind::BadNumber,
         u"To nie jest poprawna liczba ('x' is not a valid floating point value)"_s},
        {"closed register",
         [&] {
             // After close, findById throws rather than report that the identifier is absent.
             table.cancel();
             table.close();
             (void)table.findById(u"00001"_s);
         },
         DatabaseErrorKind::Closed,
         u"Baza zawodników nie jest otwarta (Cannot perform this operation on a closed dataset)"_s},
    };
    for (const auto &c : cases) {
        // SCOPED_TRACE labels every failure with the case name. The user text is compared whole,
        // including the technical message in parentheses.
        SCOPED_TRACE(c.what);
        const std::optional<DatabaseError> error = errorOf(c.fn);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), c.kind);
        EXPECT_EQ(error->userText(), c.text);
    }
}

// A file that is no database is told apart from a folder without a register.
TEST(RegisterErrorKindTest, AFileThatIsNoRegisterSaysSo)
{
    TestEnvironment env;
    const QString dir = env.makeDir(u"reg"_s);
    // A file of 4096 'x' bytes at the register's path. A file does exist, but it is no database,
    // and that must be reported apart from a folder that has no register file.
    env.writeFile(registerFile(dir), QByteArray(4096, 'x'));
    RegisterTable table;
    const std::optional<DatabaseError> error = errorOf([&] { table.open(dir); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), DatabaseErrorKind::NotRegister);
    EXPECT_TRUE(error->userText().startsWith(u"Plik nie jest bazą zawodników"_s))
        << error->userText().toStdString();
    // The failed open leaves the table closed.
    EXPECT_FALSE(table.isOpen());
}

} // namespace
