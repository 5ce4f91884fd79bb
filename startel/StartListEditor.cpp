/*
 * Holds the open start list and the view of it that the start-list window edits. Individual and
 * pairs lists are edited in place. For teams, one team's slots are copied into a separate grid;
 * edits go to that copy and are written back into the team-player lists only when the team is
 * stored, so anything that reads the stored lists must store the shown team first. Each change to
 * the rows on show runs inside changeRows(). The current row, the shown team and the unsaved flag
 * each emit their own signal after the rows settle.
 */
#include "StartListEditor.h"

#include "NameCase.h"
#include "Numbers.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace startel {

namespace {

// The cells that row operations and the register copy touch; column NR holds the start
// number, which belongs to the place in the list, not to the player.
constexpr int FirstPlayerColumn = Imie;

void clearPlayer(PlayerRow &row)
{
    for (int c = FirstPlayerColumn; c < ColumnCount; ++c)
        row[c].clear();
}

// Copies only the cells from Imie to ID, so shifting rows moves players past start numbers that
// stay where they are.
void copyPlayer(PlayerRow &to, const PlayerRow &from)
{
    for (int c = FirstPlayerColumn; c < ColumnCount; ++c)
        to[c] = from[c];
}

// The coefficient as the grid shows it: one decimal, "." whatever the locale, at least two
// characters. The register gives it in shortest form ("12", "0.5"), an empty one reads as 0.
QString coefficientText(const QString &stored)
{
    // For example "12" gives "12.0", "0.5" gives "0.5" and an empty text gives "0.0".
    return QLocale::c().toString(wirs::coefficientOrZero(stored), 'f', 1).rightJustified(2);
}

// A function-local static, so row() can return a reference for any out-of-range row without it
// dangling.
const PlayerRow &emptyRow()
{
    static const PlayerRow row;
    return row;
}

} // namespace

StartListEditor::StartListEditor(QObject *parent) : QObject(parent) {}

// The change runs at once between the two signals. Anything that alters gridRows() or which team
// is shown must go through here, so a model over the editor resets around it.
void StartListEditor::changeRows(const std::function<void()> &change)
{
    Q_EMIT rowsAboutToChange();
    change();
    Q_EMIT rowsChanged();
}

void StartListEditor::load(StartList list)
{
    // The whole reset happens inside one changeRows(), so a model sees the old list replaced in a
    // single reset. The row and team signals go out afterwards, when the state is complete.
    changeRows([&] {
        m_list = std::move(list);
        m_teamRows.clear();
        m_shownTeam = -1;
        m_teamNameText.clear();
        m_searchText.clear();
        m_searchPosition = 0;
        if (isTeams()) {
            // The lists are indexed by team and slot; keep them whole even if a reader gave less.
            const auto teams = m_list.entries.size();
            // A rowsPerEntry below 1 becomes 1, which keeps the slot arithmetic t * rowsPerEntry
            // valid. Resizing fills missing names and slots with empty values, e.g. 3 teams of 4
            // players always get 12 slots.
            m_list.rowsPerEntry = std::max(m_list.rowsPerEntry, 1);
            m_list.teamNames.resize(teams);
            m_list.teamPlayers.resize(teams * m_list.rowsPerEntry);
            if (teams > 0)
                putTeamOnShow(0);
        }
        // An empty list leaves 0, the value every row operation takes as "no current row".
        m_currentRow = rowCount() > 0 ? 1 : 0;
    });
    Q_EMIT currentRowChanged(m_currentRow);
    Q_EMIT shownTeamChanged(m_shownTeam);
    // Loading counts as saved, even when the resizing above added empty names or slots.
    setModified(false);
}

