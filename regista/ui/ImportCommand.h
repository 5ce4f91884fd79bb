#pragma once

#include "RecordRules.h"
#include "RegistaSetup.h"
#include "RegisterTable.h"

#include <QString>
#include <functional>

class QWidget;

namespace regista {

// What the import asks of the window around it.
struct ImportWindowHooks {
    // Before the first record: clear the type-ahead, sort by identifier, detach the grid.
    std::function<void()> beforeLoop;
    // After the last record: reattach the grid.
    std::function<void()> afterLoop;
    // Text for the status line; empty clears it.
    std::function<void(const QString &)> status;
    // Where the report goes; empty: beside the program, or in the user's data folder.
    QString reportPath;
};

// The whole import command: the download (federation register) or the file dialog, the header
// check, the import with its progress, and the summary. Every question and message goes
// through the prompter; errors of the register are shown here. The records pass `rules`.
// The download shows the window-modal dialog "DownloadProgress", whose button "DownloadCancel"
// ("Przerwij") ends the command with nothing imported. While one import runs, a second call
// returns at once, doing nothing.
void runImportCommand(QWidget *window, wirs::RegisterTable &table, RecordRules &rules,
                      const RegistaSetup &setup, const ImportWindowHooks &hooks);

// What the download dialog says of the bytes received so far: "Pobrano 1 234 567 bajtów",
// the digits grouped by non-breaking spaces, the noun in the form the number takes.
QString receivedBytesText(qint64 bytes);

} // namespace regista
