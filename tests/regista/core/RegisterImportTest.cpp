/*
 * Tests RegisterImport, which reads interchange lines, a header then data, from a string list or a
 * QIODevice. Each line is checked through RecordRules, then added to or changed in the
 * RegisterTable in committed batches. A report with CRLF lines, decoded here as Windows-1250, tags
 * each line DOD for added, ZMI for changed or ZŁY for rejected. The fixture builds a fresh
 * register and callback-free rules, and import() reads the report back. The tests cover splitting
 * and normalisation, rejections, batch limits and progress, and failures: thrown exceptions, a
 * failing source, an unwritable report, a foreign transaction and a file-size limit. In each
 * failure the counts and the report must match what was committed. Further tests cover UTF-8
 * input, memory use on huge lines and where the report goes.
 */
#include "RegisterImport.h"
#include "Cp1250.h"
#include "InterchangeLine.h"
#include "InterchangeWriter.h"
#include "RecordRules.h"
#include "RegisterTable.h"
#include "SharedSettings.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStandardPaths>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <system_error>

#include <algorithm>
#include <csignal>
#include <cstring>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using namespace regista;
using namespace wirs;
using namespace wirs::test;
using namespace Qt::StringLiterals;

namespace {

// The first column is PID; a header that starts with ID instead is refused as BadHeader.
const QString Header = u"PID;IMIE;NAZWISKO;WK;OKREG;INFO;KLUB;ZNIZKA;SKLADKA"_s;

// A report line's tail: the empty fields that the eight separators appended to every line add.
QString emptyTail(int count)
{
    // Example: an empty line is reported as ZŁY plus nine separators, one after the tag and the
    // eight appended ones, while a five-field line gets its own fields and then the eight.
    return QString(count, u';');
}

// A source that gives its bytes and then fails, as a file on a failing disk or a download cut
// off does; sequential, so that the reader cannot read it through before the import.
class FailingSource : public QIODevice {
public:
    // Opens itself on construction so it can be handed to run directly.
    explicit FailingSource(QByteArray bytes) : m_bytes(std::move(bytes)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Past the last byte every read reports an error with -1 instead of 0, so the reader sees
        // a failure and not an ordinary end of data.
        if (m_position == m_bytes.size()) {
            setErrorString(u"Input/output error"_s);
            return -1;
        }
        // Copies no more than the caller asked for, so one source can be read in several calls.
        const qint64 size = std::min(maxSize, m_bytes.size() - m_position);
        std::memcpy(data, m_bytes.constData() + m_position, size_t(size));
        m_position += size;
        return size;
    }
    // The source is read-only; writes are refused.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_position = 0;
};

// The interchange header and players numbered from `first`, the last line cut off in the middle.
QByteArray linesCutOff(int first, int whole)
{
    // Example: linesCutOff(101, 5) gives players 101 to 105 on whole CRLF lines, then
    // "106;Jan;Now" with no line end.
    QByteArray bytes = Header.toLatin1() + "\r\n";
    for (int i = first; i < first + whole; ++i)
        bytes += QByteArray::number(i) + ";Jan;Nowak;0;MA\r\n";
    return bytes + QByteArray::number(first + whole) + ";Jan;Now";
}

class RegisterImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = env.makeDir(u"ZOZA"_s);
        RegisterTable::create(dir);
        table.open(dir);
        // Default settings and no arguments give the federation register; the counter is seeded
        // before attach, and the null callbacks mean failures show only through the import's own
        // result.
        rules.emplace(readRegistaLists(SharedSettings(), registaModeFromArguments({})));
        rules->seedCounter(table);
        rules->attach(table, nullptr, nullptr);
        reportPath = env.filePath(u"raport.txt"_s);
    }

    // Imports the data lines under the interchange header; returns the report's lines.
    QStringList import(const QStringList &dataLines)
    {
        RegisterImport run(table, *rules);
        // The header is prepended so that tests list data lines only; outcome and counts are kept
        // for the assertions after the call.
        outcome = run.run(QStringList{Header} + dataLines, reportPath);
        counts = run.counts();
        return reportLines();
    }

    QStringList reportLines() const
    {
        QFile file(reportPath);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        // Each report line ends in CRLF, so a report is either empty or ends with one.
        EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n"));
        QStringList lines = cp1250::toUnicode(bytes).split(u"\r\n"_s);
        // Splitting after the final CRLF leaves one empty element, which is dropped; an empty
        // report likewise splits to one empty string and comes back as an empty list.
        lines.removeLast();
        return lines;
    }

    // A missing identifier gives an empty record, so field checks compare with empty strings
    // instead of failing on an empty optional.
    PlayerRecord stored(const QString &id) const { return table.findById(id).value_or(PlayerRecord{}); }

    // Stores a record directly through the table, with the attached rules still applied on post,
    // to set up a known player before an import.
    void store(const QStringList &fields)
    {
        table.append();
        for (int i = 0; i < fields.size(); ++i)
            table.setFieldText(i, fields[i]);
        ASSERT_TRUE(table.post());
    }

    TestEnvironment env;
    QString dir;
    RegisterTable table;
    std::optional<RecordRules> rules;
    QString reportPath;
    // Starts as Stopped, so an import that never ran cannot pass as Finished.
    RegisterImport::Outcome outcome = RegisterImport::Outcome::Stopped;
    ImportCounts counts;
};

