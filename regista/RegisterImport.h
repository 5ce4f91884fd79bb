#pragma once

#include "RecordRules.h"
#include "RegisterTable.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <vector>

class QIODevice;

namespace regista {

// What one import did. The records added and changed are those committed: a stop by the
// register or the report takes back what its transaction held, and those records are not
// counted; a source that fails partway stops the import after the lines read before it.
struct ImportCounts {
    int linesRead = 0; // every line after the header
    int added = 0;
    int changed = 0;
    bool rejected = false; // some line could not be stored
};

// Brings the lines of a register interchange file into an open register under its record rules:
// new players are added ("DOD"), known ones brought up to date ("ZMI"), lines that cannot be
// stored are set aside ("ZŁY"), each with a line in the report file. The records go to the
// table past its cursor, so no window hears of each one; the view shows them at each commit.
//
// Posts are grouped into transactions closed after a number of records or a stretch of time,
// whichever comes first, so that a stopped import keeps everything up to the last commit (or,
// when the source failed, up to its last whole line) and the report file holds the lines of
// exactly what was committed.
class RegisterImport {
public:
    enum class Outcome {
        Finished,         // every line was read
        BadHeader,        // nothing imported, no report file
        ReportNotCreated, // nothing imported; errorString() says why
        Stopped,          // an error ended the import (the register, the source or the report);
                          // errorString() says which, counts() what was committed before it
    };

    RegisterImport(wirs::RegisterTable &table, RecordRules &rules);

    // The message for a source whose header is not the interchange header.
    static QString badFormatMessage(const QString &sourceName);
    // Where the report goes: beside the program, under its name with ".txt", when that folder is
    // writable and not an installation's (see wirs::writableProgramFolder); otherwise in the
    // user's data folder under the same name.
    static QString reportPathFor(const QString &programPath);

    // Called after every line with the number of lines read so far.
    void setProgress(std::function<void(int)> progress) { m_progress = std::move(progress); }
    // Commit after this many lines or this many milliseconds, whichever comes first.
    void setCommitLimits(int lines, int milliseconds);

    // Imports the interchange text of `input` (open for reading; a file or the bytes of a
    // download, see InterchangeReader for its encoding and lines), the first line of which is the
    // header, writing the report to `reportPath`. Two more threads read lines ahead of the
    // register work. A report that cannot be written stops the import, its batch rolled back;
    // a source that cannot be read to its end stops it once the lines before are committed.
    // A register that is read-only or already in a transaction is left as it is (Stopped).
    // A line that cannot be split (a quote never closed, longer than the reader holds) is "ZŁY".
    Outcome run(QIODevice &input, const QString &reportPath);
    // The same over lines already in memory, the first of which is the header.
    Outcome run(const QStringList &lines, const QString &reportPath);

    const ImportCounts &counts() const { return m_counts; }
    QString errorString() const { return m_error; }

private:
    // A data line as read, before any register is asked.
    struct ReadLine {
        QStringList fields;        // split and normalised; the identifier is empty when it is none
        QByteArray report;         // what follows the marker in the report, in Windows-1250
        wirs::PlayerRecord player; // the line as a new player, through the record rules
        bool acceptable = false;   // whether the rules let that player in
        bool malformed = false;    // no fields could be trusted: rejected as it stands
    };
    // Lines as the source gave them, for the reading threads.
    struct RawChunk {
        QStringList texts;
        std::vector<bool> tooLong;
    };
    struct Pending {
        int added = 0;
        int changed = 0;
    };
    // A stop that is not the register's: the source or the report failed.
    struct ImportStop {
        explicit ImportStop(QString text) : message(std::move(text)) {}
        QString message;
    };
    enum class Update { None, Stored, Rejected };

    // Runs on the reading threads: it reads nothing but the line and the rules' lists.
    ReadLine readLine(const QString &text, bool tooLong) const;
    void importLine(const ReadLine &line);
    Update updateKnown(const wirs::PlayerRecord &stored, const QStringList &fields);
    bool addNew(const ReadLine &line);
    bool shape(wirs::PlayerRecord &record) const;
    bool write(const std::function<void()> &write);
    void report(const QByteArray &marker, const ReadLine &line);
    void commitIfDue();
    void commit();
    void keepWhatIsPending();

    wirs::RegisterTable &m_table;
    RecordRules &m_rules;
    std::function<void(int)> m_progress;
    int m_commitLines = 20000;
    int m_commitMilliseconds = 2000;
    int m_sinceCommit = 0;
    QElapsedTimer m_sinceCommitTimer;
    QFile m_report;
    QByteArray m_pendingReport;
    ImportCounts m_counts;
    Pending m_pending; // what the open transaction holds
    QString m_error;
};

} // namespace regista
