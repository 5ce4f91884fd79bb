#include "RegisterPreparation.h"
#include "Cp1250.h"
#include "RegisterTable.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <gtest/gtest.h>
// pxlib is a C library whose header does not say so to C++.
extern "C" {
#include <paradox.h>
}
#include <sqlite3.h>
#include <utility>

using namespace regista;
using namespace wirs;
using namespace wirs::test;
using namespace Qt::StringLiterals;

namespace {

// The seven fields registers of the older suite had, ID to KLUB.
const QStringList SevenFieldRows[] = {
    {u"00017"_s, u"Jan"_s, u"Kowalski"_s, u"1.5"_s, u"DS"_s, u"K"_s, u"AZS"_s},
    {u"00003"_s, u"Łucja"_s, u"Żółtowska"_s, u"0"_s, u"MA"_s, u""_s, u""_s},
    {u"90001"_s, u"Ewa"_s, u"Nowak"_s, u"12"_s, u""_s, u"M"_s, u"Klub Brydżowy Ślęża"_s},
};

// Writes a Paradox table as the older suite's engine left it, with pxlib's writer.
void writeParadoxTable(const QString &path, const QList<QStringList> &rows)
{
    struct Def {
        const char *name;
        char type;
        int length;
    };
    const Def defs[] = {{"ID", pxfAlpha, 5},   {"IMIE", pxfAlpha, 20}, {"NAZWISKO", pxfAlpha, 30},
                        {"WK", pxfNumber, 8},  {"OKREG", pxfAlpha, 3}, {"INFO", pxfAlpha, 2},
                        {"KLUB", pxfAlpha, 40}};
    constexpr int count = int(std::size(defs));
    pxdoc_t *doc = PX_new();
    // pxlib takes the field array over and frees it with its own allocator.
    auto *fields = static_cast<pxfield_t *>(doc->malloc(doc, count * sizeof(pxfield_t), "fields"));
    int recordSize = 0;
    for (int i = 0; i < count; ++i) {
        fields[i].px_fname = PX_strdup(doc, defs[i].name);
        fields[i].px_ftype = defs[i].type;
        fields[i].px_flen = defs[i].length;
        fields[i].px_fdc = 0;
        recordSize += defs[i].length;
    }
    ASSERT_EQ(PX_create_file(doc, fields, count, QFile::encodeName(path).constData(), pxfFileTypNonIndexDB),
              0);
    for (const QStringList &row : rows) {
        QByteArray data(recordSize, '\0');
        int offset = 0;
        for (int i = 0; i < count; ++i) {
            if (defs[i].type == pxfNumber) {
                if (!row[i].isEmpty())
                    PX_put_data_double(doc, data.data() + offset, 8, row[i].toDouble());
            } else {
                QByteArray text = cp1250::fromUnicode(row[i]);
                PX_put_data_alpha(doc, data.data() + offset, defs[i].length, text.data());
            }
            offset += defs[i].length;
        }
        ASSERT_GE(PX_put_record(doc, data.data()), 0);
    }
    PX_close(doc);
    PX_delete(doc);
}

// An SQLite register of an older layout: only the first seven fields.
void writeSevenFieldTable(const QString &path, const QList<QStringList> &rows)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE BAZAI(ID TEXT NOT NULL PRIMARY KEY, IMIE TEXT NOT NULL,"
                           " NAZWISKO TEXT NOT NULL, WK REAL NOT NULL, OKREG TEXT, INFO TEXT, KLUB TEXT)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    for (const QStringList &row : rows) {
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO BAZAI VALUES(?,?,?,?,?,?,?)", -1, &insert, nullptr);
        for (int i = 0; i < 7; ++i) {
            if (i == 3)
                sqlite3_bind_double(insert, i + 1, row[i].toDouble());
            else
                sqlite3_bind_text(insert, i + 1, row[i].toUtf8().constData(), -1, SQLITE_TRANSIENT);
        }
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_finalize(insert);
    }
    sqlite3_close(db);
}

// A register of the current layout holding the rows, at `path`: what a conversion leaves as
// "CHWILOWA.DB" once it has copied every record.
void writeCurrentRegister(const QString &scratch, const QString &path, const QList<QStringList> &rows)
{
    RegisterTable::create(scratch);
    {
        RegisterTable table;
        table.open(scratch);
        for (const QStringList &row : rows) {
            table.append();
            for (int f = 0; f < row.size(); ++f)
                table.setFieldText(f, row[f]);
            ASSERT_TRUE(table.post());
        }
    }
    ASSERT_TRUE(QFile::rename(RegisterTable::databaseFile(scratch), path));
}

