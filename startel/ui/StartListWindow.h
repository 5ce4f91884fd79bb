#pragma once

#include "RegisterTable.h"
#include "SharedSettings.h"
#include "StartList.h"

#include <QMainWindow>
#include <QStringList>

namespace wirs {
class RegisterGrid;
class RegisterModel;
class TournamentHeaderDialog;
} // namespace wirs

namespace startel {

// The start-list window: the start list on the left, the two registers on the right.
class StartListWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit StartListWindow(QWidget *parent = nullptr);
    ~StartListWindow() override;

    wirs::RegisterTable &federationRegister() { return *m_federation; }
    wirs::RegisterTable &localRegister() { return *m_local; }

    const wirs::CodeLists &lists() const { return m_lists; }
    const wirs::RegisterDirectories &registerDirectories() const { return m_directories; }
    bool printClub() const { return m_printClub; }
    const QStringList &aliasNames() const { return m_aliasNames; }

    // The tournament header dialog, created with the window and kept for the whole run.
    wirs::TournamentHeaderDialog *Form3 = nullptr;

    const StartList &startList() const { return m_startList; }
    // Reads a tournament file (".IND", ".INF", ".TIN") and the start list beside it. A failure
    // is shown and leaves no tournament open.
    void openTournament(const QString &path);
    // The start-list path a caller gives on the command line (program name first).
    void openFromCommandLine(const QStringList &arguments);
    // Shows the header dialog, then writes the start list and its two companion files. False
    // when nothing is open, the dialog is cancelled or a file cannot be written (then shown).
    bool saveStartList();

public Q_SLOTS:
    void showAbout();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildControls();
    void readSettingsAndOpenRegisters();
    void openRegister(wirs::RegisterTable *table, const QString &alias);
    void releaseAliases();

    wirs::RegisterTable *m_federation = nullptr;
    wirs::RegisterTable *m_local = nullptr;
    wirs::RegisterGrid *m_federationGrid = nullptr;
    wirs::RegisterGrid *m_localGrid = nullptr;
    // Created with the window and kept for the whole run: what was typed there stays.
    wirs::TournamentHeaderDialog *m_headerDialog = nullptr;

    wirs::CodeLists m_lists;
    wirs::RegisterDirectories m_directories;
    bool m_printClub = false;
    QStringList m_aliasNames;
    bool m_aliasesReleased = false;
    StartList m_startList;
    bool m_firstActivation = true;
};

} // namespace startel