TEST_F(RegisterImportTest, NewPlayerIsAddedWithPaddedIdAndCapitalDistrict)
{
    // The report repeats the line's texts as read, lowercase included, with only the identifier
    // padded to 00012, while the stored record holds Jan, Kowalski and MA.
    const QStringList report = import({u"12;jan;kowalski;1.5;ma;K;AZS;Z;S"_s});
    EXPECT_EQ(outcome, RegisterImport::Outcome::Finished);
    EXPECT_EQ(report, QStringList{u"DOD;00012;jan;kowalski;1.5;ma;K;AZS;Z;S"_s + emptyTail(8)});
    const PlayerRecord record = stored(u"00012"_s);
    EXPECT_EQ(record[Field::IMIE], u"Jan"_s);
    EXPECT_EQ(record[Field::NAZWISKO], u"Kowalski"_s);
    EXPECT_EQ(record[Field::WK], u"1.5"_s);
    EXPECT_EQ(record[Field::OKREG], u"MA"_s);
    EXPECT_EQ(record[Field::SKLADKA], u"S"_s);
    EXPECT_EQ(counts.linesRead, 1);
    EXPECT_EQ(counts.added, 1);
    EXPECT_EQ(counts.changed, 0);
    EXPECT_FALSE(counts.rejected);
}

TEST_F(RegisterImportTest, SmallDistrictChangesEveryTimeCapitalOneNever)
{
    import({u"12;Jan;Kowalski;0;ma"_s});
    // The stored district is MA, but the incoming "ma" compares as different, so every import of
    // that line reports ZMI; the line with MA changes nothing and writes no report line.
    EXPECT_EQ(import({u"12;Jan;Kowalski;0;ma"_s}),
              QStringList{u"ZMI;00012;Jan;Kowalski;0;ma"_s + emptyTail(8)});
    EXPECT_EQ(counts.changed, 1);

    EXPECT_TRUE(import({u"12;Jan;Kowalski;0;MA"_s}).isEmpty());
    EXPECT_EQ(counts.linesRead, 1);
    EXPECT_EQ(counts.added, 0);
    EXPECT_EQ(counts.changed, 0);
    EXPECT_FALSE(counts.rejected);
}

TEST_F(RegisterImportTest, FieldsAreReadAsTheLineSplits)
{
    import({u"13;Jan;Nowak;0;MA;;AZS X;Z;S"_s, u"14;Jan;Nowak;0;MA;;\"AZS Wrocław\";Z;S"_s,
            u"15;Jan;Nowak;0;MA;K;Klub"_s, u"16;\"Jan  Maria\";-;0;-;-;-;-;-"_s});
    EXPECT_EQ(stored(u"00013"_s)[Field::KLUB], u"AZS"_s);
    EXPECT_EQ(stored(u"00013"_s)[Field::ZNIZKA], u"X"_s);
    EXPECT_EQ(stored(u"00013"_s)[Field::SKLADKA], u"Z"_s);
    EXPECT_EQ(stored(u"00014"_s)[Field::KLUB], u"AZS Wrocław"_s);
    EXPECT_EQ(stored(u"00014"_s)[Field::ZNIZKA], u"Z"_s);
    EXPECT_EQ(stored(u"00015"_s)[Field::ZNIZKA], QString());
    EXPECT_EQ(stored(u"00015"_s)[Field::SKLADKA], QString());
    // "-" empties the surname, so that line cannot be stored.
    EXPECT_FALSE(table.findById(u"00016"_s));
    EXPECT_EQ(counts.added, 3);
    EXPECT_TRUE(counts.rejected);
}

