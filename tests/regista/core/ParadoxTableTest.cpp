#include "ParadoxTable.h"
#include "Cp1250.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <gtest/gtest.h>
// pxlib is a C library whose header does not say so to C++.
extern "C" {
#include <paradox.h>
}

using namespace regista;
using namespace wirs;
using namespace wirs::test;
using namespace Qt::StringLiterals;

namespace {

// One field of every type the reader turns into text; the values are given as text too.
struct FieldDef {
    const char *name;
    char type;
    int width;
};
const FieldDef TypedFields[] = {
    {"ID", pxfAlpha, 5},    {"WK", pxfNumber, 8},       {"KWOTA", pxfCurrency, 8}, {"ROK", pxfShort, 2},
    {"PUNKTY", pxfLong, 4}, {"CZLONEK", pxfLogical, 1}, {"URODZONY", pxfDate, 4},
};
constexpr int TypedFieldCount = int(std::size(TypedFields));
// Offsets in the header pxlib writes (a Paradox 7 table, with a data header).
constexpr qsizetype FieldInfoAt = 0x78;

// The calendar of Paradox dates counts days from 1 January of year 1.
constexpr long SerialDayOfParadoxDayZero = 1721425;

void putValue(pxdoc_t *doc, const FieldDef &def, char *at, const QString &text)
{
    switch (def.type) {
    case pxfAlpha: {
        QByteArray bytes = cp1250::fromUnicode(text);
        PX_put_data_alpha(doc, at, def.width, bytes.data());
        break;
    }
    case pxfNumber:
    case pxfCurrency:
        PX_put_data_double(doc, at, def.width, text.toDouble());
        break;
    case pxfShort:
        PX_put_data_short(doc, at, def.width, short(text.toInt()));
        break;
    case pxfLong:
        PX_put_data_long(doc, at, def.width, text.toInt());
        break;
    case pxfLogical:
        PX_put_data_byte(doc, at, def.width, char(text == u"True"));
        break;
    case pxfDate: {
        const QDate date = QDate::fromString(text, u"yyyy-MM-dd"_s);
        PX_put_data_long(
            doc, at, def.width,
            int(PX_GregorianToSdn(date.year(), date.month(), date.day()) - SerialDayOfParadoxDayZero));
        break;
    }
    }
}

// Writes a table of the typed fields with pxlib's own writer.
void writeTypedTable(const QString &path, const QList<QStringList> &rows)
{
    pxdoc_t *doc = PX_new();
    // pxlib takes the field array over and frees it with its own allocator.
    auto *fields = static_cast<pxfield_t *>(doc->malloc(doc, TypedFieldCount * sizeof(pxfield_t), "fields"));
    int recordSize = 0;
    for (int i = 0; i < TypedFieldCount; ++i) {
        fields[i].px_fname = PX_strdup(doc, TypedFields[i].name);
        fields[i].px_ftype = TypedFields[i].type;
        fields[i].px_flen = TypedFields[i].width;
        fields[i].px_fdc = 0;
        recordSize += TypedFields[i].width;
    }
    ASSERT_EQ(PX_create_file(doc, fields, TypedFieldCount, QFile::encodeName(path).constData(),
                             pxfFileTypNonIndexDB),
              0);
    for (const QStringList &row : rows) {
        QByteArray data(recordSize, '\0');
        int offset = 0;
        for (int i = 0; i < TypedFieldCount; ++i) {
            if (!row[i].isEmpty())
                putValue(doc, TypedFields[i], data.data() + offset, row[i]);
            offset += TypedFields[i].width;
        }
        ASSERT_GE(PX_put_record(doc, data.data()), 0);
    }
    PX_close(doc);
    PX_delete(doc);
}

// Rows enough for several data blocks (pxlib puts 63 records of 32 bytes in a block of 2 KB).
QList<QStringList> manyRows()
{
    QList<QStringList> rows;
    for (int i = 0; i < 200; ++i) {
        rows << QStringList{QString::number(10000 + i),
                            QString::number(i % 13),
                            u"1.25"_s,
                            QString::number(1950 + i % 50),
                            QString::number(-i * 1000),
                            i % 2 ? u"True"_s : u"False"_s,
                            u"1980-01-01"_s};
    }
    return rows;
}

unsigned word(const QByteArray &bytes, qsizetype at)
{
    return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

void setWord(QByteArray &bytes, qsizetype at, unsigned value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

// Where data block `block` (counted from 1) starts.
qsizetype blockAt(const QByteArray &bytes, unsigned block)
{
    return qsizetype(word(bytes, 2)) + qsizetype(block - 1) * static_cast<unsigned char>(bytes[5]) * 1024;
}

// Gives field `field` (from 2) another width and takes the difference from the first field,
// a text, so that the record and its blocks keep their size and only the width is wrong.
void widen(QByteArray &bytes, int field, int width)
{
    const qsizetype at = FieldInfoAt + 2 * (field - 1) + 1;
    const qsizetype text = FieldInfoAt + 1;
    bytes[text] =
        char(static_cast<unsigned char>(bytes[text]) + static_cast<unsigned char>(bytes[at]) - width);
    bytes[at] = char(width);
}

class ParadoxTableTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return env.filePath(name); }
    TestEnvironment env;
};

// Every value type the reader knows, negative numbers among them (pxlib stores those with
// their bits turned over, which its getters undo in buffers of the type's own size).
TEST_F(ParadoxTableTest, EveryFieldTypeReadsBackAsText)
{
    const QList<QStringList> rows = {
        {u"00017"_s, u"1.5"_s, u"12.25"_s, u"1990"_s, u"-70000"_s, u"True"_s, u"1975-03-09"_s},
        {u"Łódź"_s, u"-2"_s, u"-0.5"_s, u"-3"_s, u"123456"_s, u"False"_s, u"2001-12-31"_s},
        {u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s},
    };
    const QString table = path(u"TYPY.DB"_s);
    writeTypedTable(table, rows);
    ASSERT_EQ(ParadoxTable::checkStructure(env.readFile(table)), QString());

    ParadoxTable reader;
    ASSERT_TRUE(reader.read(table)) << reader.errorString().toStdString();
    EXPECT_EQ(reader.fieldCount(), TypedFieldCount);
    EXPECT_EQ(reader.records(), rows);
}

TEST_F(ParadoxTableTest, TableOfManyBlocksReadsWhole)
{
    const QString table = path(u"DUZA.DB"_s);
    writeTypedTable(table, manyRows());
    const QByteArray bytes = env.readFile(table);
    ASSERT_GE(word(bytes, 0x0C), 3u) << "several data blocks";

    ParadoxTable reader;
    ASSERT_TRUE(reader.read(table)) << reader.errorString().toStdString();
    EXPECT_EQ(reader.records(), manyRows());
}

// Damage to a sound table of several blocks, each refused before pxlib sees the file, for the
// reason given. Left to pxlib, these loop, read garbage as records, or read or write past the
// buffers its getters use.
struct Damage {
    const char *name;
    void (*apply)(QByteArray &bytes);
    const char16_t *reason;
};

void PrintTo(const Damage &d, std::ostream *os)
{
    *os << d.name;
}

class DamagedTable : public ParadoxTableTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedTable, IsRefusedForItsFlaw)
{
    const QString table = path(u"BAZAI.DB"_s);
    writeTypedTable(table, manyRows());
    QByteArray bytes = env.readFile(table);
    ASSERT_EQ(ParadoxTable::checkStructure(bytes), QString());
    GetParam().apply(bytes);
    env.writeFile(table, bytes);