void StartListEditor::close()
{
    changeRows([this] {
        // The header outlives the tournament: the header dialog keeps offering it.
        const wirs::TournamentHeader header = m_list.header;
        m_list = StartList{};
        m_list.header = header;
        m_teamRows.clear();
        m_shownTeam = -1;
        m_teamNameText.clear();
        m_searchText.clear();
        m_searchPosition = 0;
        m_currentRow = 0;
    });
    Q_EMIT currentRowChanged(m_currentRow);
    Q_EMIT shownTeamChanged(m_shownTeam);
    setModified(false);
}

bool StartListEditor::isOpen() const
{
    return m_list.isOpen();
}

TournamentKind StartListEditor::kind() const
{
    return m_list.kind;
}

int StartListEditor::rowsPerEntry() const
{
    return m_list.rowsPerEntry;
}

// Not const, because storing the shown team can rewrite the team lists and set the unsaved flag.
// Without it, edits still in the team grid would be left out of a save.
const StartList &StartListEditor::storedStartList()
{
    storeShownTeam();
    return m_list;
}

void StartListEditor::setHeader(const wirs::TournamentHeader &header)
{
    m_list.header = header;
}

bool StartListEditor::isTeams() const
{
    return m_list.kind == TournamentKind::Teams;
}

// The single place that picks the rows on show: the team grid for teams, the list's own rows
// otherwise. Every row operation works through it.
QList<PlayerRow> &StartListEditor::gridRows()
{
    return isTeams() ? m_teamRows : m_list.rows;
}

const QList<PlayerRow> &StartListEditor::gridRows() const
{
    return isTeams() ? m_teamRows : m_list.rows;
}

int StartListEditor::rowCount() const
{
    return isOpen() ? static_cast<int>(gridRows().size()) : 0;
}

const PlayerRow &StartListEditor::row(int r) const
{
    // Rows count from 1. Out of range, including 0 when nothing is current, gives the shared empty
    // row instead of failing.
    if (r < 1 || r > rowCount())
        return emptyRow();
    return gridRows()[r - 1];
}

int StartListEditor::currentRow() const
{
    return m_currentRow;
}

void StartListEditor::setCurrentRow(int r)
{
    const int count = rowCount();
    // Example: with 10 rows, 0 gives 1 and 11 gives 10; with no rows every request gives 0. No
    // signal is sent when the clamped row is already current.
    const int clamped = count == 0 ? 0 : std::clamp(r, 1, count);
    if (clamped == m_currentRow)
        return;
    m_currentRow = clamped;
    Q_EMIT currentRowChanged(m_currentRow);
}

bool StartListEditor::isModified() const
{
    return m_modified;
}

void StartListEditor::setModified(bool modified)
{
    // Only a real change emits modifiedChanged, so repeated edits do not flood the window with
    // signals.
    if (modified == m_modified)
        return;
    m_modified = modified;
    Q_EMIT modifiedChanged(m_modified);
}

void StartListEditor::clearRow()
{
    // Row operations need a current row; with 0 they do nothing and do not mark the list changed.
    if (m_currentRow < 1)
        return;
    changeRows([this] { clearPlayer(gridRows()[m_currentRow - 1]); });
    setModified(true);
}

void StartListEditor::moveDown()
{
    if (m_currentRow < 1)
        return;
    changeRows([this] {
        QList<PlayerRow> &rows = gridRows();
        // Walks from the bottom up so that each row is copied before it is overwritten. Example
        // with 5 rows and row 2 current: rows 5, 4, 3 take the players of rows 4, 3, 2, the old
        // row 5 is lost, and row 2 is cleared.
        for (auto i = rows.size() - 1; i >= m_currentRow; --i)
            copyPlayer(rows[i], rows[i - 1]);
        clearPlayer(rows[m_currentRow - 1]);
    });
    setModified(true);
}