TEST_F(RegisterImportTest, DashIsEmptyInTheFirstEightFieldsOnly)
{
    const QStringList report = import({u"16;\"Jan  Maria\";Nowak;0;MA;-;-;-;-"_s});
    // The dashes in INFO, KLUB and ZNIZKA are reported and stored as empty, while the one in
    // SKLADKA, the ninth field, stays. The double space inside the quotes is reduced to one.
    EXPECT_EQ(report, QStringList{u"DOD;00016;\"Jan Maria\";Nowak;0;MA;;;;-"_s + emptyTail(8)});
    const PlayerRecord record = stored(u"00016"_s);
    EXPECT_EQ(record[Field::IMIE], u"Jan Maria"_s);
    EXPECT_EQ(record[Field::INFO], QString());
    EXPECT_EQ(record[Field::ZNIZKA], QString());
    EXPECT_EQ(record[Field::SKLADKA], u"-"_s);
}

TEST_F(RegisterImportTest, BadIdentifiersAndEmptyLinesAreRejected)
{
    // Rejected in turn: an empty line, seven digits, 00000, a dash and a letter inside the
    // identifier. "  7  " is trimmed and padded to 00007. Rejected lines are reported with an
    // empty identifier column.
    const QStringList report = import({u""_s, u"1234567;Jan;A;0;MA"_s, u"00000;Jan;B;0;MA"_s,
                                       u"-;Jan;C;0;MA"_s, u"12a45;Jan;D;0;MA"_s, u"  7  ;Jan;E;0;MA"_s});
    EXPECT_EQ(report,
              (QStringList{u"ZŁY"_s + emptyTail(9), u"ZŁY;;Jan;A;0;MA"_s + emptyTail(8),
                           u"ZŁY;;Jan;B;0;MA"_s + emptyTail(8), u"ZŁY;;Jan;C;0;MA"_s + emptyTail(8),
                           u"ZŁY;;Jan;D;0;MA"_s + emptyTail(8), u"DOD;00007;Jan;E;0;MA"_s + emptyTail(8)}));
    EXPECT_EQ(counts.linesRead, 6);
    EXPECT_EQ(counts.added, 1);
    EXPECT_TRUE(counts.rejected);
    EXPECT_EQ(table.recordCount(), 1);
    EXPECT_EQ(stored(u"00007"_s)[Field::NAZWISKO], u"E"_s);
}

