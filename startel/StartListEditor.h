#pragma once

#include "RegisterSchema.h"
#include "StartList.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace startel {

// The start list as the start-list window edits it: the grid rows on show, the current row,
// the unsaved-changes flag, the row operations, the team navigator, the search and the copy of
// a register row. GUI-free: the window shows what it holds and calls it.
//
// Grid rows are counted from 1, as the window's grid counts them below its caption row.
// Individual and pairs: the grid shows every row of the start list. Teams: the grid shows the
// players of one team (the team shown); its edits reach the team-player lists when the team is
// stored (moving to another team, storeShownTeam(), or storedStartList()).
class StartListEditor : public QObject {
    Q_OBJECT
public:
    explicit StartListEditor(QObject *parent = nullptr);

    // A freshly read start list. The grid shows its rows (teams: team 0), row 1 is current, the
    // list counts as saved.
    void load(StartList list);
    // No tournament: nothing on show, nothing unsaved.
    void close();
    bool isOpen() const;
    TournamentKind kind() const;
    int rowsPerEntry() const;

    // The start list as it stands, the team shown stored first (teams). For saving.
    const StartList &storedStartList();
    // The header is kept with the list.
    void setHeader(const wirs::TournamentHeader &header);

    // Grid ------------------------------------------------------------------------------------
    int rowCount() const;              // data rows on show; 0 when closed
    const PlayerRow &row(int r) const; // 1 <= r <= rowCount()
    int currentRow() const;            // 0 when there is no row
    void setCurrentRow(int r);         // clamped to 1..rowCount()

    // Unsaved-changes flag -------------------------------------------------------------------
    bool isModified() const;
    void setModified(bool modified);

    // Row operations on the current row; columns 1 to 7 only, the start numbers never move.
    // Each sets the unsaved-changes flag.
    void clearRow(); // "Wyczyść"
    void moveDown(); // "Przesuń w dół": the last row's data are lost
    // Who the last row on show holds ("Jan Kowalski", or the identifier when the row has no
    // name); empty when the row is empty, so that moveDown() loses nothing.
    QString playerInLastRow() const;
    void removeAndMoveUp(); // "Usuń, reszta w górę"

    // Teams -------------------------------------------------------------------------------------
    int teamCount() const;
    int shownTeam() const; // -1 when not a teams tournament
    QString teamNumber(int team) const;
    QString teamName(int team) const;
    // The text of the team-name box, stored with the team when it is stored. A name that
    // differs from the stored one sets the unsaved-changes flag at once.
    void setShownTeamNameText(const QString &text);
    QString shownTeamNameText() const;
    // Stores the team shown (its name text stripped of blanks, its grid rows; a difference sets
    // the unsaved-changes flag), then shows `team` with row 1 current when it is a valid team.
    void showTeam(int team);
    // Stores the team shown as showTeam() does before it moves; nothing for other kinds.
    void storeShownTeam();
    // The team whose number equals the text upper-cased and stripped of blanks, or -1.
    int findTeam(const QString &numberText) const;

    // The copy of a register row into the current row -------------------------------------------
    enum class CopyResult { Copied, NoTournament, Duplicate };
    // Duplicate checks (in the grid, then for teams in the stored team-player lists), then the
    // cells 1..7 from the record where they differ (trimmed comparison; each change sets the
    // unsaved-changes flag), then the next row becomes current unless this is the last.
    // On Duplicate, `message` (when given) receives the error text to show.
    CopyResult copyFromRegister(const wirs::PlayerRecord &record, QString *message = nullptr);
    // How a register record reads in a start-list row (cells 1..7; cell 0 empty).
    static PlayerRow rowFromRecord(const wirs::PlayerRecord &record);

    // Search ------------------------------------------------------------------------------------
    // A search that finds shows the team (teams) and makes the row current itself; the hit
    // says what was found, so that the window can move the registers.
    struct SearchHit {
        int team = -1;   // teams: the team now shown; -1 otherwise
        int row = 0;     // the grid row now current
        QString surname; // search by name: the surname found, to move both registers to
    };
    // BitBtn1: takes the text stripped of blanks. An integer searches by number (and forgets the
    // text, so that searchNext() then does nothing); anything else searches by name from the
    // start. Empty: no hit, no message. The message (when given) is the warning to show when
    // nothing is found ("Nie ma takiego numeru: 12", "Nie znaleziono: KOW").
    std::optional<SearchHit> search(const QString &text, QString *message = nullptr);
    // BitBtn2, "Szukaj dalej": by name from the position after the last hit.
    std::optional<SearchHit> searchNext(QString *message = nullptr);

Q_SIGNALS:
    // Every change of the rows on show (content or count) is announced before it is made and
    // reported after, so that a model over the editor can reset around it.
    void rowsAboutToChange();
    void rowsChanged();
    void currentRowChanged(int row);
    void modifiedChanged(bool modified);
    void shownTeamChanged(int team);

private:
    // Makes `change` to the rows on show between rowsAboutToChange() and rowsChanged().
    void changeRows(const std::function<void()> &change);
    bool isTeams() const;
    QList<PlayerRow> &gridRows();
    const QList<PlayerRow> &gridRows() const;
    // Puts the stored rows and name of `team` on show, row 1 current.
    void putTeamOnShow(int team);
    // A player slot of the team-player lists as it now stands: the team shown counts with the
    // rows in the grid, which reach the lists only when the team is stored.
    const PlayerRow &currentPlayerInList(int list) const;
    bool isOnListElsewhere(const QString &id) const;
    std::optional<SearchHit> searchByNumber(int number, QString *message);
    std::optional<SearchHit> searchByName(QString *message);

    StartList m_list;
    QList<PlayerRow> m_teamRows; // teams: the grid, one row per player of the team shown
    int m_shownTeam = -1;
    QString m_teamNameText;
    int m_currentRow = 0;
    bool m_modified = false;
    QString m_searchText;
    // Where "Szukaj dalej" goes on: a grid row, or for teams a team-player list.
    int m_searchPosition = 0;
};

} // namespace startel
