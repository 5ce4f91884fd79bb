#include "ParadoxTable.h"
#include "PolishTexts.h"

#include "Cp1250.h"
#include "RegisterStore.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <algorithm>
// pxlib is a C library whose header does not say so to C++.
extern "C" {
#include <paradox.h>
}

using namespace Qt::StringLiterals;

namespace regista {

namespace {

// Layout of a Paradox data file's header and blocks, as far as the checks below need it.
constexpr qsizetype MinimumHeader = 0x58;
constexpr qsizetype RecordSizeAt = 0x00;
constexpr qsizetype HeaderSizeAt = 0x02;
constexpr qsizetype FileTypeAt = 0x04;
constexpr qsizetype BlockKilobytesAt = 0x05;
constexpr qsizetype RecordCountAt = 0x06;
constexpr qsizetype FileBlocksAt = 0x0C;
constexpr qsizetype FirstBlockAt = 0x0E;
constexpr qsizetype LastBlockAt = 0x10;
constexpr qsizetype FieldCountAt = 0x21;
constexpr qsizetype EncryptionAt = 0x25;
constexpr qsizetype VersionAt = 0x39;
constexpr qsizetype DataHeaderEncryptionAt = 0x5C;
constexpr qsizetype OldFieldInfoAt = 0x58;
constexpr qsizetype FieldInfoAt = 0x78;
// This value of the header's encryption word sends the reader to the data header's one.
constexpr quint32 EncryptionInDataHeader = 0xFF00FF00;
// Version codes 3 (Paradox 3.0) to 12 (Paradox 7); from 5 on a data table has a data header.
constexpr unsigned FirstVersion = 3;
constexpr unsigned FirstDataHeaderVersion = 5;
constexpr unsigned LongTableNameVersion = 12;
constexpr unsigned LastVersion = 12;
constexpr qsizetype TableNameLength = 79;
constexpr qsizetype LongTableNameLength = 261;
constexpr qsizetype PointerSize = 4;
constexpr qsizetype BlockHeaderSize = 6;
constexpr unsigned MaximumBlockKilobytes = 32;
constexpr unsigned IndexedTable = 0;
constexpr unsigned PlainTable = 2;
constexpr unsigned MaximumFields = 255;
constexpr int MaximumWidth = 255;
// pxlib keeps a BCD field as 17 bytes, whatever its description says (there, its decimals).
constexpr int BcdWidth = 17;
// The calendar of Paradox dates counts days from 1 January of year 1; pxlib's conversion
// counts serial day numbers from 4714 BC.
constexpr long SerialDayOfParadoxDayZero = 1721425;

unsigned byteAt(const QByteArray &bytes, qsizetype at)
{
    return static_cast<unsigned char>(bytes[at]);
}

unsigned word(const QByteArray &bytes, qsizetype at)
{
    return byteAt(bytes, at) | (byteAt(bytes, at + 1) << 8);
}

quint32 doubleWord(const QByteArray &bytes, qsizetype at)
{
    return word(bytes, at) | (quint32(word(bytes, at + 2)) << 16);
}

// A field as pxlib lays it out in a record: its type and its width in bytes.
struct FieldShape {
    unsigned type = 0;
    int width = 0;
};

bool knownFieldType(unsigned type)
{
    switch (type) {
    case pxfAlpha:
    case pxfDate:
    case pxfShort:
    case pxfLong:
    case pxfCurrency:
    case pxfNumber:
    case pxfLogical:
    case pxfMemoBLOb:
    case pxfBLOb:
    case pxfFmtMemoBLOb:
    case pxfOLE:
    case pxfGraphic:
    case pxfTime:
    case pxfTimestamp:
    case pxfAutoInc:
    case pxfBCD:
    case pxfBytes:
        return true;
    default:
        return false;
    }
}

// How many bytes pxlib's getter for the type reads, whatever width the field claims: the
// getters of numbers copy a fixed count into buffers of that size, so a field of any other
// width makes them read past the field or write past their buffer. 0 for the types whose
// width is free (text) or whose values are never read.
int fixedReadWidth(unsigned type)
{
    switch (type) {
    case pxfNumber:
    case pxfCurrency:
        return 8;
    case pxfLong:
    case pxfAutoInc:
    case pxfDate:
        return 4;
    case pxfShort:
        return 2;
    case pxfLogical:
        return 1;
    default:
        return 0;
    }
}

// Whether every field is one the reader may hand to pxlib's getters and the fields fill the
// record exactly. Empty when sound, else why not.
QString layoutFlaw(const QList<FieldShape> &fields, int recordSize)
{
    qint64 total = 0;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const FieldShape &field = fields[i];
        const int fixed = fixedReadWidth(field.type);
        const bool sound = knownFieldType(field.type) && field.width >= 1 && field.width <= MaximumWidth &&
                           (fixed == 0 || field.width == fixed);
        if (!sound)
            return u"błędny opis pola %1 (typ %2, długość %3)"_s.arg(i + 1).arg(field.type).arg(field.width);
        total += field.width;
    }
    if (total != recordSize)
        return u"pola nie składają się na rekord"_s;
    return {};
}

// The header as pxlib reads it: where its parts are depends on the version and on whether a
// data header follows the common one.
struct Header {
    unsigned recordSize = 0;
    unsigned headerSize = 0;
    unsigned fileType = 0;
    unsigned blockKilobytes = 0;
    qsizetype blockSize = 0;
    quint32 recordCount = 0;
    unsigned fileBlocks = 0;
    unsigned firstBlock = 0;
    unsigned lastBlock = 0;
    unsigned fieldCount = 0;
    unsigned version = 0;
    bool dataHeader = false;
    qsizetype fieldInfo = 0;
};

Header readHeader(const QByteArray &bytes)
{
    Header header;
    header.recordSize = word(bytes, RecordSizeAt);
    header.headerSize = word(bytes, HeaderSizeAt);
    header.fileType = byteAt(bytes, FileTypeAt);
    header.blockKilobytes = byteAt(bytes, BlockKilobytesAt);
    header.blockSize = qsizetype(header.blockKilobytes) * 1024;
    header.recordCount = doubleWord(bytes, RecordCountAt);
    header.fileBlocks = word(bytes, FileBlocksAt);
    header.firstBlock = word(bytes, FirstBlockAt);
    header.lastBlock = word(bytes, LastBlockAt);
    header.fieldCount = word(bytes, FieldCountAt);
    header.version = byteAt(bytes, VersionAt);
    header.dataHeader = header.version >= FirstDataHeaderVersion;
    header.fieldInfo = header.dataHeader ? FieldInfoAt : OldFieldInfoAt;
    return header;
}

QString headerFlaw(const QByteArray &bytes, const Header &header)
{
    if (header.fileType != IndexedTable && header.fileType != PlainTable)
        return u"nieznany rodzaj pliku"_s;
    if (header.version < FirstVersion || header.version > LastVersion)
        return u"nieznana wersja tabeli"_s;
    if (header.headerSize < MinimumHeader || header.headerSize > bytes.size())
        return u"błędny rozmiar nagłówka"_s;
    if (header.blockKilobytes < 1 || header.blockKilobytes > MaximumBlockKilobytes)
        return u"błędny rozmiar bloku"_s;
    if (header.recordSize < 1 || header.recordSize > header.blockSize - BlockHeaderSize)
        return u"błędny rozmiar rekordu"_s;
    if (header.fieldCount < 1 || header.fieldCount > MaximumFields)
        return u"błędna liczba pól"_s;
    // pxlib deciphers every block with the key it finds; a table without a data header that
    // sends it there has it take whatever its memory holds, and a wrong key turns the chain
    // of blocks into noise it can follow for ever. Registers were never password-protected.
    quint32 encryption = doubleWord(bytes, EncryptionAt);
    if (encryption == EncryptionInDataHeader) {
        if (!header.dataHeader)
            return u"nagłówek nie mówi, czy tabela jest zaszyfrowana"_s;
        encryption = doubleWord(bytes, DataHeaderEncryptionAt);
    }
    if (encryption != 0)
        return u"tabela jest zaszyfrowana"_s;
    // Field descriptions, the pointers to the names, then the table's name, which pxlib copies
    // as a C string from a buffer of its own.
    const qsizetype names = header.fieldInfo + 2 * qsizetype(header.fieldCount);
    const qsizetype tableName = names + PointerSize * (1 + qsizetype(header.fieldCount));
    const qsizetype nameLength =
        header.version >= LongTableNameVersion ? LongTableNameLength : TableNameLength;
    if (tableName + nameLength > header.headerSize)
        return u"opisy pól nie mieszczą się w nagłówku"_s;
    if (!bytes.sliced(tableName, nameLength).contains('\0'))
        return u"nazwa tabeli w nagłówku nie ma końca"_s;
    return {};
}

QList<FieldShape> describedFields(const QByteArray &bytes, const Header &header)
{
    QList<FieldShape> fields;
    for (unsigned i = 0; i < header.fieldCount; ++i) {
        const unsigned type = byteAt(bytes, header.fieldInfo + 2 * i);
        const int size = int(byteAt(bytes, header.fieldInfo + 2 * i + 1));
        fields.append({type, type == pxfBCD ? BcdWidth : size});
    }
    return fields;
}

// Walks the chain of data blocks as pxlib does when it opens the table: from the first block
// along each block's "next" until a zero, however many blocks the header promises, and with
// the size of a block's records read as an unsigned word. So the walk here refuses what would
// send pxlib round a loop, outside the file, or to records a block does not hold.
QString blockChainFlaw(const QByteArray &bytes, const Header &header)
{
    const qsizetype recordSize = header.recordSize;
    if (qsizetype(header.headerSize) + qsizetype(header.fileBlocks) * header.blockSize > bytes.size())
        return u"plik jest krótszy niż jego bloki"_s;
    if (header.firstBlock > header.fileBlocks || header.lastBlock > header.fileBlocks)
        return u"błędny numer bloku"_s;
    const qsizetype perBlock = (header.blockSize - BlockHeaderSize) / recordSize;
    if (qint64(header.recordCount) > qint64(header.fileBlocks) * perBlock)
        return u"więcej rekordów niż mieszczą bloki"_s;

    QList<bool> visited(qsizetype(header.fileBlocks) + 1, false);
    qint64 counted = 0;
    for (unsigned block = header.firstBlock; block != 0;) {
        if (block > header.fileBlocks)
            return u"łańcuch bloków wychodzi poza plik (blok %1)"_s.arg(block);
        if (visited[block])
            return u"blok %1 powtarza się w łańcuchu bloków"_s.arg(block);
        visited[block] = true;
        const qsizetype at = qsizetype(header.headerSize) + qsizetype(block - 1) * header.blockSize;
        const unsigned next = word(bytes, at);
        const qsizetype lastRecordOffset = word(bytes, at + 4);
        if (lastRecordOffset % recordSize != 0 ||
            lastRecordOffset + recordSize > header.blockSize - BlockHeaderSize)
            return u"błędny blok %1"_s.arg(block);
        counted += lastRecordOffset / recordSize + 1;
        block = next;
    }
    if (counted != qint64(header.recordCount))
        return u"liczba rekordów nie zgadza się z blokami"_s;
    return {};
}

// pxlib reports through a callback; the reader keeps the first message.
void collectError(pxdoc_t *, int level, const char *message, void *data)
{
    if (level == PX_Warning)
        return;
    auto *error = static_cast<QString *>(data);
    if (error->isEmpty())
        *error = QString::fromLocal8Bit(message).trimmed();
}

// One pxlib document, closed (when it was opened) and released on every way out.
class Document {
public:
    explicit Document(QString *error) : m_doc(PX_new3(collectError, nullptr, nullptr, nullptr, error)) {}
    ~Document()
    {
        if (m_open)
            PX_close(m_doc);
        if (m_doc)
            PX_delete(m_doc);
    }
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    bool open(const QString &path)
    {
        m_open = m_doc && PX_open_file(m_doc, QFile::encodeName(path).constData()) >= 0;
        return m_open;
    }
    pxdoc_t *get() const { return m_doc; }

private:
    pxdoc_t *m_doc;
    bool m_open = false;
};

// Frees what pxlib allocated for a value, through pxlib's own allocator.
QString takeText(pxdoc_t *doc, char *value)
{
    if (!value)
        return {};
    QString text = wirs::cp1250::toUnicode(QByteArrayView(value));
    doc->free(doc, value);
    return text;
}

QString fieldText(pxdoc_t *doc, const pxfield_t &field, char *data)
{
    // Paradox leaves a blank field of any type all zero bytes. pxlib's getters say so by their
    // result, all but the one for longs (and so dates), which looks at more bytes than a long.
    if (std::all_of(data, data + field.px_flen, [](char byte) { return byte == 0; }))
        return {};
    switch (field.px_ftype) {
    case pxfAlpha: {
        char *value = nullptr;
        if (PX_get_data_alpha(doc, data, field.px_flen, &value) <= 0)
            return {};
        return takeText(doc, value);
    }
    case pxfNumber:
    case pxfCurrency: {
        double value = 0;
        if (PX_get_data_double(doc, data, field.px_flen, &value) <= 0)
            return {};
        return wirs::RegisterStore::numberText(value);
    }
    case pxfShort: {
        short value = 0;
        if (PX_get_data_short(doc, data, field.px_flen, &value) <= 0)
            return {};
        return QString::number(value);
    }
    case pxfLong:
    case pxfAutoInc: {
        long value = 0;
        if (PX_get_data_long(doc, data, field.px_flen, &value) <= 0)
            return {};
        return QString::number(value);
    }
    case pxfLogical: {
        char value = 0;
        if (PX_get_data_byte(doc, data, field.px_flen, &value) <= 0)
            return {};
        return value ? u"True"_s : u"False"_s;
    }
    case pxfDate: {
        long value = 0;
        if (PX_get_data_long(doc, data, field.px_flen, &value) <= 0)
            return {};
        int year = 0, month = 0, day = 0;
        PX_SdnToGregorian(value + SerialDayOfParadoxDayZero, &year, &month, &day);
        const QDate date(year, month, day);
        return date.isValid() ? date.toString(u"yyyy-MM-dd"_s) : QString();
    }
    default:
        // Memos, pictures and the like have no place in a register row.
        return {};
    }
}

} // namespace