QString StartListEditor::playerInLastRow() const
{
    const QList<PlayerRow> &rows = gridRows();
    if (rows.isEmpty())
        return {};
    const PlayerRow &last = rows.last();
    // Trims the joined text again, so a row holding only one of the two names gives that name
    // without a stray blank.
    const QString name = wirs::trimText(wirs::trimText(last[Imie]) + u' ' + wirs::trimText(last[Nazwisko]));
    if (!name.isEmpty())
        return name;
    // With no name, any filled cell from WK to ID counts. The identifier is returned when present,
    // otherwise the first filled cell, e.g. a row holding only club "AZS" gives "AZS".
    for (int column = WK; column <= ID; ++column) {
        if (!wirs::trimText(last[column]).isEmpty())
            return wirs::trimText(last[ID]).isEmpty() ? wirs::trimText(last[column])
                                                      : wirs::trimText(last[ID]);
    }
    return {};
}

void StartListEditor::removeAndMoveUp()
{
    if (m_currentRow < 1)
        return;
    changeRows([this] {
        QList<PlayerRow> &rows = gridRows();
        // Example with 5 rows and row 2 current: rows 2, 3, 4 take the players of rows 3, 4, 5 and
        // row 5 is cleared. The current player is gone and the start numbers stay in place.
        for (auto i = qsizetype(m_currentRow) - 1; i + 1 < rows.size(); ++i)
            copyPlayer(rows[i], rows[i + 1]);
        clearPlayer(rows.last());
    });
    setModified(true);
}

int StartListEditor::teamCount() const
{
    return isTeams() ? m_list.teamCount() : 0;
}

int StartListEditor::shownTeam() const
{
    return m_shownTeam;
}

QString StartListEditor::teamNumber(int team) const
{
    return team >= 0 && team < teamCount() ? m_list.entries[team] : QString();
}

QString StartListEditor::teamName(int team) const
{
    return team >= 0 && team < teamCount() ? m_list.teamNames[team] : QString();
}

void StartListEditor::setShownTeamNameText(const QString &text)
{
    m_teamNameText = text;
    // The trimmed text is compared with the stored name. Typing the stored name back does not
    // clear the flag again.
    if (isTeams() && m_shownTeam >= 0 && wirs::trimText(text) != m_list.teamNames[m_shownTeam])
        setModified(true);
}

QString StartListEditor::shownTeamNameText() const
{
    return m_teamNameText;
}

void StartListEditor::storeShownTeam()
{
    if (!isTeams() || m_shownTeam < 0)
        return;
    bool changed = false;
    const QString name = wirs::trimText(m_teamNameText);
    if (name != m_list.teamNames[m_shownTeam]) {
        m_list.teamNames[m_shownTeam] = name;
        changed = true;
    }
    // The slots of team t start at t * rowsPerEntry; with 4 players, team 2 writes slots 8 to 11.
    // Only differing cells count, so storing an untouched team leaves the flag as it was.
    const qsizetype first = qsizetype(m_shownTeam) * m_list.rowsPerEntry;
    for (qsizetype j = 0; j < m_teamRows.size(); ++j) {
        PlayerRow &stored = m_list.teamPlayers[first + j];
        if (stored != m_teamRows[j]) {
            stored = m_teamRows[j];
            changed = true;
        }
    }
    if (changed)
        setModified(true);
}

void StartListEditor::putTeamOnShow(int team)
{
    m_shownTeam = team;
    // Assumes a valid team and lists sized by load(). It emits nothing and leaves the current row
    // alone, so callers inside changeRows() set the row and emit afterwards.
    m_teamNameText = m_list.teamNames[team];
    const qsizetype first = qsizetype(team) * m_list.rowsPerEntry;
    // The grid gets its own list, so grid edits leave teamPlayers unchanged until the team is
    // stored.
    m_teamRows = m_list.teamPlayers.mid(first, m_list.rowsPerEntry);
}

void StartListEditor::showTeam(int team)
{
    if (!isTeams())
        return;
    // The shown team is stored even when the requested team is invalid; such a request saves the
    // grid's edits and keeps the same team on show.
    storeShownTeam();
    if (team < 0 || team >= teamCount())
        return;
    changeRows([&] {
        putTeamOnShow(team);
        m_currentRow = 1;
    });
    Q_EMIT shownTeamChanged(m_shownTeam);
    Q_EMIT currentRowChanged(m_currentRow);
}

