#pragma once

#include "PrintSettings.h"
#include "RegisterTable.h"
#include "SharedSettings.h"
#include "StartList.h"
#include "StartListEditor.h"
#include "TypeAhead.h"

#include <QMainWindow>
#include <QStringList>
#include <memory>

class QAction;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QShowEvent;
class QPushButton;
class QTableView;
class QToolButton;

namespace wirs {
class RegisterGrid;
class TournamentHeaderDialog;
} // namespace wirs

namespace startel {

class FinancesDialog;
class StartListModel;

// The start-list window: the start list on the left, the two registers on the right. The
// start list itself lives in a StartListEditor; the window shows it, routes the director's
// commands to it and to the registers, and asks the questions.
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
    int localCounter() const { return m_localCounter; }

    StartListEditor &editor() { return m_editor; }
    // The start list as it stands (for teams, with the team shown stored).
    const StartList &startList() { return m_editor.storedStartList(); }
    // Reads a tournament file (".IND", ".INF", ".TIN") and the start list beside it, shows it
    // and reconciles it with the registers. A failure is shown and leaves no tournament open.
    void openTournament(const QString &path);
    // The start-list path a caller gives on the command line (program name first).
    void openFromCommandLine(const QStringList &arguments);
    // Shows the header dialog, then writes the start list and its two companion files. False
    // when nothing is open, the dialog is cancelled or a file cannot be written (then shown).
    bool saveStartList();

    // Grid height for a row count (caption row included) and the identifier column's width.
    static int gridHeightForRows(int rows);
    static int idColumnWidthForRows(int rows);

public Q_SLOTS:
    void openCommand();
    void saveCommand();
    void showFinances();
    void printCommand();
    void previewCommand();
    void printSettingsCommand();
    void showShortHelp();
    void showAbout();
    void search();
    void searchNext();
    void previousTeam();
    void nextTeam();
    void addLocalPlayer();
    void correctFederationPlayer();
    void correctLocalPlayer();
    void deleteLocalPlayer();
    // The start-list grid's pop-up menu on the current row.
    void clearRow();
    void moveRowsDown(); // asks first when the last row, which goes, holds a player
    void removeRowMoveUp();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildToolBar(QWidget *parent, QHBoxLayout *layout);
    void buildMenus();
    void buildStartListGrid(QWidget *parent);
    void buildTeamNavigator(QWidget *parent, QHBoxLayout *layout);
    void buildRegisterGrids(QWidget *parent);
    void readSettingsAndOpenRegisters();
    void openCommandLineListOnce();
    void openRegister(wirs::RegisterTable *table, const QString &alias);
    void releaseAliases();
    // Before printing: the fee marks come from the federation register.
    void warnOfUnmarkedFees();

    // Before the list is left (opening another, closing): the team on show is stored, then the
    // unsaved-data question is asked when anything is unsaved. True to go on.
    bool mayLeaveStartList();
    // "Dane nie są zapisane. Zapisać?": true to go on, false to stay.
    bool askToSaveUnsavedData();
    void closeTournament();
    void showLoadedStartList();
    void reconcileWithRegisters();
    void setTournamentCommandsEnabled(bool enabled);
    void updateSaveCommands(bool modified);
    void updateGridGeometry();
    void showTeamNavigator(bool visible);
    void showShownTeam();
    void goToTeamTyped();
    void selectGridRow(int row);
    void followSelectedRow(int row);
    void moveRegistersToSurname(const QString &surname);

    // Register grids: type-ahead, copying a register row into the start list.
    bool handleRegisterKey(wirs::RegisterGrid *grid, QKeyEvent *event);
    void copyFromRegister(wirs::RegisterTable &table);
    void showTypedText();

    wirs::RegisterTable *m_federation = nullptr;
    wirs::RegisterTable *m_local = nullptr;
    wirs::RegisterGrid *m_federationGrid = nullptr;
    wirs::RegisterGrid *m_localGrid = nullptr;
    // Created with the window and kept for the whole run: what was typed there stays.
    wirs::TournamentHeaderDialog *m_headerDialog = nullptr;
    // Kept for the whole run too: the fees typed there stay.
    FinancesDialog *m_financesDialog = nullptr;

    StartListEditor m_editor;
    StartListModel *m_model = nullptr;
    QTableView *m_startListGrid = nullptr;
    std::unique_ptr<TypeAhead> m_typeAhead;

    QToolButton *m_openButton = nullptr;
    QToolButton *m_saveButton = nullptr;
    QToolButton *m_printButton = nullptr;
    QToolButton *m_financesButton = nullptr;
    QAction *m_printAction = nullptr;
    QAction *m_previewAction = nullptr;
    QToolButton *m_closeButton = nullptr;
    QAction *m_saveAction = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    QPushButton *m_searchButton = nullptr;
    QPushButton *m_searchNextButton = nullptr;
    QLabel *m_typedLabel = nullptr;

    QLabel *m_teamLabel = nullptr;
    QLineEdit *m_teamNumberEdit = nullptr;
    QWidget *m_teamArrows = nullptr;
    QToolButton *m_previousTeamButton = nullptr;
    QToolButton *m_nextTeamButton = nullptr;
    QLineEdit *m_teamNameEdit = nullptr;

    wirs::CodeLists m_lists;
    wirs::RegisterDirectories m_directories;
    bool m_printClub = false;
    wirs::PrintSettings m_printSettings;
    QStringList m_aliasNames;
    bool m_aliasesReleased = false;
    int m_localCounter = 90000;
    bool m_firstActivation = true;
    bool m_showingTeam = false;
};

} // namespace startel