QString ParadoxTable::checkStructure(const QByteArray &bytes)
{
    if (bytes.size() < MinimumHeader)
        return u"plik jest za krótki na nagłówek tabeli"_s;
    const Header header = readHeader(bytes);
    if (QString flaw = headerFlaw(bytes, header); !flaw.isEmpty())
        return flaw;
    if (QString flaw = layoutFlaw(describedFields(bytes, header), int(header.recordSize)); !flaw.isEmpty())
        return flaw;
    return blockChainFlaw(bytes, header);
}

bool ParadoxTable::read(const QString &path)
{
    m_fieldCount = 0;
    m_records.clear();
    m_error.clear();
    const QString shownPath = QDir::toNativeSeparators(path);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error =
            u"Nie można odczytać tabeli %1: %2"_s.arg(shownPath, wirs::polishSystemError(file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    // pxlib trusts what the file says of itself; a damaged table must not take the program
    // down, so the file is checked before pxlib sees it.
    if (const QString flaw = checkStructure(bytes); !flaw.isEmpty()) {
        m_error = u"Tabela %1 jest uszkodzona (%2)."_s.arg(shownPath, flaw);
        return false;
    }

    QString pxError;
    Document doc(&pxError);
    if (!doc.open(path)) {
        m_error = u"Nie można odczytać tabeli %1: %2"_s.arg(shownPath, pxError);
        return false;
    }
    const int fieldCount = PX_get_num_fields(doc.get());
    const int recordCount = PX_get_num_records(doc.get());
    const int recordSize = PX_get_recordsize(doc.get());
    const pxfield_t *fields = PX_get_fields(doc.get());
    if (fieldCount <= 0 || recordCount < 0 || recordSize <= 0 || !fields) {
        m_error = u"Tabela %1 jest uszkodzona."_s.arg(shownPath);
        return false;
    }
    // The fields as pxlib holds them are what the getters below are given: they must be the
    // ones the check above let through.
    QList<FieldShape> shapes;
    for (int f = 0; f < fieldCount; ++f)
        shapes.append({static_cast<unsigned char>(fields[f].px_ftype), fields[f].px_flen});
    if (const QString flaw = layoutFlaw(shapes, recordSize); !flaw.isEmpty()) {
        m_error = u"Tabela %1 jest uszkodzona (%2)."_s.arg(shownPath, flaw);
        return false;
    }

    QByteArray record(recordSize, '\0');
    m_records.reserve(recordCount);
    for (int r = 0; r < recordCount; ++r) {
        if (!PX_get_record(doc.get(), r, record.data())) {
            m_error = u"Nie można odczytać rekordu %1 tabeli %2: %3"_s.arg(r + 1).arg(shownPath, pxError);
            m_records.clear();
            return false;
        }
        QStringList texts;
        texts.reserve(fieldCount);
        int offset = 0;
        for (int f = 0; f < fieldCount; ++f) {
            texts << fieldText(doc.get(), fields[f], record.data() + offset);
            offset += fields[f].px_flen;
        }
        m_records << texts;
    }
    m_fieldCount = fieldCount;
    return true;
}

} // namespace regista