    ParadoxTable reader;
    EXPECT_FALSE(reader.read(table));
    const QString reason = QString::fromUtf16(GetParam().reason);
    EXPECT_EQ(reader.errorString(),
              u"Tabela %1 jest uszkodzona (%2)."_s.arg(QDir::toNativeSeparators(table), reason));
    EXPECT_TRUE(reader.records().isEmpty());
    EXPECT_EQ(reader.fieldCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, DamagedTable,
    ::testing::Values(
        // Versions past Paradox 7 have pxlib skip the data header and take its key from memory.
        Damage{"UnknownVersion", [](QByteArray &b) { b[0x39] = 13; }, u"nieznana wersja tabeli"},
        Damage{"OldVersionSentToAMissingDataHeader", [](QByteArray &b) { b[0x39] = 4; },
               u"nagłówek nie mówi, czy tabela jest zaszyfrowana"},
        Damage{"KeyInTheDataHeader", [](QByteArray &b) { b[0x5C] = char(0x5A); },
               u"tabela jest zaszyfrowana"},
        Damage{"TableNameWithoutEnd",
               [](QByteArray &b) {
                   const qsizetype name = FieldInfoAt + TypedFieldCount * (2 + 4) + 4;
                   b.replace(name, 261, QByteArray(261, 'A'));
               },
               u"nazwa tabeli w nagłówku nie ma końca"},
        Damage{"NumberOfNineBytes", [](QByteArray &b) { widen(b, 2, 9); },
               u"błędny opis pola 2 (typ 6, długość 9)"},
        Damage{"CurrencyOfFourBytes", [](QByteArray &b) { widen(b, 3, 4); },
               u"błędny opis pola 3 (typ 5, długość 4)"},
        Damage{"ShortOfFourBytes", [](QByteArray &b) { widen(b, 4, 4); },
               u"błędny opis pola 4 (typ 3, długość 4)"},
        Damage{"LongOfTwoBytes", [](QByteArray &b) { widen(b, 5, 2); },
               u"błędny opis pola 5 (typ 4, długość 2)"},
        Damage{"LogicalOfTwoBytes", [](QByteArray &b) { widen(b, 6, 2); },
               u"błędny opis pola 6 (typ 9, długość 2)"},
        Damage{"DateOfEightBytes", [](QByteArray &b) { widen(b, 7, 8); },
               u"błędny opis pola 7 (typ 2, długość 8)"},
        // pxlib lays a BCD field out over 17 bytes whatever the description's byte says.
        Damage{"BcdDescribedAsFiveBytes", [](QByteArray &b) { b[FieldInfoAt] = char(pxfBCD); },
               u"pola nie składają się na rekord"},
        Damage{"BlocksInALoop", [](QByteArray &b) { setWord(b, blockAt(b, 3), 1); },
               u"blok 1 powtarza się w łańcuchu bloków"},
        Damage{"ChainLeavingTheFile", [](QByteArray &b) { setWord(b, blockAt(b, 1), 0x7FFF); },
               u"łańcuch bloków wychodzi poza plik (blok 32767)"},
        // An empty block's size is -1 record to Paradox, but pxlib reads it unsigned.
        Damage{"EmptyBlockInTheChain",
               [](QByteArray &b) {
                   const qsizetype size = blockAt(b, 2) + 4;
                   setWord(b, 0x06, word(b, 0x06) - (word(b, size) / word(b, 0) + 1));
                   setWord(b, size, 0x10000 - word(b, 0));
               },
               u"błędny blok 2"},
        Damage{"RecordCountOffTheBlocks", [](QByteArray &b) { setWord(b, 0x06, word(b, 0x06) - 1); },
               u"liczba rekordów nie zgadza się z blokami"}),
    [](const ::testing::TestParamInfo<Damage> &info) { return std::string(info.param.name); });

} // namespace