class RegisterPreparationTest : public ::testing::Test {
protected:
    void SetUp() override { dir = env.makeDir(u"reg"_s); }

    QString path(const QString &name) const { return QDir(dir).filePath(name); }
    QStringList entries(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                      QDir::Name);
    }

    PreparedRegister prepare()
    {
        return prepareRegister(dir, [this](int done, int total) { progress << std::pair{done, total}; });
    }

    // The stored records, ID to SKLADKA, in identifier order.
    QList<QStringList> storedRows() const
    {
        RegisterTable table;
        table.open(dir);
        EXPECT_EQ(table.storedFieldCount(), FieldCount);
        QList<QStringList> rows;
        for (int p = 0; p < table.recordCount(); ++p) {
            QStringList row;
            for (int f = 0; f < FieldCount; ++f)
                row << table.textAt(p, f);
            rows << row;
        }
        return rows;
    }

    // The records of a seven-field table in a folder, as the engine reads them (opening an
    // SQLite file may change its header bytes, so files are compared by content).
    static QList<QStringList> sevenFieldRows(const QString &folder)
    {
        RegisterTable table;
        table.open(folder);
        EXPECT_EQ(table.storedFieldCount(), 7);
        QList<QStringList> rows;
        for (int p = 0; p < table.recordCount(); ++p) {
            QStringList row;
            for (int f = 0; f < 7; ++f)
                row << table.textAt(p, f);
            rows << row;
        }
        return rows;
    }

    // The seven-field rows in identifier order as the new table holds them.
    static QList<QStringList> convertedRows()
    {
        QList<QStringList> rows;
        for (const QStringList &row : SevenFieldRows)
            rows << (QStringList(row) << QString() << QString());
        std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a[0] < b[0]; });
        return rows;
    }

    TestEnvironment env;
    QString dir;
    QList<std::pair<int, int>> progress;
};

TEST_F(RegisterPreparationTest, EmptyDirectoryGetsANewRegisterAndMarker)
{
    EXPECT_FALSE(needsConversion(dir));
    const PreparedRegister result = prepare();
    EXPECT_EQ(result.outcome, PreparedRegister::Outcome::Ready) << result.error.toStdString();
    EXPECT_EQ(entries(dir), (QStringList{u"BAZAI.DB"_s, u"WERSJA.TXT"_s}));
    EXPECT_TRUE(storedRows().isEmpty());
    EXPECT_TRUE(progress.isEmpty());
}

TEST_F(RegisterPreparationTest, CurrentRegisterIsLeftAsItIs)
{
    RegisterTable::create(dir);
    {
        RegisterTable table;
        table.open(dir);
        table.append();
        for (int f = 0; f < 4; ++f)
            table.setFieldText(f, SevenFieldRows[0][f]);
        ASSERT_TRUE(table.post());
    }
    EXPECT_FALSE(needsConversion(dir));
    EXPECT_EQ(prepare().outcome, PreparedRegister::Outcome::Ready);
    EXPECT_EQ(storedRows().size(), 1);
    EXPECT_FALSE(QDir(path(u"BACKUP"_s)).exists());
    EXPECT_TRUE(progress.isEmpty());
}

