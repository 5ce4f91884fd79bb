#include "ParadoxTable.h"
#include "PolishTexts.h"

#include "Cp1250.h"
#include "RegisterStore.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSet>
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
constexpr qsizetype OldEncryptionAt = 0x25;
constexpr qsizetype EncryptionAt = 0x5C;
constexpr quint32 OldNoEncryption = 0xFF00FF00;
constexpr qsizetype VersionAt = 0x39;
constexpr qsizetype OldFieldInfoAt = 0x58;
constexpr qsizetype FieldInfoAt = 0x78;
constexpr int FirstExtendedVersion = 5;
constexpr qsizetype BlockHeaderSize = 6;
constexpr int IndexedTable = 0;
constexpr int PlainTable = 2;
constexpr int MaximumFields = 255;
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
    const qsizetype size = bytes.size();
    if (size < MinimumHeader)
        return u"plik jest za krótki na nagłówek tabeli"_s;
    const unsigned recordSize = word(bytes, RecordSizeAt);
    const unsigned headerSize = word(bytes, HeaderSizeAt);
    const unsigned fileType = byteAt(bytes, FileTypeAt);
    const unsigned blockKilobytes = byteAt(bytes, BlockKilobytesAt);
    const quint32 recordCount = doubleWord(bytes, RecordCountAt);
    const unsigned fileBlocks = word(bytes, FileBlocksAt);
    const unsigned firstBlock = word(bytes, FirstBlockAt);
    const unsigned lastBlock = word(bytes, LastBlockAt);
    const unsigned fieldCount = word(bytes, FieldCountAt);
    const unsigned version = byteAt(bytes, VersionAt);

    if (fileType != IndexedTable && fileType != PlainTable)
        return u"nieznany rodzaj pliku"_s;
    if (headerSize < MinimumHeader || headerSize > size)
        return u"błędny rozmiar nagłówka"_s;
    if (blockKilobytes < 1 || blockKilobytes > 32)
        return u"błędny rozmiar bloku"_s;
    const qsizetype blockSize = qsizetype(blockKilobytes) * 1024;
    if (recordSize < 1 || recordSize > blockSize - BlockHeaderSize)
        return u"błędny rozmiar rekordu"_s;
    if (fieldCount < 1 || fieldCount > MaximumFields)
        return u"błędna liczba pól"_s;
    const qsizetype fieldInfo = version >= FirstExtendedVersion ? FieldInfoAt : OldFieldInfoAt;
    if (fieldInfo + 2 * qsizetype(fieldCount) > headerSize)
        return u"opisy pól nie mieszczą się w nagłówku"_s;
    // Registers were never password-protected; pxlib would decipher garbage and can lose
    // itself in the result.
    const quint32 oldEncryption = doubleWord(bytes, OldEncryptionAt);
    const bool encrypted = (oldEncryption != 0 && oldEncryption != OldNoEncryption) ||
                           (version >= FirstExtendedVersion && doubleWord(bytes, EncryptionAt) != 0);
    if (encrypted)
        return u"tabela jest zaszyfrowana"_s;
    unsigned fieldBytes = 0;
    for (unsigned i = 0; i < fieldCount; ++i) {
        const unsigned type = byteAt(bytes, fieldInfo + 2 * i);
        const unsigned length = byteAt(bytes, fieldInfo + 2 * i + 1);
        if (!knownFieldType(type) || length == 0)
            return u"błędny opis pola %1"_s.arg(i + 1);
        fieldBytes += length;
    }
    if (fieldBytes != recordSize)
        return u"pola nie składają się na rekord"_s;
    if (qsizetype(headerSize) + qsizetype(fileBlocks) * blockSize > size)
        return u"plik jest krótszy niż jego bloki"_s;
    if (firstBlock > fileBlocks || lastBlock > fileBlocks)
        return u"błędny numer bloku"_s;

    // Walk the chain of data blocks as the reader will, so that it meets no loop, no block
    // outside the file and no block claiming more records than it can hold.
    const qsizetype perBlock = (blockSize - BlockHeaderSize) / recordSize;
    if (qint64(recordCount) > qint64(fileBlocks) * perBlock)
        return u"więcej rekordów niż mieszczą bloki"_s;
    QSet<unsigned> visited;
    qint64 counted = 0;
    for (unsigned block = firstBlock; block != 0;) {
        if (block > fileBlocks || visited.contains(block))
            return u"błędny łańcuch bloków"_s;
        visited.insert(block);
        const qsizetype at = qsizetype(headerSize) + qsizetype(block - 1) * blockSize;
        const unsigned next = word(bytes, at);
        const int lastRecordOffset = static_cast<qint16>(word(bytes, at + 4));
        if (lastRecordOffset < -int(recordSize) || lastRecordOffset % int(recordSize) != 0 ||
            lastRecordOffset + qsizetype(recordSize) > blockSize - BlockHeaderSize)
            return u"błędny blok %1"_s.arg(block);
        counted += lastRecordOffset / int(recordSize) + 1;
        block = next;
    }
    if (counted != qint64(recordCount))
        return u"liczba rekordów nie zgadza się z blokami"_s;
    return {};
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
