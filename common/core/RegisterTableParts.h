#pragma once

// What a RegisterTable is made of, shared by the files that implement it.

#include "RegisterDatabase.h"
#include "RegisterEditBuffer.h"
#include "RegisterIdIndex.h"
#include "RegisterStore.h"
#include "RegisterTable.h"
#include "RegisterView.h"

#include <QSocketNotifier>
#include <QString>
#include <functional>
#include <memory>

namespace wirs {

// The engine's parts, each with one job, and the cursor's own state. The identifier index and
// the view read the store by reference, so the parts never move once built.
struct RegisterTable::Parts {
    std::unique_ptr<RegisterDatabase> db;
    QString directory;
    int busyTimeout = -1;

    RegisterStore store;
    RegisterIdIndex ids{store};
    RegisterView view{store, ids};

    int pos = -1;
    bool bof = true;
    bool eof = true;
    State state = State::Inactive;
    RegisterEditBuffer buffer;

    // The other stations' changes: the server's socket, watched while the register is open,
    // and a refresh owed to them while a record is being edited or a bulk is open.
    std::unique_ptr<QSocketNotifier> otherStations;
    bool othersChanged = false;

    std::function<bool()> postGuard;
    std::function<bool(const DatabaseError &)> postErrorHandler;
    std::function<QString(const QString &)> identifierRenewer;
};

} // namespace wirs