int StartListEditor::findTeam(const QString &numberText) const
{
    // Entries are compared exactly as text, so " a1 " finds team "A1" but "01" does not find team
    // "1".
    const QString number = wirs::upperText(wirs::trimText(numberText));
    for (int t = 0; t < teamCount(); ++t) {
        if (m_list.entries[t] == number)
            return t;
    }
    return -1;
}

PlayerRow StartListEditor::rowFromRecord(const wirs::PlayerRecord &record)
{
    using wirs::Field;
    PlayerRow row;
    row[Imie] = record[Field::IMIE];
    row[Nazwisko] = record[Field::NAZWISKO];
    row[WK] = coefficientText(record[Field::WK]);
    row[Okr] = record[Field::OKREG];
    row[Info] = record[Field::INFO];
    row[Klub] = record[Field::KLUB];
    row[ID] = record[Field::ID];
    return row;
}

bool StartListEditor::isOnListElsewhere(const QString &id) const
{
    const QList<PlayerRow> &rows = gridRows();
    for (qsizetype r = 0; r < rows.size(); ++r) {
        // The current grid row is skipped because it is the one about to be overwritten. An empty
        // identifier matches any other row whose ID cell is empty.
        if (r != m_currentRow - 1 && rows[r][ID] == id)
            return true;
    }
    if (!isTeams())
        return false;
    // Every stored slot but the one being filled: the other teams, and the team shown as it was
    // last stored besides its grid as it stands now.
    const qsizetype target = qsizetype(m_shownTeam) * m_list.rowsPerEntry + m_currentRow - 1;
    for (qsizetype i = 0; i < m_list.teamPlayers.size(); ++i) {
        if (i != target && m_list.teamPlayers[i][ID] == id)
            return true;
    }
    return false;
}

StartListEditor::CopyResult StartListEditor::copyFromRegister(const wirs::PlayerRecord &record,
                                                              QString *message)
{
    // Without a tournament, or without a row to fill, there is nothing to copy into.
    if (!isOpen() || m_currentRow < 1)
        return CopyResult::NoTournament;
    const PlayerRow &target = gridRows()[m_currentRow - 1];
    // The duplicate test comes before any change, so a refused copy leaves the row, the flag and
    // the current row untouched.
    if (isOnListElsewhere(record[wirs::Field::ID])) {
        if (message)
            *message = target[Imie] + u' ' + target[Nazwisko] + u'\n' + u"Ten zawodnik już jest na liście!"_s;
        return CopyResult::Duplicate;
    }
    const PlayerRow values = rowFromRecord(record);
    PlayerRow copied = target;
    bool changed = false;
    // Cells are compared after trimming, so a cell that differs only in blanks keeps its own text.
    // The rows are reset and the list marked changed only when some cell really differs.
    for (int c = FirstPlayerColumn; c < ColumnCount; ++c) {
        if (wirs::trimText(target[c]) != values[c]) {
            copied[c] = values[c];
            changed = true;
        }
    }
    if (changed) {
        changeRows([&] { gridRows()[m_currentRow - 1] = copied; });
        setModified(true);
    }
    // Moving on lets the director fill the list player after player.
    setCurrentRow(m_currentRow + 1);
    return CopyResult::Copied;
}

const PlayerRow &StartListEditor::currentPlayerInList(int list) const
{
    const int perTeam = m_list.rowsPerEntry;
    // Slot `list` belongs to team list / perTeam. For the shown team, grid row list % perTeam is
    // read instead; e.g. with 4 per team, slot 9 of shown team 2 reads the grid's second row.
    if (list / perTeam == m_shownTeam)
        return m_teamRows[list % perTeam];
    return m_list.teamPlayers[list];
}