TEST_F(RegisterPreparationTest, SevenFieldSqliteTableIsConverted)
{
    writeSevenFieldTable(path(u"BAZAI.DB"_s), {std::begin(SevenFieldRows), std::end(SevenFieldRows)});
    ASSERT_TRUE(needsConversion(dir));

    const PreparedRegister result = prepare();
    ASSERT_EQ(result.outcome, PreparedRegister::Outcome::Ready) << result.error.toStdString();
    EXPECT_EQ(storedRows(), convertedRows());
    EXPECT_EQ(entries(dir), (QStringList{u"BACKUP"_s, u"BAZAI.DB"_s, u"WERSJA.TXT"_s}));
    EXPECT_EQ(entries(path(u"BACKUP"_s)), QStringList{u"BAZAI.DB"_s});
    QList<QStringList> sorted(std::begin(SevenFieldRows), std::end(SevenFieldRows));
    std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a[0] < b[0]; });
    EXPECT_EQ(sevenFieldRows(path(u"BACKUP"_s)), sorted);
    EXPECT_EQ(env.readFile(path(u"WERSJA.TXT"_s)), QByteArray("1.1\r\n"));
    EXPECT_EQ(progress, (QList<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
    EXPECT_FALSE(needsConversion(dir));
}

TEST_F(RegisterPreparationTest, ParadoxTableIsConvertedWithItsCompanionFiles)
{
    writeParadoxTable(path(u"Bazai.db"_s), {std::begin(SevenFieldRows), std::end(SevenFieldRows)});
    env.writeFile(path(u"BAZAI.PX"_s), "primary index");
    env.writeFile(path(u"bazai.X02"_s), "secondary index");
    env.writeFile(path(u"INNE.TXT"_s), "not the table's");
    const QString backup = env.makeDir(u"reg/BACKUP"_s);
    env.writeFile(QDir(backup).filePath(u"STARY.DB"_s), "an older copy");

    const PreparedRegister result = prepare();
    ASSERT_EQ(result.outcome, PreparedRegister::Outcome::Ready) << result.error.toStdString();
    EXPECT_EQ(storedRows(), convertedRows());
    EXPECT_EQ(entries(dir), (QStringList{u"BACKUP"_s, u"BAZAI.DB"_s, u"INNE.TXT"_s, u"WERSJA.TXT"_s}));
    EXPECT_EQ(entries(backup), (QStringList{u"BAZAI.PX"_s, u"Bazai.db"_s, u"bazai.X02"_s}));
    EXPECT_EQ(progress.size(), 4);
}

TEST_F(RegisterPreparationTest, LeftoverTemporaryTableIsRemovedFirst)
{
    writeSevenFieldTable(path(u"BAZAI.DB"_s), {SevenFieldRows[0]});
    // An interrupted conversion left its table, holding a record of its own.
    writeSevenFieldTable(path(u"CHWILOWA.DB"_s), {SevenFieldRows[1]});
    env.writeFile(path(u"chwilowa.DB-journal"_s), "stale");

    const PreparedRegister result = prepare();
    ASSERT_EQ(result.outcome, PreparedRegister::Outcome::Ready) << result.error.toStdString();
    const QList<QStringList> rows = storedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0], u"00017"_s);
    EXPECT_EQ(entries(dir), (QStringList{u"BACKUP"_s, u"BAZAI.DB"_s, u"WERSJA.TXT"_s}));
}

TEST_F(RegisterPreparationTest, UnusableBackupFolderEndsTheProgramAndKeepsTheOldTable)
{
    writeSevenFieldTable(path(u"BAZAI.DB"_s), {SevenFieldRows[0]});
    env.writeFile(path(u"BACKUP"_s), "a file where the folder should be");

    const PreparedRegister result = prepare();
    EXPECT_EQ(result.outcome, PreparedRegister::Outcome::Exit);
    EXPECT_EQ(result.exitCode, 255);
    EXPECT_TRUE(result.error.contains(QDir::toNativeSeparators(path(u"BACKUP"_s))))
        << result.error.toStdString();
    EXPECT_EQ(entries(dir), (QStringList{u"BACKUP"_s, u"BAZAI.DB"_s}));
    EXPECT_EQ(sevenFieldRows(dir), QList<QStringList>{SevenFieldRows[0]});
}

TEST_F(RegisterPreparationTest, RecordThatCannotBeStoredLeavesTheOldTable)
{
    writeSevenFieldTable(
        path(u"BAZAI.DB"_s),
        {SevenFieldRows[0], {u"00020"_s, u""_s, u"Bez Imienia"_s, u"0"_s, u""_s, u""_s, u""_s}});

    const PreparedRegister result = prepare();
    EXPECT_EQ(result.outcome, PreparedRegister::Outcome::Failed);
    EXPECT_TRUE(result.error.contains(u"IMIE"_s)) << result.error.toStdString();
    EXPECT_TRUE(result.error.contains(u"00020"_s)) << result.error.toStdString();
    EXPECT_EQ(entries(dir), QStringList{u"BAZAI.DB"_s});
    EXPECT_EQ(sevenFieldRows(dir).size(), 2);
}

// A damaged table on which pxlib, left to itself, never returned from opening.
TEST_F(RegisterPreparationTest, ParadoxTableThatHungTheLibraryIsReportedAndLeftInPlace)
{
    const QString table = path(u"BAZAI.DB"_s);
    const QByteArray bytes =
        env.readFile(QStringLiteral(WIRS_TEST_FIXTURES) + u"/regista/paradox-block-chain-hang.DB"_s);
    ASSERT_EQ(bytes.size(), 4096);
    env.writeFile(table, bytes);

    const PreparedRegister result = prepare();
    EXPECT_EQ(result.outcome, PreparedRegister::Outcome::Failed);
    EXPECT_TRUE(result.error.contains(u"Tabela %1 jest uszkodzona"_s.arg(QDir::toNativeSeparators(table))))
        << result.error.toStdString();
    EXPECT_EQ(entries(dir), QStringList{u"BAZAI.DB"_s});
    EXPECT_EQ(env.readFile(table), bytes);
    EXPECT_TRUE(progress.isEmpty());
}