TEST_F(RegisterImportTest, RejectedMarkerIsOneWindows1250Byte)
{
    import({u"x"_s});
    QFile file(reportPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Checks the raw bytes: the marker's middle letter is a single byte, not a multi-byte UTF-8
    // sequence.
    EXPECT_TRUE(file.readAll().startsWith("Z\xA3Y;"));
}

TEST_F(RegisterImportTest, CoefficientThatIsNoNumber)
{
    store({u"00020"_s, u"Jan"_s, u"Zero"_s, u"0"_s, u"MA"_s});
    store({u"00021"_s, u"Jan"_s, u"Mistrz"_s, u"1.5"_s, u"MA"_s});
    // The player stored with coefficient 0 gets no report line at all, while the one stored with
    // 1.5 is reported ZŁY and keeps 1.5.
    const QStringList report = import({u"20;Jan;Zero;abc;MA"_s, u"21;Jan;Mistrz;abc;MA"_s});
    EXPECT_EQ(report, QStringList{u"ZŁY;00021;Jan;Mistrz;abc;MA"_s + emptyTail(8)});
    EXPECT_EQ(stored(u"00021"_s)[Field::WK], u"1.5"_s);
    EXPECT_EQ(counts.changed, 0);
}

TEST_F(RegisterImportTest, KnownPlayerChangesOnlyWhatDiffers)
{
    store({u"00030"_s, u"Jan"_s, u"Nowak"_s, u"1"_s, u"MA"_s, u"K"_s, u"AZS"_s});
    // The same names in other case and the coefficient written differently change nothing.
    EXPECT_TRUE(import({u"30;jan;NOWAK;1.0;MA;K;AZS;;"_s}).isEmpty());
    // Only the first name differs, so one ZMI line is written and the stored name loses its double
    // space.
    EXPECT_EQ(import({u"30;\"Jan  Maria\";Nowak;1;MA;K;AZS;;"_s}).size(), 1);
    EXPECT_EQ(stored(u"00030"_s)[Field::IMIE], u"Jan Maria"_s);
    EXPECT_EQ(counts.changed, 1);
    // A change that breaks the record rules leaves the stored record whole.
    EXPECT_EQ(import({u"30;Jan;Nowak;3;MA;M;AZS;;"_s}).value(0).left(4), u"ZŁY;"_s);
    // Both the coefficient and INFO stay as stored: a refused change is dropped as a whole, not
    // field by field.
    EXPECT_EQ(stored(u"00030"_s)[Field::WK], u"1"_s);
    EXPECT_EQ(stored(u"00030"_s)[Field::INFO], u"K"_s);
    EXPECT_EQ(stored(u"00030"_s)[Field::IMIE], u"Jan Maria"_s);
}

TEST_F(RegisterImportTest, FilterDoesNotHideKnownPlayers)
{
    store({u"00040"_s, u"Jan"_s, u"Nowak"_s, u"0"_s, u"MA"_s});
    // The filter hides every record, so recordCount is 0, yet the import still finds 00040 and
    // changes it, and the filter is still on afterwards.
    table.setFilter([](const PlayerRecord &) { return false; });
    table.setFiltered(true);
    EXPECT_EQ(import({u"40;Jan;Nowak;0;MA;K"_s}).value(0).left(4), u"ZMI;"_s);
    EXPECT_EQ(stored(u"00040"_s)[Field::INFO], u"K"_s);
    EXPECT_TRUE(table.isFiltered());
    EXPECT_EQ(table.recordCount(), 0);
}

TEST_F(RegisterImportTest, SameIdentifierTwiceInOneTransaction)
{
    RegisterImport run(table, *rules);
    // With 1000 lines per batch all three lines share one uncommitted batch.
    run.setCommitLimits(1000, 60000);
    // The second 50 must find the record stored by the first within the same open batch, so it
    // counts as a change and Drugi replaces Pierwszy.
    ASSERT_EQ(run.run({Header, u"50;Jan;Pierwszy;0;MA"_s, u"51;Jan;Obok;0;MA"_s, u"50;Jan;Drugi;0;MA"_s},
                      reportPath),
              RegisterImport::Outcome::Finished);
    EXPECT_EQ(run.counts().added, 2);
    EXPECT_EQ(run.counts().changed, 1);
    EXPECT_EQ(stored(u"00050"_s)[Field::NAZWISKO], u"Drugi"_s);
    EXPECT_EQ(table.recordCount(), 2);
}

// Lines are read ahead in chunks of a few thousand on other threads; across the chunk borders
// they must still be stored, counted and reported in file order, and a player met again in a
// later chunk must find the record an earlier chunk stored.
TEST_F(RegisterImportTest, LinesOfManyChunksKeepTheirOrder)
{
    constexpr int Lines = 7000;
    QStringList lines{Header};
    for (int i = 1; i <= Lines; ++i)
        lines << (i == 5000 ? u"3;Jan;Inny;0;MA"_s : QString::number(i) + u";Jan;Nowak;0;MA"_s);
    RegisterImport run(table, *rules);
    run.setCommitLimits(1500, 60000);
    QList<int> progress;
    // The callback runs once per line, in order, so the list must read 1, 2, 3 and so on up to
    // 7000.
    run.setProgress([&](int read) { progress << read; });
    ASSERT_EQ(run.run(lines, reportPath), RegisterImport::Outcome::Finished);

    EXPECT_EQ(run.counts().added, Lines - 1);
    EXPECT_EQ(run.counts().changed, 1);
    ASSERT_EQ(progress.size(), Lines);
    for (int i = 0; i < Lines; ++i)
        ASSERT_EQ(progress[i], i + 1);
    const QStringList report = reportLines();
    ASSERT_EQ(report.size(), Lines);
    // Sample lines across the file, including neighbouring pairs, must each report DOD with their
    // own padded identifier in file order.
    for (const int i : {1, 2048, 2049, 4096, 4097, 6999}) {
        EXPECT_TRUE(report[i - 1].startsWith(u"DOD;%1;"_s.arg(i, 5, 10, QChar(u'0'))))
            << report[i - 1].toStdString();
    }
    EXPECT_TRUE(report[4999].startsWith(u"ZMI;00003;Jan;Inny;"_s)) << report[4999].toStdString();
    EXPECT_EQ(stored(u"00003"_s)[Field::NAZWISKO], u"Inny"_s);
    EXPECT_EQ(table.recordCount(), Lines - 1);
    // Every identifier here is below 90000, so the seeded counter is unchanged.
    EXPECT_EQ(rules->counter(), 90000) << "identifiers below the counter leave it be";
}

TEST_F(RegisterImportTest, BadHeaderImportsNothingAndWritesNoReport)
{
    RegisterImport run(table, *rules);
    // A header that starts with ID instead of PID is refused, and so is an empty list with no
    // header; neither creates a report or stores a record.
    EXPECT_EQ(
        run.run({u"ID;IMIE;NAZWISKO;WK;OKREG;INFO;KLUB;ZNIZKA;SKLADKA"_s, u"12;Jan;A;0;MA"_s}, reportPath),
        RegisterImport::Outcome::BadHeader);
    EXPECT_EQ(run.run({}, reportPath), RegisterImport::Outcome::BadHeader);
    EXPECT_FALSE(QFileInfo::exists(reportPath));
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_EQ(RegisterImport::badFormatMessage(u"/x/baza.csv"_s), u"Niepoprawny format pliku /x/baza.csv"_s);
}

TEST_F(RegisterImportTest, ReportThatCannotBeCreatedStopsBeforeAnyRecord)
{
    RegisterImport run(table, *rules);
    // The report's folder does not exist, so the import stops before touching the register and
    // tells why.
    EXPECT_EQ(run.run({Header, u"12;Jan;A;0;MA"_s}, env.filePath(u"missing/raport.txt"_s)),
              RegisterImport::Outcome::ReportNotCreated);
    EXPECT_FALSE(run.errorString().isEmpty());
    EXPECT_EQ(table.recordCount(), 0);
}

TEST_F(RegisterImportTest, ReportReplacesTheOlderOne)
{
    // An older two-line report is overwritten, not appended to.
    env.writeFile(reportPath, QByteArrayLiteral("old line\r\nanother\r\n"));
    import({u"12;Jan;A;0;MA"_s});
    EXPECT_EQ(reportLines().size(), 1);
}

TEST_F(RegisterImportTest, ProgressAndCommitsCoverEveryLine)
{
    QStringList lines{Header};
    for (int i = 1; i <= 25; ++i)
        lines << QString::number(100 + i) + u";Jan;Nowak;0;MA"_s;
    RegisterImport run(table, *rules);
    // With 4 lines per batch, the 25 lines make six full batches and one of a single line;
    // afterwards no bulk transaction may stay open.
    run.setCommitLimits(4, 60000);
    QList<int> progress;
    run.setProgress([&](int read) { progress << read; });
    ASSERT_EQ(run.run(lines, reportPath), RegisterImport::Outcome::Finished);
    EXPECT_EQ(progress.size(), 25);
    EXPECT_EQ(progress.last(), 25);
    EXPECT_EQ(reportLines().size(), 25);
    EXPECT_FALSE(table.inBulk());
    // The view is in identifier order again once the import is over.
    table.first();
    EXPECT_EQ(table.fieldText(0), u"00101"_s);
    table.last();
    EXPECT_EQ(table.fieldText(0), u"00125"_s);
    EXPECT_EQ(table.recordCount(), 25);
}

// An exception the import does not expect (a thread the system would not start, no memory)
// stops it like any other failure: the batch open at the time is taken back, no transaction is
// left open, and the counts and the report hold what was committed before.
TEST_F(RegisterImportTest, AnUnexpectedFailureStopsTheImportAndTakesBackItsOpenBatch)
{
    const struct {
        const char *what;
        std::function<void()> fail;
        QString message;
    } cases[] = {
        {"system",
         [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); },
         u"Import przerwał błąd: "_s},
        {"memory", [] { throw std::bad_alloc(); }, u"Zabrakło pamięci; import przerwano."_s},
    };
    // Each case uses identifiers 100 higher than the previous one, so records committed by the
    // first case do not turn the second case's lines into changes.
    int first = 100;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList lines{Header};
        for (int i = 1; i <= 10; ++i)
            lines << QString::number(first + i) + u";Jan;Nowak;0;MA"_s;
        const int before = table.recordCount();
        RegisterImport run(table, *rules);
        run.setCommitLimits(4, 60000);
        run.setProgress([&](int read) {
            if (read == 6)
                c.fail();
        });
        ASSERT_EQ(run.run(lines, reportPath), RegisterImport::Outcome::Stopped);
        EXPECT_TRUE(run.errorString().startsWith(c.message)) << run.errorString().toStdString();
        EXPECT_FALSE(table.inBulk());
        EXPECT_EQ(run.counts().added, 4) << "the first batch of four was committed, the second was not";
        EXPECT_EQ(reportLines().size(), 4);
        EXPECT_EQ(table.recordCount(), before + 4);
        // The fifth line, here 00105 or 00205 after padding to five digits, was in the taken-back
        // batch and must be gone.
        EXPECT_FALSE(table.findById(QString::number(first + 5).rightJustified(5, u'0')));
        first += 100;
    }
}