std::optional<StartListEditor::SearchHit> StartListEditor::search(const QString &text, QString *message)
{
    if (!isOpen())
        return std::nullopt;
    m_searchText = wirs::trimText(text);
    // The position starts at the beginning: 0 for the team-player lists, which count from 0, and 1
    // for grid rows, which count from 1.
    m_searchPosition = isTeams() ? 0 : 1;
    if (m_searchText.isEmpty())
        return std::nullopt;
    // Any text that parses as an integer is taken as a number. Zero or a negative number ends the
    // search with no hit and no message.
    if (const std::optional<int> number = wirs::parseInteger(m_searchText)) {
        // A number is looked up once; "Szukaj dalej" only ever goes on with a name.
        m_searchText.clear();
        if (*number <= 0)
            return std::nullopt;
        return searchByNumber(*number, message);
    }
    return searchByName(message);
}

std::optional<StartListEditor::SearchHit> StartListEditor::searchNext(QString *message)
{
    if (!isOpen() || m_searchText.isEmpty())
        return std::nullopt;
    return searchByName(message);
}

std::optional<StartListEditor::SearchHit> StartListEditor::searchByNumber(int number, QString *message)
{
    // The number is compared as its plain decimal text with the stored entry numbers.
    const QString text = QString::number(number);
    if (isTeams()) {
        for (int t = 0; t < teamCount(); ++t) {
            if (m_list.entries[t] == text) {
                // showTeam() stores the team on show and shows the hit with row 1 current; the hit
                // reports that row.
                showTeam(t);
                return SearchHit{t, m_currentRow, {}};
            }
        }
    } else {
        // Only column NR is compared, and it holds the number on the first row of each entry.
        for (int r = 1; r <= rowCount(); ++r) {
            if (row(r)[NR] == text) {
                setCurrentRow(r);
                return SearchHit{-1, r, {}};
            }
        }
    }
    if (message)
        *message = u"Nie ma takiego numeru: "_s + text;
    return std::nullopt;
}

std::optional<StartListEditor::SearchHit> StartListEditor::searchByName(QString *message)
{
    // Case-insensitive substring match on the surname alone, e.g. "kow" finds both "Kowalski" and
    // "Nowakowska".
    const QString needle = wirs::upperText(m_searchText);
    if (isTeams()) {
        const int perTeam = m_list.rowsPerEntry;
        const int lists = static_cast<int>(m_list.teamPlayers.size());
        // Slots are read through currentPlayerInList(), so unsaved edits in the shown team are
        // searched too. showTeam() then stores that team before it moves.
        for (int i = std::max(m_searchPosition, 0); i < lists; ++i) {
            const QString surname = currentPlayerInList(i)[Nazwisko];
            if (!wirs::upperText(surname).contains(needle))
                continue;
            const int team = i / perTeam;
            showTeam(team);
            setCurrentRow(i % perTeam + 1);
            // The next search starts just after this hit. Example: a hit in slot 9 shows team 2,
            // row 2 with 4 per team, and "Szukaj dalej" starts at slot 10.
            m_searchPosition = i + 1;
            return SearchHit{team, m_currentRow, surname};
        }
    } else {
        for (int r = std::max(m_searchPosition, 1); r <= rowCount(); ++r) {
            const QString &surname = row(r)[Nazwisko];
            if (!wirs::upperText(surname).contains(needle))
                continue;
            setCurrentRow(r);
            // Same as for teams, counted in grid rows: a hit on row 7 makes the next search start
            // at row 8.
            m_searchPosition = r + 1;
            return SearchHit{-1, r, surname};
        }
    }
    // The position is not reset when nothing is found, so repeating "Szukaj dalej" keeps reporting
    // not found.
    if (message)
        *message = u"Nie znaleziono: "_s + m_searchText;
    return std::nullopt;
}

} // namespace startel