// A conversion stopped after the old table went to BACKUP and before CHWILOWA.DB was renamed:
// the players are in CHWILOWA.DB, which is whole, so the next start makes the second move.
TEST_F(RegisterPreparationTest, ConversionStoppedBetweenItsMovesIsFinished)
{
    const QString backup = env.makeDir(u"reg/BACKUP"_s);
    writeSevenFieldTable(QDir(backup).filePath(u"BAZAI.DB"_s),
                         {std::begin(SevenFieldRows), std::end(SevenFieldRows)});
    env.writeFile(QDir(backup).filePath(u"bazai.X02"_s), "secondary index");
    // The move had not yet reached the primary index.
    env.writeFile(path(u"BAZAI.PX"_s), "primary index");
    writeCurrentRegister(env.makeDir(u"scratch"_s), path(u"CHWILOWA.DB"_s), convertedRows());
    ASSERT_TRUE(needsConversion(dir));

    const PreparedRegister result = prepare();
    ASSERT_EQ(result.outcome, PreparedRegister::Outcome::Ready) << result.error.toStdString();
    EXPECT_TRUE(result.notice.contains(QDir::toNativeSeparators(dir))) << result.notice.toStdString();
    EXPECT_TRUE(result.notice.contains(u"przerwana"_s)) << result.notice.toStdString();
    EXPECT_TRUE(result.notice.contains(u"Dokończono"_s)) << result.notice.toStdString();
    EXPECT_EQ(storedRows(), convertedRows());
    EXPECT_EQ(entries(dir), (QStringList{u"BACKUP"_s, u"BAZAI.DB"_s, u"WERSJA.TXT"_s}));
    EXPECT_EQ(entries(backup), (QStringList{u"BAZAI.DB"_s, u"BAZAI.PX"_s, u"bazai.X02"_s}));
    EXPECT_EQ(sevenFieldRows(backup).size(), 3);
    EXPECT_EQ(env.readFile(path(u"WERSJA.TXT"_s)), QByteArray("1.1\r\n"));
    EXPECT_EQ(progress, (QList<std::pair<int, int>>{{3, 3}}));
    EXPECT_FALSE(needsConversion(dir));
}