// The lines read before the source failed are whole and pass the rules: they are kept, those of
// the batch still open included, and the counts and the report say so.
TEST_F(RegisterImportTest, ASourceThatFailsPartwayKeepsTheLinesReadBeforeIt)
{
    // Five whole lines, 101 to 105, then the cut-off 106; with 2 lines per batch, 101 to 104 are
    // committed, and 105 in the open batch is kept as well.
    FailingSource source(linesCutOff(101, 5));
    RegisterImport run(table, *rules);
    run.setCommitLimits(2, 60000);
    ASSERT_EQ(run.run(source, reportPath), RegisterImport::Outcome::Stopped);
    EXPECT_TRUE(run.errorString().startsWith(u"Błąd odczytu danych do importu: "_s))
        << run.errorString().toStdString();
    EXPECT_EQ(run.counts().linesRead, 5);
    EXPECT_EQ(run.counts().added, 5);
    EXPECT_EQ(reportLines().size(), 5);
    EXPECT_FALSE(table.inBulk());
    // A separately opened table shows what actually reached the register's files.
    RegisterTable reopened;
    reopened.open(dir);
    EXPECT_EQ(reopened.recordCount(), 5);
    EXPECT_TRUE(reopened.findById(u"00105"_s));
    EXPECT_FALSE(reopened.findById(u"00106"_s)) << "the line cut off";
}

