#pragma once

#include "RegisterTable.h"

#include <QString>
#include <optional>

namespace cyklar {

// Names the players of a classification from the two registers: the federation register
// first, then the local one. A register that is not open is asked nothing, and that is kept
// as a failure for the window to show.
class RegisterLookup {
public:
    RegisterLookup(wirs::RegisterTable *federation, wirs::RegisterTable *local)
        : m_federation(federation), m_local(local)
    {
    }

    // Exact identifier match, whether or not a filter shows the record; no register's current
    // record moves. A register failure counts as not found; its message is kept for the window
    // to show once the command has finished.
    std::optional<wirs::PlayerRecord> operator()(const QString &id);

    // The first failure since the last call, then empty.
    QString takeError();

private:
    std::optional<wirs::PlayerRecord> find(wirs::RegisterTable *table, const QString &id);

    wirs::RegisterTable *m_federation;
    wirs::RegisterTable *m_local;
    QString m_error;
};

} // namespace cyklar