// The same stop, but CHWILOWA.DB is not a register that can be used: the old table comes back
// from BACKUP and is converted again.
TEST_F(RegisterPreparationTest, UnusableTemporaryTableBringsTheOldTableBackAndConvertsItAgain)
{
    struct Case {
        const char *name;
        void (*writeTemporary)(const QString &path);
        bool staleMarker;
    };
    const Case cases[] = {
        {"NotADatabase",
         [](const QString &file) {
             // A database's first bytes, and nothing after them.
             const char cut[] = "SQLite format 3\0\x10\0\x01\x01";
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_EQ(f.write(cut, sizeof cut - 1), qint64(sizeof cut - 1));
         },
         false},
        {"EmptyFile",
         [](const QString &file) {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         true},
        {"OlderLayout", [](const QString &file) { writeSevenFieldTable(file, {SevenFieldRows[0]}); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = env.makeDir(u"cases/"_s + QString::fromLatin1(c.name));
        const QString backup = env.makeDir(u"cases/"_s + QString::fromLatin1(c.name) + u"/BACKUP"_s);
        writeSevenFieldTable(QDir(backup).filePath(u"BAZAI.DB"_s),
                             {std::begin(SevenFieldRows), std::end(SevenFieldRows)});
        const QString temporary = QDir(folder).filePath(u"CHWILOWA.DB"_s);
        c.writeTemporary(temporary);
        // A marker beside the restored table would pass it for a converted one.
        if (c.staleMarker)
            env.writeFile(QDir(folder).filePath(u"WERSJA.TXT"_s), "1.1\r\n");
        ASSERT_TRUE(needsConversion(folder));

        QList<std::pair<int, int>> steps;
        const PreparedRegister result = prepareRegister(folder, [&steps](int done, int total) {
            steps << std::pair{done, total};
        });
        ASSERT_EQ(result.outcome, PreparedRegister::Outcome::Ready) << result.error.toStdString();
        EXPECT_TRUE(result.notice.contains(QDir::toNativeSeparators(temporary)))
            << result.notice.toStdString();
        EXPECT_TRUE(result.notice.contains(QDir::toNativeSeparators(backup))) << result.notice.toStdString();
        EXPECT_EQ(entries(folder), (QStringList{u"BACKUP"_s, u"BAZAI.DB"_s, u"WERSJA.TXT"_s}));
        EXPECT_EQ(entries(backup), QStringList{u"BAZAI.DB"_s});
        EXPECT_EQ(sevenFieldRows(backup).size(), 3);
        EXPECT_EQ(steps, (QList<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
        RegisterTable table;
        table.open(folder);
        EXPECT_EQ(table.storedFieldCount(), FieldCount);
        EXPECT_EQ(table.recordCount(), 3);
        EXPECT_FALSE(needsConversion(folder));
    }
}

// With nothing to finish and nothing to restore, the start neither guesses nor starts afresh:
// an empty register would hide that the players are missing.
TEST_F(RegisterPreparationTest, UnusableTemporaryTableWithoutBackupIsLeftAsItIs)
{
    const QByteArray garbage("not a database at all");
    env.writeFile(path(u"chwilowa.db"_s), garbage);

    const PreparedRegister result = prepare();
    EXPECT_EQ(result.outcome, PreparedRegister::Outcome::Failed);
    EXPECT_TRUE(result.error.contains(QDir::toNativeSeparators(path(u"chwilowa.db"_s))))
        << result.error.toStdString();
    EXPECT_TRUE(result.error.contains(QDir::toNativeSeparators(path(u"BACKUP"_s))))
        << result.error.toStdString();
    EXPECT_EQ(entries(dir), QStringList{u"chwilowa.db"_s});
    EXPECT_EQ(env.readFile(path(u"chwilowa.db"_s)), garbage);
    EXPECT_TRUE(progress.isEmpty());
}

// Damage done to a sound Paradox table: each must be refused before pxlib reads a record,
// with a message naming the table, and leave the directory as it was.
struct Damage {
    const char *name;
    void (*apply)(QByteArray &bytes);
};

void PrintTo(const Damage &d, std::ostream *os)
{
    *os << d.name;
}

class DamagedParadoxTable : public RegisterPreparationTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedParadoxTable, IsReportedAndLeftInPlace)
{
    const QString table = path(u"BAZAI.DB"_s);
    writeParadoxTable(table, {std::begin(SevenFieldRows), std::end(SevenFieldRows)});
    QByteArray bytes = env.readFile(table);
    GetParam().apply(bytes);
    env.writeFile(table, bytes);

    const PreparedRegister result = prepare();
    EXPECT_EQ(result.outcome, PreparedRegister::Outcome::Failed);
    EXPECT_TRUE(result.error.contains(QDir::toNativeSeparators(table))) << result.error.toStdString();
    EXPECT_TRUE(result.error.contains(u"uszkodzona"_s)) << result.error.toStdString();
    EXPECT_EQ(entries(dir), QStringList{u"BAZAI.DB"_s});
    EXPECT_EQ(env.readFile(table), bytes);
}

void setWord(QByteArray &bytes, qsizetype at, unsigned value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, DamagedParadoxTable,
    ::testing::Values(Damage{"CutInsideTheHeader", [](QByteArray &b) { b.truncate(0x40); }},
                      Damage{"CutInsideTheData", [](QByteArray &b) { b.chop(100); }},
                      Damage{"RecordSizeOffTheFields", [](QByteArray &b) { setWord(b, 0x00, 999); }},
                      Damage{"HeaderLongerThanTheFile", [](QByteArray &b) { setWord(b, 0x02, 0xFFFF); }},
                      Damage{"NoFields", [](QByteArray &b) { setWord(b, 0x21, 0); }},
                      Damage{"Encrypted", [](QByteArray &b) { b[0x5C] = char(0x5A); }},
                      Damage{"UnknownFieldType", [](QByteArray &b) { b[0x78] = char(0x42); }},
                      Damage{"MoreRecordsThanBlocksHold", [](QByteArray &b) { setWord(b, 0x06, 0xFFFF); }},
                      Damage{"BlockPointingAtItself",
                             [](QByteArray &b) {
                                 const unsigned header = static_cast<unsigned char>(b[2]) |
                                                         (static_cast<unsigned char>(b[3]) << 8);
                                 setWord(b, header, 1);
                             }}),
    [](const ::testing::TestParamInfo<Damage> &info) { return std::string(info.param.name); });

} // namespace