#ifdef Q_OS_UNIX
// What was read cannot be kept when the report cannot take its lines: nothing is, and the failure
// told is the source's, which came first.
TEST_F(RegisterImportTest, ASourceFailureIsToldWhenWhatWasReadCannotBeKept)
{
    FailingSource source(linesCutOff(201, 3));
    RegisterImport run(table, *rules);
    run.setCommitLimits(1000, 60000);
    // The report device refuses writes, and with 1000 lines per batch all three lines wait in one
    // open batch; that batch is dropped, yet the reported error is the earlier read failure.
    ASSERT_EQ(run.run(source, u"/dev/full"_s), RegisterImport::Outcome::Stopped);
    EXPECT_TRUE(run.errorString().startsWith(u"Błąd odczytu danych do importu: "_s))
        << run.errorString().toStdString();
    EXPECT_EQ(run.counts().added, 0);
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_FALSE(table.inBulk());
}
#endif

// A transaction that somebody else opened on the register is none of the import's business: it
// stops at once, and neither commits nor rolls back what that transaction holds.
TEST_F(RegisterImportTest, ATransactionTheImportDidNotOpenIsLeftAlone)
{
    // The test opens a bulk transaction itself and inserts 00077 in it before the import runs.
    table.beginBulk();
    PlayerRecord kept;
    // Fields past the fifth are filled from value(), which gives empty strings.
    for (int i = 0; i < FieldCount; ++i)
        kept[i] = QStringList{u"00077"_s, u"Ewa"_s, u"Lis"_s, u"0"_s, u"MA"_s}.value(i);
    table.bulkInsert(kept);

    RegisterImport run(table, *rules);
    EXPECT_EQ(run.run({Header, u"12;Jan;A;0;MA"_s}, reportPath), RegisterImport::Outcome::Stopped);
    EXPECT_FALSE(run.errorString().isEmpty());
    EXPECT_EQ(run.counts().added, 0);
    EXPECT_TRUE(table.inBulk());
    EXPECT_TRUE(table.findById(u"00077"_s));
    EXPECT_FALSE(table.findById(u"00012"_s));

    // Rolling back the test's own transaction removes 00077, showing the import neither committed
    // it nor closed the transaction.
    table.endBulk(false);
    EXPECT_FALSE(table.findById(u"00077"_s));
    EXPECT_EQ(table.recordCount(), 0);
}

