#include "RegisterImport.h"
#include "PolishTexts.h"

#include "Cp1250.h"
#include "InterchangeLine.h"
#include "InterchangeReader.h"
#include "NameCase.h"
#include "Numbers.h"
#include "ProgramFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>
#include <deque>
#include <future>
#include <new>
#include <vector>

using namespace Qt::StringLiterals;

namespace regista {

namespace {

constexpr int FieldsUsed = 9;
constexpr int NormalisedFields = 8;
constexpr int IdWidth = 5;
constexpr qsizetype ChunkLines = 2048;
// A chunk also ends at this many characters, so that long lines cannot make chunks large.
constexpr qsizetype ChunkCharacters = 1024 * 1024;
constexpr std::size_t ReadersAhead = 2;
// What the report keeps of a line that cannot be split into fields.
constexpr qsizetype ReportedCharacters = 200;
const QByteArray LineEnd = QByteArrayLiteral("\r\n");

// The report's markers, in Windows-1250.
const QByteArray AddedMarker = wirs::cp1250::fromUnicode(u"DOD");
const QByteArray ChangedMarker = wirs::cp1250::fromUnicode(u"ZMI");
const QByteArray RejectedMarker = wirs::cp1250::fromUnicode(u"ZŁY");

// Surrounding blanks go, a lone "-" stands for nothing, and runs of spaces shrink to one.
QString normaliseField(const QString &field)
{
    QString text = wirs::trimText(field);
    if (text == u"-")
        return {};
    while (text.contains(u"  "))
        text.replace(u"  "_s, u" "_s);
    return text;
}

// Five digits, left-padded with "0", and not all zeros; anything else is no identifier.
QString normaliseIdentifier(const QString &field)
{
    QString id = field;
    if (id.size() < IdWidth)
        id = QString(IdWidth - id.size(), u'0') + id;
    if (id.size() != IdWidth || id == u"00000")
        return {};
    for (const QChar c : id) {
        if (c < u'0' || c > u'9')
            return {};
    }
    return id;
}

// The stored coefficient as a number; an empty one matches no number of the file.
double storedCoefficient(const QString &text)
{
    return wirs::parseDecimal(text).value_or(std::nan(""));
}

int position(wirs::Field field)
{
    return static_cast<int>(field);
}

} // namespace

RegisterImport::RegisterImport(wirs::RegisterTable &table, RecordRules &rules)
    : m_table(table), m_rules(rules)
{
}

QString RegisterImport::badFormatMessage(const QString &sourceName)
{
    return u"Niepoprawny format pliku "_s + sourceName;
}

QString RegisterImport::reportPathFor(const QString &programPath)
{
    const QString name = QFileInfo(programPath).completeBaseName() + u".txt"_s;
    const QString beside = wirs::writableProgramFolder(programPath);
    if (!beside.isEmpty())
        return QDir(beside).filePath(name);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(data);
    return QDir(data).filePath(name);
}

void RegisterImport::setCommitLimits(int lines, int milliseconds)
{
    m_commitLines = std::max(1, lines);
    m_commitMilliseconds = std::max(0, milliseconds);
}

RegisterImport::Outcome RegisterImport::run(const QStringList &lines, const QString &reportPath)
{
    // UTF-8 with its mark keeps every character the lines hold.
    QByteArray bytes = QByteArrayLiteral("\xEF\xBB\xBF");
    for (const QString &line : lines)
        bytes += line.toUtf8() + LineEnd;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return run(buffer, reportPath);
}

RegisterImport::Outcome RegisterImport::run(QIODevice &input, const QString &reportPath)
{
    m_counts = {};
    m_error.clear();
    m_pending = {};
    InterchangeReader reader(input);
    QString header;
    if (!reader.next(header)) {
        if (!reader.failed())
            return Outcome::BadHeader;
        m_error = u"Nie można odczytać danych do importu: "_s + reader.errorString();
        return Outcome::Stopped;
    }
    if (!InterchangeLine::isHeader(header))
        return Outcome::BadHeader;

    m_report.setFileName(reportPath);
    if (!m_report.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = wirs::polishSystemError(m_report.errorString());
        return Outcome::ReportNotCreated;
    }

    // A register that gives the import no transaction of its own (it cannot be written, or a
    // transaction is open on it already) is left exactly as it is.
    try {
        m_table.beginBulk();
    } catch (const wirs::DatabaseError &error) {
        m_report.close();
        m_error = error.userText();
        return Outcome::Stopped;
    }

    // Known players are looked up by identifier, whatever the window's search shows.
    Outcome outcome = Outcome::Finished;
    try {
        m_sinceCommit = 0;
        m_sinceCommitTimer.start();
        // Reading a line needs no register, so two more threads split and shape the next two
        // chunks while this one stores the chunk before (two: a re-import stores faster than one
        // reads). This thread takes the raw lines from the source, a bounded chunk at a time, so
        // that no source is held whole. A stop waits for the readers (the futures' end).
        const auto readChunk = [this](RawChunk raw) {
            std::vector<ReadLine> chunk;
            chunk.reserve(size_t(raw.texts.size()));
            for (qsizetype i = 0; i < raw.texts.size(); ++i)
                chunk.push_back(readLine(raw.texts[i], raw.tooLong[size_t(i)]));
            return chunk;
        };
        std::deque<std::future<std::vector<ReadLine>>> ahead;
        bool sourceDone = false;
        const auto readAhead = [&] {
            while (ahead.size() < ReadersAhead && !sourceDone) {
                RawChunk raw;
                qsizetype characters = 0;
                QString text;
                bool tooLong = false;
                while (raw.texts.size() < ChunkLines && characters < ChunkCharacters &&
                       reader.next(text, &tooLong)) {
                    characters += text.size();
                    raw.texts.append(std::move(text));
                    raw.tooLong.push_back(tooLong);
                }
                if (raw.texts.size() < ChunkLines && characters < ChunkCharacters)
                    sourceDone = true;
                if (!raw.texts.isEmpty())
                    ahead.push_back(std::async(std::launch::async, readChunk, std::move(raw)));
            }
        };
        readAhead();
        while (!ahead.empty()) {
            const std::vector<ReadLine> chunk = ahead.front().get();
            ahead.pop_front();
            readAhead();
            for (const ReadLine &line : chunk) {
                importLine(line);
                if (m_progress)
                    m_progress(m_counts.linesRead);
                commitIfDue();
            }
        }
        if (reader.failed()) {
            const QString message = u"Błąd odczytu danych do importu: "_s + reader.errorString();
            keepWhatIsPending();
            throw ImportStop(message);
        }
        commit();
    } catch (const wirs::DatabaseError &error) {
        // It comes with the transaction already gone: write() lets a register failure through
        // only then, a commit that fails is rolled back, and beginBulk opens none when it fails.
        outcome = Outcome::Stopped;
        m_error = error.userText();
    } catch (const ImportStop &stop) {
        outcome = Outcome::Stopped;
        m_error = stop.message;
    } catch (const std::bad_alloc &) {
        outcome = Outcome::Stopped;
        m_error = u"Zabrakło pamięci; import przerwano."_s;
    } catch (const std::exception &failure) {
        // A reader thread the system would not start, or anything else the register did not
        // expect: the batch open at the time is taken back like any other stop.
        outcome = Outcome::Stopped;
        m_error = u"Import przerwał błąd: %1"_s.arg(QString::fromLocal8Bit(failure.what()));
    }
    // The register's write lock must not outlive the import, whatever the stop.
    if (m_table.inBulk())
        m_table.endBulk(false);
    m_pending = {};
    m_pendingReport.clear();
    m_report.close();
    return outcome;
}

// The source failed partway (a read error, a download cut off), but every line read before it
// was whole and is stored under the rules: what the open transaction holds is committed with its
// report lines when they can still be written. Should that fail too, the source's failure is
// still the one to tell, and the counts hold what was committed before.
void RegisterImport::keepWhatIsPending()
{
    try {
        commit();
    } catch (const wirs::DatabaseError &) {
    } catch (const ImportStop &) {
    }
}

RegisterImport::ReadLine RegisterImport::readLine(const QString &text, bool tooLong) const
{
    ReadLine line;
    bool unterminated = false;
    QStringList &fields = line.fields;
    if (!tooLong)
        fields = InterchangeLine::split(QString(text + u";;;;;;;;"_s), &unterminated);
    // A line that cannot be split into its fields is reported as it came, and stores nothing.
    if (tooLong || unterminated) {
        line.malformed = true;
        line.report =
            wirs::cp1250::fromUnicode(InterchangeLine::reportLine({}, {text.left(ReportedCharacters)}));
        return line;
    }
    while (fields.size() < FieldsUsed)
        fields.append(QString());
    for (int i = 0; i < NormalisedFields; ++i)
        fields[i] = normaliseField(fields[i]);
    fields[0] = normaliseIdentifier(fields[0]);
    line.report = wirs::cp1250::fromUnicode(InterchangeLine::reportLine({}, fields));
    for (int i = 0; i < FieldsUsed; ++i)
        line.player[i] = fields[i];
    line.acceptable = shape(line.player);
    return line;
}

void RegisterImport::importLine(const ReadLine &line)
{
    ++m_counts.linesRead;
    if (line.malformed) {
        m_counts.rejected = true;
        report(RejectedMarker, line);
        return;
    }
    const QStringList &fields = line.fields;
    const std::optional<wirs::PlayerRecord> stored =
        fields[0].isEmpty() ? std::nullopt : m_table.findById(fields[0]);
    if (stored) {
        switch (updateKnown(*stored, fields)) {
        case Update::None:
            break;
        case Update::Stored:
            ++m_pending.changed;
            report(ChangedMarker, line);
            break;
        case Update::Rejected:
            m_counts.rejected = true;
            report(RejectedMarker, line);
            break;
        }
        return;
    }
    if (addNew(line)) {
        ++m_pending.added;
        report(AddedMarker, line);
    } else {
        m_counts.rejected = true;
        report(RejectedMarker, line);
    }
}

// A record that already equals the line is left alone: it is neither edited nor stored again,
// which keeps a re-import of an unchanged file cheap.
RegisterImport::Update RegisterImport::updateKnown(const wirs::PlayerRecord &stored,
                                                   const QStringList &fields)
{
    using wirs::Field;
    wirs::PlayerRecord record = stored;
    bool changed = false;
    const auto take = [&](int i) {
        record[i] = fields[i];
        changed = true;
    };
    for (const Field name : {Field::IMIE, Field::NAZWISKO}) {
        const int i = position(name);
        if (stored[name] != wirs::capitalizeName(fields[i]))
            take(i);
    }
    const int wk = position(Field::WK);
    if (storedCoefficient(stored[Field::WK]) != wirs::coefficientOrZero(fields[wk]))
        take(wk);
    for (int i = position(Field::OKREG); i < FieldsUsed; ++i) {
        if (stored[i] != fields[i])
            take(i);
    }
    if (!changed)
        return Update::None;
    const QString id = stored[Field::ID];
    if (!shape(record) || !write([&] { m_table.bulkUpdate(id, record); }))
        return Update::Rejected;
    m_rules.follow(record);
    return Update::Stored;
}

bool RegisterImport::addNew(const ReadLine &line)
{
    if (!line.acceptable || !write([&] { m_table.bulkInsert(line.player); }))
        return false;
    m_rules.follow(line.player);
    return true;
}

// Brings the record's texts to what the table keeps and puts it through the record rules'
// checks; false when they (or a coefficient that is no number) refuse it. The reading threads
// run it too: it changes nothing but the record.
bool RegisterImport::shape(wirs::PlayerRecord &record) const
{
    try {
        for (int i = 0; i < wirs::FieldCount; ++i)
            record[i] = wirs::RegisterTable::storedFieldText(i, record[i]);
    } catch (const wirs::DatabaseError &) {
        return false;
    }
    return !m_rules.normalise(record);
}

// False when the register refused the record. A failure that took the open transaction with it
// is no rejected line but the end of the import.
bool RegisterImport::write(const std::function<void()> &write)
{
    try {
        write();
        return true;
    } catch (const wirs::DatabaseError &) {
        if (!m_table.inBulk())
            throw;
    }
    return false;
}

void RegisterImport::report(const QByteArray &marker, const ReadLine &line)
{
    m_pendingReport.append(marker);
    m_pendingReport.append(line.report);
    m_pendingReport.append(LineEnd);
}

void RegisterImport::commitIfDue()
{
    ++m_sinceCommit;
    if (m_sinceCommit < m_commitLines && m_sinceCommitTimer.elapsed() < m_commitMilliseconds)
        return;
    commit();
    m_table.beginBulk();
}

// Ends the open transaction with the report lines of what it stored, so that the report and
// the counts never name a record that a stop took away: the lines go to the report first, and
// a report that cannot take them rolls the transaction back; a commit that fails takes its
// lines out of the report again.
void RegisterImport::commit()
{
    const qint64 reportBefore = m_report.size();
    if (!m_pendingReport.isEmpty()) {
        if (m_report.write(m_pendingReport) != m_pendingReport.size() || !m_report.flush()) {
            const QString reason = wirs::polishSystemError(m_report.errorString());
            m_table.endBulk(false);
            m_report.resize(reportBefore);
            m_pendingReport.clear();
            m_pending = {};
            throw ImportStop(u"Nie można zapisać raportu %1: %2"_s.arg(m_report.fileName(), reason));
        }
    }
    try {
        m_table.endBulk(true);
    } catch (const wirs::DatabaseError &) {
        m_report.resize(reportBefore);
        m_report.seek(reportBefore);
        m_pendingReport.clear();
        m_pending = {};
        throw;
    }
    m_counts.added += m_pending.added;
    m_counts.changed += m_pending.changed;
    m_pending = {};
    m_pendingReport.clear();
    m_sinceCommit = 0;
    m_sinceCommitTimer.restart();
}

} // namespace regista
