#pragma once

#include "PostgresRegisterDatabase.h"

#include <QString>
#include <functional>

namespace regista {

// What a folder holding a register of an older layout is told: Regista converts it first.
QString oldLayoutMessage(const QString &directory);

// Moves a register to another home, typically a folder register onto a PostgreSQL server when a
// club starts sharing it between stations: every record of the source is copied into a target
// that holds none, in bulk transactions of bounded size, and the target is then read afresh and
// compared with what was copied, record by record. Either location may be a folder or a server;
// the source is only read, so it may be read-only. The target must exist (see
// wirs::RegisterTable::create) and be empty: copying into a register that holds players would
// mix two registers, and the check could no longer tell what the copy did.
class RegisterMove {
public:
    enum class Outcome {
        Moved,       // every record copied, and the target read afresh holds exactly them
        Refused,     // nothing was copied; message says why
        Stopped,     // a record or a commit failed; the batches committed before it stay
        CheckFailed, // every batch was committed, but the target could not be read back or differs
    };
    struct Result {
        Outcome outcome = Outcome::Refused;
        int copied = 0; // records committed to the target
        int total = 0;  // records of the source; 0 when it was not read
        QString message;
    };

    static constexpr int DefaultBatchSize = 5000;

    RegisterMove(QString source, QString target);

    QString sourceName() const { return wirs::registerLocationName(m_source); }
    QString targetName() const { return wirs::registerLocationName(m_target); }

    void setBatchSize(int records) { m_batchSize = records > 0 ? records : DefaultBatchSize; }

    // What can be told before any record is read or anything set up: a location that is no
    // valid server address, source and target being one register, a source that holds no
    // register or one of an older layout. Empty when the move may go on.
    QString problem() const;

    // Runs the move (problem() first). `progress` hears after every commit how many records
    // are committed of how many.
    Result run(const std::function<void(int copied, int total)> &progress = {}) const;

private:
    QString locationProblem() const;
    Result copyAndCheck(const std::function<void(int copied, int total)> &progress) const;
    QString masked(const QString &text) const;

    QString m_source;
    QString m_target;
    int m_batchSize = DefaultBatchSize;
};

} // namespace regista