TEST_F(RegisterImportTest, ExportedFileImportsIntoAnEmptyRegisterAndThenChangesNothing)
{
    // The players cover Polish letters, empty optional fields and a dash in SKLADKA, which the
    // import keeps as it stands.
    const QList<QStringList> players{
        {u"00001"_s, u"Łucja"_s, u"Żółć-Ćmiel"_s, u"12"_s, u"SL"_s, u"K"_s, u"AZS Gliwice"_s, u"Z"_s, u"S"_s},
        {u"00002"_s, u"Jan"_s, u"Nowak"_s, u"0.5"_s, u"DS"_s, QString(), QString(), QString(), QString()},
        {u"00345"_s, u"Ewa"_s, u"Kot"_s, u"0"_s, u"ZP"_s, u"M"_s, u"Klub-Sport"_s, QString(), u"-"_s}};
    InterchangeWriter writer;
    for (const QStringList &fields : players) {
        PlayerRecord record;
        for (int i = 0; i < FieldCount; ++i)
            record[i] = fields.value(i);
        writer.addRecord(record);
    }
    const QString file = env.filePath(u"baza.csv"_s);
    env.writeFile(file, writer.bytes());

    QFile input(file);
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    RegisterImport run(table, *rules);
    ASSERT_EQ(run.run(input, reportPath), RegisterImport::Outcome::Finished);
    EXPECT_EQ(run.counts().added, 3);
    EXPECT_FALSE(run.counts().rejected);
    for (const QStringList &fields : players) {
        const PlayerRecord record = stored(fields[0]);
        for (int i = 0; i < FieldCount; ++i)
            EXPECT_EQ(record[i], fields.value(i)) << fields[0].toStdString() << " field " << i;
    }

    // Reading the same file again must change nothing: each line matches its stored record, so no
    // report line is written.
    ASSERT_TRUE(input.seek(0));
    ASSERT_EQ(run.run(input, reportPath), RegisterImport::Outcome::Finished);
    EXPECT_EQ(run.counts().linesRead, 3);
    EXPECT_EQ(run.counts().added + run.counts().changed, 0);
    EXPECT_TRUE(reportLines().isEmpty());
}

// Lines that cannot be split into fields are rejected as they stand and store nothing; the
// report keeps what is needed to find them.
TEST_F(RegisterImportTest, LinesThatCannotBeSplitAreRejectedAndChangeNothing)
{
    import({u"8;Jan;Nowy;0;DS;;Klub;T;T"_s});
    const PlayerRecord before = stored(u"00008"_s);
    // 100 KiB of x without a further separator.
    const QString longLine = u"9;Ewa;"_s + QString(100 * 1024, u'x');
    const QStringList report =
        import({u"00008;Jan;\"Nowy\";0;DS;;\"unterminated;;"_s, longLine, u"10;Ola;Lis;0;MA"_s});
    EXPECT_EQ(outcome, RegisterImport::Outcome::Finished);
    // Unsplittable lines are reported after ZŁY; as the first expected line shows, a line is
    // wrapped in quotes with its own quotes doubled, and the long line is cut to its first 200
    // characters.
    EXPECT_EQ(report, (QStringList{u"ZŁY;\"00008;Jan;\"\"Nowy\"\";0;DS;;\"\"unterminated;;\""_s,
                                   u"ZŁY;\""_s + longLine.left(200) + u"\""_s,
                                   u"DOD;00010;Ola;Lis;0;MA"_s + emptyTail(8)}));
    // The refused line for 00008 leaves the stored record equal to the one taken before, and 00009
    // is never stored.
    EXPECT_EQ(stored(u"00008"_s), before);
    EXPECT_TRUE(stored(u"00009"_s)[Field::ID].isEmpty());
    EXPECT_EQ(counts.linesRead, 3);
    EXPECT_EQ(counts.added, 1);
    EXPECT_TRUE(counts.rejected);
}

// A file saved from a spreadsheet in UTF-8 reads as UTF-8, with its byte-order mark or without.
TEST_F(RegisterImportTest, AUtf8FileIsReadAsUtf8)
{
    const QByteArray lines = (Header + u"\r\n12;Łucja;Żółć;0;SL\r\n"_s).toUtf8();
    for (const QByteArray &bytes : {lines, QByteArray("\xEF\xBB\xBF") + lines}) {
        const QString file = env.filePath(u"utf8.csv"_s);
        env.writeFile(file, bytes);
        QFile input(file);
        ASSERT_TRUE(input.open(QIODevice::ReadOnly));
        RegisterImport run(table, *rules);
        ASSERT_EQ(run.run(input, reportPath), RegisterImport::Outcome::Finished);
        EXPECT_EQ(stored(u"00012"_s)[Field::IMIE], u"Łucja"_s);
        EXPECT_EQ(stored(u"00012"_s)[Field::NAZWISKO], u"Żółć"_s);
        EXPECT_FALSE(run.counts().rejected);
    }
}

