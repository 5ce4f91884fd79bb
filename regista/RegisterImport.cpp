#include "RegisterImport.h"

#include "Cp1250.h"
#include "InterchangeLine.h"
#include "NameCase.h"
#include "Numbers.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>

using namespace Qt::StringLiterals;

namespace regista {

namespace {

constexpr int FieldsUsed = 9;
constexpr int NormalisedFields = 8;
constexpr int IdWidth = 5;
const QByteArray LineEnd = QByteArrayLiteral("\r\n");

const QString Added = u"DOD"_s;
const QString Changed = u"ZMI"_s;
const QString Rejected = u"ZŁY"_s;

// Surrounding blanks go, a lone "-" stands for nothing, and runs of spaces shrink to one.
QString normaliseField(QStringView field)
{
    QString text = wirs::trimText(field);
    if (text == u"-")
        return {};
    while (text.contains(u"  "_s))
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

RegisterImport::RegisterImport(wirs::RegisterTable &table) : m_table(table) {}

QStringList RegisterImport::splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start).toString());
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start).toString());
    return lines;
}

bool RegisterImport::readFileLines(const QString &path, QStringList &lines, QString *errorString)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorString)
            *errorString = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (errorString)
            *errorString = file.errorString();
        return false;
    }
    lines = splitLines(wirs::cp1250::toUnicode(bytes));
    return true;
}

QString RegisterImport::badFormatMessage(const QString &sourceName)
{
    return u"Niepoprawny format pliku "_s + sourceName;
}

QString RegisterImport::reportPathFor(const QString &programPath)
{
    const QFileInfo program(programPath);
    const QString name = program.completeBaseName() + u".txt"_s;
    const QFileInfo folder(program.absolutePath());
    if (folder.isDir() && folder.isWritable())
        return program.absoluteDir().filePath(name);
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
    m_counts = {};
    m_error.clear();
    if (lines.isEmpty() || !InterchangeLine::isHeader(lines.first()))
        return Outcome::BadHeader;

    m_report.setFileName(reportPath);
    if (!m_report.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = m_report.errorString();
        return Outcome::ReportNotCreated;
    }

    // Known players are looked up whatever the window's search shows; a record that must be
    // edited has to be in the view to become current.
    const bool wasFiltered = m_table.isFiltered();
    Outcome outcome = Outcome::Finished;
    try {
        if (wasFiltered)
            m_table.setFiltered(false);
        m_table.beginBulk();
        m_sinceCommit = 0;
        m_sinceCommitTimer.start();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            importLine(lines[i]);
            if (m_progress)
                m_progress(m_counts.linesRead);
            commitIfDue();
        }
        commit();
    } catch (const wirs::DatabaseError &error) {
        outcome = Outcome::Stopped;
        m_error = error.message();
        // Whatever the open transaction still holds is kept, and so are its report lines.
        bool kept = m_table.inBulk();
        try {
            m_table.endBulk(true);
        } catch (const wirs::DatabaseError &) {
            kept = false; // what the last commit stored stays; the first error is the one to tell
        }
        if (kept)
            m_report.write(m_pendingReport);
    }
    m_pendingReport.clear();
    m_report.close();
    if (wasFiltered && m_table.isOpen()) {
        try {
            m_table.setFiltered(true);
        } catch (const wirs::DatabaseError &) {
            // The records are stored; the view comes back with the next refresh.
        }
    }
    return outcome;
}

void RegisterImport::importLine(const QString &line)
{
    ++m_counts.linesRead;
    QStringList fields = InterchangeLine::split(QString(line + u";;;;;;;;"_s));
    while (fields.size() < FieldsUsed)
        fields.append(QString());
    for (int i = 0; i < NormalisedFields; ++i)
        fields[i] = normaliseField(fields[i]);
    fields[0] = normaliseIdentifier(fields[0]);

    const std::optional<wirs::PlayerRecord> stored =
        fields[0].isEmpty() ? std::nullopt : m_table.findById(fields[0]);
    if (stored) {
        if (!updateKnown(*stored, fields)) {
            m_counts.rejected = true;
            report(Rejected, fields);
        }
        return;
    }
    if (addNew(fields)) {
        ++m_counts.added;
        report(Added, fields);
    } else {
        m_counts.rejected = true;
        report(Rejected, fields);
    }
}

// False when the line was rejected. A record that already equals the line is left alone: it
// is neither edited nor posted again, which keeps a re-import of an unchanged file cheap.
bool RegisterImport::updateKnown(const wirs::PlayerRecord &stored, const QStringList &fields)
{
    using wirs::Field;
    QList<std::pair<int, QString>> changes;
    for (const Field name : {Field::IMIE, Field::NAZWISKO}) {
        const int i = position(name);
        if (stored[name] != wirs::capitalizeName(fields[i]))
            changes.append({i, fields[i]});
    }
    const int wk = position(Field::WK);
    if (storedCoefficient(stored[Field::WK]) != wirs::coefficientOrZero(fields[wk]))
        changes.append({wk, fields[wk]});
    for (int i = position(Field::OKREG); i < FieldsUsed; ++i) {
        if (stored[i] != fields[i])
            changes.append({i, fields[i]});
    }
    if (changes.isEmpty())
        return true;
    if (!locateForEdit(stored[Field::ID]))
        return false;
    const bool posted = postGuarded([&] {
        m_table.edit();
        for (const auto &[field, text] : changes)
            m_table.setFieldText(field, text);
    });
    if (!posted)
        return false;
    ++m_counts.changed;
    report(Changed, fields);
    return true;
}

bool RegisterImport::addNew(const QStringList &fields)
{
    return postGuarded([&] {
        m_table.append();
        for (int i = 0; i < FieldsUsed; ++i)
            m_table.setFieldText(i, fields[i]);
    });
}

// The view puts the records of an open transaction in order only when it ends; should the
// identifier not be found among them, the transaction is closed and the search repeated.
bool RegisterImport::locateForEdit(const QString &id)
{
    const QString idField = u"ID"_s;
    if (m_table.locate(idField, id))
        return true;
    commit();
    m_table.beginBulk();
    return m_table.locate(idField, id);
}

// Runs `fill` on the record being edited and posts it; any failure cancels the editing and
// leaves the stored record as it was. A failure that took the open transaction with it is no
// rejected line but the end of the import.
bool RegisterImport::postGuarded(const std::function<void()> &fill)
{
    try {
        fill();
        if (m_table.post())
            return true;
    } catch (const wirs::DatabaseError &) {
        if (!m_table.inBulk())
            throw;
    }
    m_table.cancel();
    return false;
}

void RegisterImport::report(QStringView marker, const QStringList &fields)
{
    m_pendingReport.append(wirs::cp1250::fromUnicode(InterchangeLine::reportLine(marker, fields)));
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

// Ends the open transaction and writes the report lines of what it stored, so that the
// report never names a record that a stop took away.
void RegisterImport::commit()
{
    m_table.endBulk(true);
    if (!m_pendingReport.isEmpty()) {
        m_report.write(m_pendingReport);
        m_report.flush();
        m_pendingReport.clear();
    }
    m_sinceCommit = 0;
    m_sinceCommitTimer.restart();
}

} // namespace regista