#ifdef Q_OS_UNIX
// A report that cannot be written stops the import before any record is stored.
TEST_F(RegisterImportTest, AReportThatCannotBeWrittenStopsBeforeAnyRecordIsStored)
{
    RegisterImport run(table, *rules);
    // Writes to this device fail, so the report's first line cannot be written and neither line is
    // stored.
    EXPECT_EQ(run.run({Header, u"12;Jan;A;0;MA"_s, u"13;Ewa;B;0;MA"_s}, u"/dev/full"_s),
              RegisterImport::Outcome::Stopped);
    EXPECT_TRUE(run.errorString().startsWith(u"Nie można zapisać raportu /dev/full: "_s))
        << run.errorString().toStdString();
    EXPECT_EQ(run.counts().added, 0);
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_FALSE(table.inBulk());
}

// The disk fills up partway (a file-size limit stands in for it): the counts and the report are
// of what the register holds, not of what was tried.
TEST_F(RegisterImportTest, AFullDiskLeavesCountsAndReportAsTheRegisterHoldsThem)
{
    QStringList lines{Header};
    // 20000 lines, each with a distinct surname, so the register and report grow well past the
    // limit set below.
    for (int i = 1; i <= 20000; ++i)
        lines << QString::number(10000 + i) + u";Jan;Nowak"_s + QString::number(i) +
                     u";0;MA;;Klub sportowy"_s;
    RegisterImport run(table, *rules);
    run.setCommitLimits(500, 60000);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ makes a write past the file-size limit fail with an error instead of ending
    // the process; the old limit and handler are put back right after the run.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 256 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const RegisterImport::Outcome result = run.run(lines, reportPath);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_EQ(result, RegisterImport::Outcome::Stopped);
    EXPECT_FALSE(run.errorString().isEmpty());
    RegisterTable reopened;
    reopened.open(dir);
    EXPECT_GT(reopened.recordCount(), 0);
    EXPECT_LT(reopened.recordCount(), 20000);
    // The counts and the report must agree with the records a fresh table finds on disk, not with
    // the lines that were tried.
    EXPECT_EQ(run.counts().added, reopened.recordCount());
    const QStringList report = reportLines();
    EXPECT_EQ(report.size(), reopened.recordCount());
    for (const QString &line : report)
        ASSERT_TRUE(reopened.findById(line.section(u';', 1, 1))) << line.toStdString();
}
#endif

// A line of many megabytes is never held whole.
TEST_F(RegisterImportTest, ALongLineIsReadWithoutHoldingIt)
{
    const QString file = env.filePath(u"long.csv"_s);
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(Header.toLatin1() + "\r\n");
        // Thirty blocks of 1 MiB of separators form a single line, followed by one valid line.
        const QByteArray block(1024 * 1024, ';');
        for (int i = 0; i < 30; ++i)
            out.write(block);
        out.write("\r\n12;Jan;Nowak;0;MA\r\n");
    }
    QFile input(file);
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    RegisterImport run(table, *rules);
    ASSERT_EQ(run.run(input, reportPath), RegisterImport::Outcome::Finished);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // The huge line is rejected and the valid line after it is still added.
    EXPECT_TRUE(run.counts().rejected);
    EXPECT_EQ(run.counts().added, 1);
    // Holding the line as text, let alone split, would take hundreds of megabytes.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 30 * 1024) << "kilobytes";
}

TEST(RegisterImportReportPathTest, BesideTheProgramOrInTheDataFolder)
{
    TestEnvironment env;
    // With the program's folder present, the report sits beside it with .txt added to the
    // program's name.
    EXPECT_EQ(RegisterImport::reportPathFor(env.filePath(u"Regista"_s)), env.filePath(u"Regista.txt"_s));
    // Test mode keeps QStandardPaths away from the real user folders; it is switched off again at
    // the end of the test.
    QStandardPaths::setTestModeEnabled(true);
    // When the program's folder does not exist, the report goes in the application's local data
    // folder instead.
    const QString elsewhere = RegisterImport::reportPathFor(env.filePath(u"gone/Regista"_s));
    EXPECT_EQ(elsewhere, QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
                             .filePath(u"Regista.txt"_s));
    QStandardPaths::setTestModeEnabled(false);
}

} // namespace
