/*
 * Tests StartListEditor: loading and closing, the row operations, the team navigator, copying a
 * register record into a row, and search by number or by name. The fixtures build a pairs list of
 * three entries in six rows and a teams list of two teams of six. In both, each cell names its
 * player, so a test can see exactly which player sits where. SignalLog records every signal the
 * editor emits; many tests attach it only after set-up so it sees just the step under test. For
 * teams the grid shows one team at a time, and the tests check when grid and name are stored back
 * into the list.
 */
#include "StartListEditor.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using startel::PlayerRow;
using startel::StartList;
using startel::StartListEditor;
using startel::TournamentKind;
using CopyResult = startel::StartListEditor::CopyResult;

namespace {

// Player k: every cell of columns 1 to 7 tells whose it is, so that a row moved whole can be
// told from one moved in part.
PlayerRow player(int k, const QString &surname = {})
{
    // For k = 3 this gives WK "3.5" and ID "10003". The surname replaces Nazwisko only when
    // non-empty, and NR stays empty.
    PlayerRow row;
    row[startel::Imie] = u"Imię%1"_s.arg(k);
    row[startel::Nazwisko] = surname.isEmpty() ? u"Gracz%1"_s.arg(k) : surname;
    row[startel::WK] = u"%1.5"_s.arg(k);
    row[startel::Okr] = u"D%1"_s.arg(k);
    row[startel::Info] = u"I%1"_s.arg(k);
    row[startel::Klub] = u"Klub%1"_s.arg(k);
    row[startel::ID] = u"%1"_s.arg(10000 + k);
    return row;
}

// Pairs 1, 5 and 12: players 1 to 6 in grid rows 1 to 6.
StartList pairsList(const QStringList &surnames = {})
{
    // Only rows 0, 2 and 4 get a start number; the second player of each pair has an empty NR.
    StartList list;
    list.tournamentPath = u"/turnieje/PARY.INF"_s;
    list.kind = TournamentKind::Pairs;
    list.rowsPerEntry = 2;
    list.entries = {u"1"_s, u"5"_s, u"12"_s};
    for (int k = 1; k <= 6; ++k)
        list.rows.append(player(k, surnames.value(k - 1)));
    list.rows[0][startel::NR] = u"1"_s;
    list.rows[2][startel::NR] = u"5"_s;
    list.rows[4][startel::NR] = u"12"_s;
    return list;
}

// The NR column every pairs test expects. No row operation may change it.
const QStringList PairNumbers = {u"1"_s, u""_s, u"5"_s, u""_s, u"12"_s, u""_s};

// Teams 3 and 10 of six players: team 3 holds players 1 to 6, team 10 players 7 to 12.
StartList teamsList(const QStringList &surnames = {})
{
    // teamPlayers is flat: slots 0 to 5 are team 3 and slots 6 to 11 are team 10. NR is never set,
    // so a team grid shows an empty number column.
    StartList list;
    list.tournamentPath = u"/turnieje/TEAMY.TIN"_s;
    list.kind = TournamentKind::Teams;
    list.rowsPerEntry = 6;
    list.entries = {u"3"_s, u"10"_s};
    list.teamNames = {u"Orły"_s, u"Sokoły"_s};
    for (int k = 1; k <= 12; ++k)
        list.teamPlayers.append(player(k, surnames.value(k - 1)));
    return list;
}

// ZNIZKA and SKLADKA have no grid column; RecordReadsAsARow expects them left out of the row.
wirs::PlayerRecord record(const QString &id, const QString &firstName, const QString &surname,
                          const QString &coefficient)
{
    wirs::PlayerRecord r;
    r[wirs::Field::ID] = id;
    r[wirs::Field::IMIE] = firstName;
    r[wirs::Field::NAZWISKO] = surname;
    r[wirs::Field::WK] = coefficient;
    r[wirs::Field::OKREG] = u"WP"_s;
    r[wirs::Field::INFO] = u"J"_s;
    r[wirs::Field::KLUB] = u"AZS"_s;
    r[wirs::Field::ZNIZKA] = u"T"_s;
    r[wirs::Field::SKLADKA] = u"2024"_s;
    return r;
}

// The register record that reads as the player of `row`.
wirs::PlayerRecord recordOf(const PlayerRow &row)
{
    // player()'s WK already has one decimal, for example "4.5", so
    // rowFromRecord(recordOf(player(k))) gives back player(k) with empty NR.
    wirs::PlayerRecord r =
        record(row[startel::ID], row[startel::Imie], row[startel::Nazwisko], row[startel::WK]);
    r[wirs::Field::OKREG] = row[startel::Okr];
    r[wirs::Field::INFO] = row[startel::Info];
    r[wirs::Field::KLUB] = row[startel::Klub];
    return r;
}

// What the editor told the window.
struct SignalLog {
    int rowsChanged = 0;
    QList<int> currentRows;
    QList<bool> modified;
    QList<int> teams;

    // Connections are made here, so signals emitted before the log exists are not recorded.
    explicit SignalLog(StartListEditor &editor)
    {
        // Only counted, since the tests need only to know that rowsChanged fired.
        QObject::connect(&editor, &StartListEditor::rowsChanged, [this] { ++rowsChanged; });
        QObject::connect(&editor, &StartListEditor::currentRowChanged, [this](int r) { currentRows << r; });
        QObject::connect(&editor, &StartListEditor::modifiedChanged, [this](bool m) { modified << m; });
        QObject::connect(&editor, &StartListEditor::shownTeamChanged, [this](int t) { teams << t; });
    }
};

QStringList column(const StartListEditor &editor, int c)
{
    QStringList texts;
    // Grid rows are 1-based, 1 to rowCount().
    for (int r = 1; r <= editor.rowCount(); ++r)
        texts << editor.row(r)[c];
    return texts;
}

// Load -------------------------------------------------------------------------------------------

TEST(StartListEditorLoad, PairsShowEveryRow)
{
    StartListEditor editor;
    SignalLog log(editor);
    editor.load(pairsList());
    EXPECT_TRUE(editor.isOpen());
    EXPECT_EQ(editor.kind(), TournamentKind::Pairs);
    EXPECT_EQ(editor.rowCount(), 6);
    EXPECT_EQ(editor.row(4)[startel::Nazwisko], u"Gracz4"_s);
    EXPECT_EQ(column(editor, startel::NR), PairNumbers);
    EXPECT_EQ(editor.currentRow(), 1);
    EXPECT_FALSE(editor.isModified());
    EXPECT_EQ(editor.shownTeam(), -1);
    EXPECT_EQ(editor.teamCount(), 0);
    // At least once; loading may emit rowsChanged more than once.
    EXPECT_GE(log.rowsChanged, 1);
    // value() on an empty list returns 0, so this also fails if currentRowChanged never fired.
    EXPECT_EQ(log.currentRows.value(log.currentRows.size() - 1), 1);
}

TEST(StartListEditorLoad, TeamsShowTheFirstTeam)
{
    StartListEditor editor;
    SignalLog log(editor);
    editor.load(teamsList());
    EXPECT_EQ(editor.teamCount(), 2);
    EXPECT_EQ(editor.shownTeam(), 0);
    EXPECT_EQ(log.teams.value(log.teams.size() - 1), 0);
    EXPECT_EQ(editor.rowCount(), 6);
    EXPECT_EQ(editor.row(1), player(1));
    EXPECT_EQ(editor.row(6), player(6));
    EXPECT_EQ(editor.shownTeamNameText(), u"Orły"_s);
    // Teams are addressed by 0-based index: team 1 is the second entry, number "10".
    EXPECT_EQ(editor.teamNumber(1), u"10"_s);
    EXPECT_EQ(editor.teamName(1), u"Sokoły"_s);
    EXPECT_EQ(editor.currentRow(), 1);
    EXPECT_FALSE(editor.isModified());
}

TEST(StartListEditorLoad, LoadingClearsTheFlagAndClosingEmptiesTheGrid)
{
    StartListEditor editor;
    SignalLog log(editor);
    editor.load(pairsList());
    editor.clearRow();
    EXPECT_TRUE(editor.isModified());
    editor.load(pairsList());
    EXPECT_FALSE(editor.isModified());
    EXPECT_EQ(editor.row(1), pairsList().rows[0]);
    editor.clearRow();
    editor.close();
    EXPECT_FALSE(editor.isOpen());
    EXPECT_FALSE(editor.isModified());
    EXPECT_EQ(editor.rowCount(), 0);
    EXPECT_EQ(editor.currentRow(), 0);
    // One value per change: clearRow set the flag, load cleared it, clearRow set it again and
    // close cleared it.
    EXPECT_EQ(log.modified, QList<bool>({true, false, true, false}));
}

// Row operations --------------------------------------------------------------------------------

enum class RowOperation { Clear, MoveDown, RemoveAndMoveUp };

struct RowOperationCase {
    const char *name;
    RowOperation operation;
    int row;
    // The player each grid row holds afterwards; 0 for an empty row.
    std::vector<int> players;
};

// players lists the occupant of grid rows 1 to 6 afterwards. MoveDown inserts an empty row at the
// current row and pushes the rest down, so the player in row 6 drops out. On the last row MoveDown
// and Remove only empty it, and Remove shifts the rows below up and leaves row 6 empty.
const RowOperationCase RowOperationCases[] = {
    {"ClearMiddle", RowOperation::Clear, 3, {1, 2, 0, 4, 5, 6}},
    {"ClearLast", RowOperation::Clear, 6, {1, 2, 3, 4, 5, 0}},
    {"MoveDownFirst", RowOperation::MoveDown, 1, {0, 1, 2, 3, 4, 5}},
    {"MoveDownMiddle", RowOperation::MoveDown, 2, {1, 0, 2, 3, 4, 5}},
    {"MoveDownLast", RowOperation::MoveDown, 6, {1, 2, 3, 4, 5, 0}},
    {"RemoveFirst", RowOperation::RemoveAndMoveUp, 1, {2, 3, 4, 5, 6, 0}},
    {"RemoveMiddle", RowOperation::RemoveAndMoveUp, 4, {1, 2, 3, 5, 6, 0}},
    {"RemoveLastOnlyEmptiesIt", RowOperation::RemoveAndMoveUp, 6, {1, 2, 3, 4, 5, 0}},
};

void run(StartListEditor &editor, RowOperation operation)
{
    switch (operation) {
    case RowOperation::Clear:
        editor.clearRow();
        break;
    case RowOperation::MoveDown:
        editor.moveDown();
        break;
    case RowOperation::RemoveAndMoveUp:
        editor.removeAndMoveUp();
        break;
    }
}

// Grid row r holds player `k` (or nothing) in columns 1 to 7, and `number` in column 0.
void expectRow(const PlayerRow &row, int k, const QString &number, int r)
{
    PlayerRow expected = k == 0 ? PlayerRow{} : player(k);
    expected[startel::NR] = number;
    EXPECT_EQ(row, expected) << "grid row " << r;
}

// Every case runs once for Pairs and once for Teams, 16 tests in all.
class RowOperations : public ::testing::TestWithParam<std::tuple<TournamentKind, RowOperationCase>> {};

TEST_P(RowOperations, MovePlayersButNeverStartNumbers)
{
    const auto &[kind, c] = GetParam();
    StartListEditor editor;
    editor.load(kind == TournamentKind::Teams ? teamsList() : pairsList());
    editor.setCurrentRow(c.row);
    // Attached after load and setCurrentRow, so log.modified must hold exactly the one change made
    // by the operation.
    SignalLog log(editor);

    run(editor, c.operation);

    // QStringList(6) is six empty strings, since a team grid never shows start numbers.
    const QStringList numbers = kind == TournamentKind::Teams ? QStringList(6) : PairNumbers;
    for (int r = 1; r <= 6; ++r)
        expectRow(editor.row(r), c.players[r - 1], numbers[r - 1], r);
    EXPECT_TRUE(editor.isModified());
    EXPECT_EQ(log.modified, QList<bool>({true}));
    EXPECT_GE(log.rowsChanged, 1);
    // No operation moves the cursor.
    EXPECT_EQ(editor.currentRow(), c.row);

    // storedStartList() stores the grid first, so for teams the grid shows up in the flat player
    // list.
    const StartList stored = editor.storedStartList();
    if (kind == TournamentKind::Teams) {
        // The grid reaches the lists of the team shown; the other team is untouched.
        for (int j = 0; j < 6; ++j) {
            EXPECT_EQ(stored.teamPlayers[j], editor.row(j + 1)) << "slot " << j;
            EXPECT_EQ(stored.teamPlayers[6 + j], player(7 + j)) << "slot " << 6 + j;
        }
    } else {
        for (int r = 1; r <= 6; ++r)
            EXPECT_EQ(stored.rows[r - 1], editor.row(r)) << "grid row " << r;
    }
}

INSTANTIATE_TEST_SUITE_P(StartListEditor, RowOperations,
                         ::testing::Combine(::testing::Values(TournamentKind::Pairs, TournamentKind::Teams),
                                            ::testing::ValuesIn(RowOperationCases)),
                         [](const auto &info) {
                             const bool teams = std::get<0>(info.param) == TournamentKind::Teams;
                             return std::string(teams ? "Teams" : "Pairs") + std::get<1>(info.param).name;
                         });

TEST(StartListEditorRows, EveryOperationSetsTheFlagEvenOnAnEmptyRow)
{
    StartListEditor editor;
    editor.load(pairsList());
    editor.setCurrentRow(6);
    // Row 6 is emptied first, so each operation below acts on an empty row.
    editor.clearRow();
    for (const RowOperation operation :
         {RowOperation::Clear, RowOperation::MoveDown, RowOperation::RemoveAndMoveUp}) {
        // Reset before each operation, so each must set the flag on its own.
        editor.setModified(false);
        run(editor, operation);
        EXPECT_TRUE(editor.isModified());
    }
}

TEST(StartListEditorRows, WithoutATournamentNothingHappens)
{
    StartListEditor editor;
    SignalLog log(editor);
    for (const RowOperation operation :
         {RowOperation::Clear, RowOperation::MoveDown, RowOperation::RemoveAndMoveUp})
        run(editor, operation);
    EXPECT_FALSE(editor.isModified());
    EXPECT_EQ(log.rowsChanged, 0);
}

// With nothing loaded the cursor stays 0. With six rows it is clamped to 1 to 6, so 9 gives 6 and
// 0 gives 1.
TEST(StartListEditorRows, CurrentRowIsClamped)
{
    StartListEditor editor;
    editor.setCurrentRow(3);
    EXPECT_EQ(editor.currentRow(), 0);
    editor.load(pairsList());
    editor.setCurrentRow(9);
    EXPECT_EQ(editor.currentRow(), 6);
    editor.setCurrentRow(0);
    EXPECT_EQ(editor.currentRow(), 1);
}

// Team navigator --------------------------------------------------------------------------------

struct TeamNameCase {
    const char *name;
    QString text;
    QString stored;
    // Whether storing the typed text must set the flag.
    bool modified;
};

class TeamNameStoring : public ::testing::TestWithParam<TeamNameCase> {};

// The name is stored when showTeam moves on, and compared after stripping. So text differing only
// in blanks around it leaves the flag clear, while an all-blank text stores "" and sets it.
TEST_P(TeamNameStoring, StoresTheStrippedNameWhenMovingOn)
{
    const TeamNameCase &c = GetParam();
    StartListEditor editor;
    editor.load(teamsList());
    SignalLog log(editor);
    editor.setShownTeamNameText(c.text);
    editor.showTeam(1);
    EXPECT_EQ(editor.teamName(0), c.stored);
    EXPECT_EQ(editor.isModified(), c.modified);
    EXPECT_EQ(log.modified.size(), c.modified ? 1 : 0);
    EXPECT_EQ(editor.shownTeam(), 1);
    EXPECT_EQ(log.teams, QList<int>({1}));
    EXPECT_EQ(editor.shownTeamNameText(), u"Sokoły"_s);
}

INSTANTIATE_TEST_SUITE_P(StartListEditor, TeamNameStoring,
                         ::testing::Values(TeamNameCase{"Unchanged", u"Orły"_s, u"Orły"_s, false},
                                           TeamNameCase{"OnlyBlanksAround", u" \tOrły  "_s, u"Orły"_s, false},
                                           TeamNameCase{"Renamed", u" Orły Białe "_s, u"Orły Białe"_s, true},
                                           TeamNameCase{"Emptied", u"  "_s, u""_s, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(StartListEditorTeams, MovingOnStoresTheRowsAndShowsTheNextTeam)
{
    StartListEditor editor;
    editor.load(teamsList());
    editor.setCurrentRow(2);
    editor.clearRow();
    // The flag the operation set says nothing about storing; clear it to see the store's own.
    editor.setModified(false);
    SignalLog log(editor);

    editor.showTeam(1);
    EXPECT_TRUE(editor.isModified());
    EXPECT_EQ(editor.row(1), player(7));
    EXPECT_EQ(editor.currentRow(), 1);
    // Exactly one currentRowChanged: showing a team puts the cursor on row 1.
    EXPECT_EQ(log.currentRows, QList<int>({1}));

    // Coming back reloads team 3 from the stored list, where row 2 is still empty.
    editor.showTeam(0);
    expectRow(editor.row(2), 0, {}, 2);
    expectRow(editor.row(3), 3, {}, 3);
}

TEST(StartListEditorTeams, MovingOnWithoutChangesKeepsTheFlagClear)
{
    StartListEditor editor;
    editor.load(teamsList());
    SignalLog log(editor);
    editor.showTeam(1);
    editor.showTeam(0);
    editor.showTeam(0);
    EXPECT_FALSE(editor.isModified());
    EXPECT_TRUE(log.modified.isEmpty());
    // Showing the team already shown still emits shownTeamChanged, but it leaves the flag clear.
    EXPECT_EQ(log.teams, QList<int>({1, 0, 0}));
}

TEST(StartListEditorTeams, AnInvalidTeamOnlyStores)
{
    StartListEditor editor;
    editor.load(teamsList());
    editor.setShownTeamNameText(u"Jastrzębie"_s);
    // Indices 2 and -1 are out of range: the name is stored, but the shown team and the grid stay
    // as they were.
    for (const int team : {2, -1}) {
        editor.showTeam(team);
        EXPECT_EQ(editor.shownTeam(), 0);
    }
    EXPECT_EQ(editor.teamName(0), u"Jastrzębie"_s);
    EXPECT_TRUE(editor.isModified());
    EXPECT_EQ(editor.row(1), player(1));
}

TEST(StartListEditorTeams, StoringForSavingTakesTheTeamShown)
{
    StartListEditor editor;
    editor.load(teamsList());
    editor.showTeam(1);
    editor.setCurrentRow(6);
    editor.clearRow();
    editor.setShownTeamNameText(u" Sępy "_s);
    editor.setModified(false);

    // Takes the shown team's grid and name, and sets the flag because both changed. Slot 11 is
    // team 10's sixth player, just cleared; slot 10 is untouched.
    const StartList &stored = editor.storedStartList();
    EXPECT_TRUE(editor.isModified());
    EXPECT_EQ(stored.teamNames, QStringList({u"Orły"_s, u"Sępy"_s}));
    EXPECT_EQ(stored.teamPlayers[11], PlayerRow{});
    EXPECT_EQ(stored.teamPlayers[10], player(11));
    EXPECT_EQ(editor.shownTeam(), 1);
}

TEST(StartListEditorTeams, StoreShownTeamDoesNothingForPairs)
{
    StartListEditor editor;
    editor.load(pairsList());
    // In a pairs list both the typed team name and showTeam are ignored.
    editor.setShownTeamNameText(u"Orły"_s);
    editor.storeShownTeam();
    editor.showTeam(0);
    EXPECT_FALSE(editor.isModified());
    EXPECT_EQ(editor.shownTeam(), -1);
    EXPECT_EQ(editor.storedStartList().rows, pairsList().rows);
    EXPECT_TRUE(editor.storedStartList().teamNames.isEmpty());
}

TEST(StartListEditorTeams, FindTeamByNumberText)
{
    StartList list = teamsList();
    list.entries = {u"3"_s, u"7A"_s};
    StartListEditor editor;
    editor.load(list);
    const struct {
        QString text;
        int team;
    } cases[] = {
        {u"3"_s, 0},   {u" 3\t"_s, 0}, {u"7A"_s, 1}, {u"7a"_s, 1},  {u" 7a "_s, 1},
        {u"03"_s, -1}, {u"7"_s, -1},   {u""_s, -1},  {u"10"_s, -1},
    };
    // Matching is on the trimmed text, ignoring case, and is textual, not numeric: "03" does not
    // find "3" and "7" does not find "7A".
    for (const auto &c : cases)
        EXPECT_EQ(editor.findTeam(c.text), c.team) << c.text.toStdString();
}

// Copy of a register row ------------------------------------------------------------------------

TEST(StartListEditorCopy, RecordReadsAsARow)
{
    // WK "4" is shown as "4.0", the leading zero of the ID is kept and NR stays empty.
    const PlayerRow row = StartListEditor::rowFromRecord(record(u"01234"_s, u"Jan"_s, u"Kowalski"_s, u"4"_s));
    PlayerRow expected;
    expected[startel::Imie] = u"Jan"_s;
    expected[startel::Nazwisko] = u"Kowalski"_s;
    expected[startel::WK] = u"4.0"_s;
    expected[startel::Okr] = u"WP"_s;
    expected[startel::Info] = u"J"_s;
    expected[startel::Klub] = u"AZS"_s;
    expected[startel::ID] = u"01234"_s;
    EXPECT_EQ(row, expected);
}

TEST(StartListEditorCopy, CoefficientHasOneDecimal)
{
    const struct {
        QString stored;
        QString shown;
    } cases[] = {
        {u"12"_s, u"12.0"_s}, {u"0.5"_s, u"0.5"_s}, {u"0"_s, u"0.0"_s},
        {u""_s, u"0.0"_s},    {u"1.5"_s, u"1.5"_s}, {u"18"_s, u"18.0"_s},
    };
    // Each stored coefficient is shown with one decimal; an empty one shows as "0.0".
    for (const auto &c : cases) {
        const PlayerRow row = StartListEditor::rowFromRecord(record(u"1"_s, u"A"_s, u"B"_s, c.stored));
        EXPECT_EQ(row[startel::WK], c.shown) << c.stored.toStdString();
    }
}

TEST(StartListEditorCopy, WritesTheCellsAndMovesOn)
{
    StartListEditor editor;
    editor.load(pairsList());
    editor.setCurrentRow(2);
    SignalLog log(editor);

    // Row 2 is the second player of pair 1. After the copy the cursor moves to row 3, with a
    // single currentRowChanged.
    EXPECT_EQ(editor.copyFromRegister(record(u"90001"_s, u"Jan"_s, u"Kowalski"_s, u"12"_s)),
              CopyResult::Copied);
    PlayerRow expected = StartListEditor::rowFromRecord(record(u"90001"_s, u"Jan"_s, u"Kowalski"_s, u"12"_s));
    EXPECT_EQ(editor.row(2), expected); // cell 0 stays empty: the second player of a pair
    EXPECT_TRUE(editor.isModified());
    EXPECT_EQ(editor.currentRow(), 3);
    EXPECT_EQ(log.currentRows, QList<int>({3}));

    // Over a start number the number stays.
    EXPECT_EQ(editor.copyFromRegister(record(u"90002"_s, u"Ewa"_s, u"Nowak"_s, u"0.5"_s)),
              CopyResult::Copied);
    // Row 3 starts pair 5: the copy writes the player cells but keeps its start number.
    EXPECT_EQ(editor.row(3)[startel::NR], u"5"_s);
    EXPECT_EQ(editor.row(3)[startel::WK], u"0.5"_s);
}

TEST(StartListEditorCopy, TheSamePlayerAgainChangesNothing)
{
    StartList list = pairsList();
    // As a start-list file may give it back: blanks around, the coefficient already formatted.
    list.rows[2] = StartListEditor::rowFromRecord(record(u"90001"_s, u"Jan"_s, u"Kowalski"_s, u"12"_s));
    list.rows[2][startel::NR] = u"5"_s;
    list.rows[2][startel::Imie] = u" Jan"_s;
    list.rows[2][startel::Klub] = u"AZS  "_s;
    StartListEditor editor;
    editor.load(list);
    editor.setCurrentRow(3);
    SignalLog log(editor);

    EXPECT_EQ(editor.copyFromRegister(record(u"90001"_s, u"Jan"_s, u"Kowalski"_s, u"12"_s)),
              CopyResult::Copied);
    // Cells equal after trimming are left as they are: the row keeps its blanks, nothing is
    // flagged or redrawn, and the cursor still moves to row 4.
    EXPECT_EQ(editor.row(3), list.rows[2]);
    EXPECT_FALSE(editor.isModified());
    EXPECT_TRUE(log.modified.isEmpty());
    EXPECT_EQ(log.rowsChanged, 0);
    EXPECT_EQ(editor.currentRow(), 4);
}

TEST(StartListEditorCopy, OnlyDifferingCellsAreWritten)
{
    StartList list = pairsList();
    list.rows[0] = StartListEditor::rowFromRecord(record(u"90001"_s, u" Jan "_s, u"Kowalski"_s, u"12"_s));
    list.rows[0][startel::NR] = u"1"_s;
    list.rows[0][startel::WK] = u"12"_s; // as an older file may hold it
    StartListEditor editor;
    editor.load(list);

    editor.copyFromRegister(record(u"90001"_s, u"Jan"_s, u"Kowalski"_s, u"12"_s));
    // The first name differs only in blanks, so it is not written. WK "12" differs from "12.0" as
    // text, so it is, and the flag is set.
    EXPECT_EQ(editor.row(1)[startel::Imie], u" Jan "_s);
    EXPECT_EQ(editor.row(1)[startel::WK], u"12.0"_s);
    EXPECT_TRUE(editor.isModified());
}

TEST(StartListEditorCopy, APlayerInAnotherRowIsRefused)
{
    StartListEditor editor;
    editor.load(pairsList());
    editor.setCurrentRow(2);
    SignalLog log(editor);
    QString message;

    // ID 10005 belongs to the player in row 5.
    EXPECT_EQ(editor.copyFromRegister(record(u"10005"_s, u"Imię5"_s, u"Gracz5"_s, u"5.5"_s), &message),
              CopyResult::Duplicate);
    // The message names the player in the current row, not the one already on the list.
    EXPECT_EQ(message, u"Imię2 Gracz2\nTen zawodnik już jest na liście!"_s);
    EXPECT_EQ(editor.row(2), player(2));
    EXPECT_EQ(editor.currentRow(), 2);
    EXPECT_FALSE(editor.isModified());
    EXPECT_EQ(log.rowsChanged, 0);
    EXPECT_TRUE(log.currentRows.isEmpty());
}

TEST(StartListEditorCopy, TeamsRefuseAPlayerOfAnotherTeam)
{
    StartListEditor editor;
    editor.load(teamsList());
    editor.setCurrentRow(4);
    QString message;

    // Player 9 plays for team 10, which is not on show.
    EXPECT_EQ(editor.copyFromRegister(record(u"10009"_s, u"X"_s, u"Y"_s, u"1"_s), &message),
              CopyResult::Duplicate);
    EXPECT_EQ(message, u"Imię4 Gracz4\nTen zawodnik już jest na liście!"_s);
    EXPECT_EQ(editor.row(4), player(4));
    EXPECT_FALSE(editor.isModified());

    // A player of the team shown, in another row of the grid.
    EXPECT_EQ(editor.copyFromRegister(record(u"10001"_s, u"X"_s, u"Y"_s, u"1"_s)), CopyResult::Duplicate);

    // The player's own slot does not count against him.
    EXPECT_EQ(editor.copyFromRegister(recordOf(player(4))), CopyResult::Copied);
    EXPECT_FALSE(editor.isModified());
    EXPECT_EQ(editor.currentRow(), 5);
}

TEST(StartListEditorCopy, TheLastRowStaysCurrent)
{
    StartListEditor editor;
    editor.load(teamsList());
    editor.setCurrentRow(6);
    EXPECT_EQ(editor.copyFromRegister(record(u"90001"_s, u"Jan"_s, u"Kowalski"_s, u"12"_s)),
              CopyResult::Copied);
    // On the last row the cursor does not move on.
    EXPECT_EQ(editor.currentRow(), 6);
    EXPECT_EQ(editor.row(6)[startel::ID], u"90001"_s);
}

TEST(StartListEditorCopy, WithoutATournamentNothingIsCopied)
{
    StartListEditor editor;
    const wirs::PlayerRecord jan = record(u"90001"_s, u"Jan"_s, u"Kowalski"_s, u"12"_s);
    // Refused both before any load and after close.
    EXPECT_EQ(editor.copyFromRegister(jan), CopyResult::NoTournament);
    editor.load(pairsList());
    editor.close();
    EXPECT_EQ(editor.copyFromRegister(jan), CopyResult::NoTournament);
    EXPECT_FALSE(editor.isModified());
}

// Search ----------------------------------------------------------------------------------------

struct NumberSearchCase {
    QString text;
    int row; // 0: nothing found
    QString message;
};

TEST(StartListEditorSearch, ByNumberInPairs)
{
    // The number is trimmed and read as a value, so "012" finds pair 12. "0", "-5" and blank texts
    // find nothing and give no message. Only an absent number such as 99 is reported. Each case
    // starts with a fresh editor at row 2.
    const NumberSearchCase cases[] = {
        {u"12"_s, 5, {}},  {u" 5 "_s, 3, {}}, {u"1"_s, 1, {}},
        {u"012"_s, 5, {}}, {u"0"_s, 0, {}},   {u"-5"_s, 0, {}},
        {u""_s, 0, {}},    {u" \t"_s, 0, {}}, {u"99"_s, 0, u"Nie ma takiego numeru: 99"_s},
    };
    for (const NumberSearchCase &c : cases) {
        StartListEditor editor;
        editor.load(pairsList());
        editor.setCurrentRow(2);
        QString message;
        const auto hit = editor.search(c.text, &message);
        EXPECT_EQ(hit.has_value(), c.row != 0) << c.text.toStdString();
        EXPECT_EQ(editor.currentRow(), c.row != 0 ? c.row : 2) << c.text.toStdString();
        EXPECT_EQ(message, c.message) << c.text.toStdString();
        if (hit) {
            EXPECT_EQ(hit->row, c.row);
            EXPECT_EQ(hit->team, -1);
        }
    }
}

TEST(StartListEditorSearch, ByNumberInTeams)
{
    StartListEditor editor;
    editor.load(teamsList());
    editor.setCurrentRow(4);
    // A hit in another team switches the shown team; team 10 is team index 1, with the cursor on
    // its first row.
    const auto hit = editor.search(u"10"_s);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->team, 1);
    EXPECT_EQ(hit->row, 1);
    EXPECT_EQ(editor.shownTeam(), 1);
    EXPECT_EQ(editor.currentRow(), 1);

    QString message;
    EXPECT_FALSE(editor.search(u"4"_s, &message));
    EXPECT_EQ(message, u"Nie ma takiego numeru: 4"_s);
    EXPECT_EQ(editor.shownTeam(), 1);
}

// Given to players 1 to 6 in order, so grid row r holds Surnames[r - 1].
const QStringList Surnames = {u"Kowalski"_s, u"Nowakowska"_s, u"ŁÓDKA"_s,
                              u"Kowal"_s,    u"Strasse"_s,    u"Zięba"_s};

TEST(StartListEditorSearch, ByNameAndOn)
{
    StartListEditor editor;
    editor.load(pairsList(Surnames));
    QString message;

    // Trimmed and ignoring case, "kow" matches within Kowalski (row 1), Nowakowska (row 2) and
    // Kowal (row 4), found in that order by searchNext.
    auto hit = editor.search(u" kow "_s, &message);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->row, 1);
    EXPECT_EQ(hit->surname, u"Kowalski"_s);
    EXPECT_EQ(hit->team, -1);

    hit = editor.searchNext(&message);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->row, 2);
    EXPECT_EQ(editor.currentRow(), 2);
    hit = editor.searchNext(&message);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->row, 4);
    EXPECT_EQ(hit->surname, u"Kowal"_s);
    EXPECT_TRUE(message.isEmpty());

    for (int i = 0; i < 2; ++i) {
        message.clear();
        EXPECT_FALSE(editor.searchNext(&message));
        // The message uses the trimmed search text and repeats on each further call, and the
        // cursor stays on the last hit.
        EXPECT_EQ(message, u"Nie znaleziono: kow"_s);
        EXPECT_EQ(editor.currentRow(), 4);
    }

    // A new search starts again from the top.
    hit = editor.search(u"kow"_s);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->row, 1);
}

TEST(StartListEditorSearch, ByNameFollowsTheWindows1250Case)
{
    const struct {
        QString text;
        int row;
    } cases[] = {
        {u"łó"_s, 3},
        {u"Łódka"_s, 3},
        {u"ódk"_s, 3},
        {u"ZIĘB"_s, 6},
        {u"zięba"_s, 6},
        {u"ss"_s, 5},
        {u"owsk"_s, 2},
        // ß has no capital in Windows-1250; it must not turn into SS.
        {u"straße"_s, 0},
    };
    for (const auto &c : cases) {
        StartListEditor editor;
        editor.load(pairsList(Surnames));
        QString message;
        const auto hit = editor.search(c.text, &message);
        EXPECT_EQ(hit ? hit->row : 0, c.row) << c.text.toStdString();
        EXPECT_EQ(message, c.row ? QString() : u"Nie znaleziono: "_s + c.text) << c.text.toStdString();
    }
}

// After a search by number there is nothing for searchNext to continue. It finds nothing and says
// nothing, and the cursor stays on row 3, where pair 5 was found.
TEST(StartListEditorSearch, ANumberIsNotSearchedOn)
{
    StartListEditor editor;
    editor.load(pairsList(Surnames));
    ASSERT_TRUE(editor.search(u"kow"_s));
    ASSERT_TRUE(editor.search(u"5"_s));
    QString message;
    EXPECT_FALSE(editor.searchNext(&message));
    EXPECT_TRUE(message.isEmpty());
    EXPECT_EQ(editor.currentRow(), 3);

    // Nor is an empty search.
    ASSERT_TRUE(editor.search(u"kow"_s));
    EXPECT_FALSE(editor.search(u"  "_s, &message));
    EXPECT_FALSE(editor.searchNext(&message));
    EXPECT_TRUE(message.isEmpty());
}

TEST(StartListEditorSearch, ByNameAcrossTeams)
{
    // Index 1 is player 2, row 2 of team 3. Index 8 is player 9, slot 8, which is row 3 of team
    // 10.
    QStringList surnames(12);
    surnames[1] = u"Kowalski"_s;
    surnames[8] = u"Kowalczyk"_s;
    StartListEditor editor;
    editor.load(teamsList(surnames));
    editor.setCurrentRow(5);
    SignalLog log(editor);
    QString message;

    // The cursor is on row 5, yet the hit is row 2, so a name search starts from the first row of
    // the first team.
    auto hit = editor.search(u"KOWAL"_s, &message);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->team, 0);
    EXPECT_EQ(hit->row, 2);
    EXPECT_EQ(editor.currentRow(), 2);

    hit = editor.searchNext(&message);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->team, 1);
    EXPECT_EQ(hit->row, 3);
    EXPECT_EQ(hit->surname, u"Kowalczyk"_s);
    EXPECT_EQ(editor.shownTeam(), 1);
    EXPECT_EQ(editor.currentRow(), 3);
    EXPECT_EQ(log.teams.value(log.teams.size() - 1), 1);

    EXPECT_FALSE(editor.searchNext(&message));
    EXPECT_EQ(message, u"Nie znaleziono: KOWAL"_s);
    EXPECT_EQ(editor.shownTeam(), 1);
    EXPECT_EQ(editor.currentRow(), 3);
    EXPECT_FALSE(editor.isModified());
}

TEST(StartListEditorSearch, TeamsSeeTheGridOfTheTeamShown)
{
    StartListEditor editor;
    editor.load(teamsList());
    editor.setCurrentRow(3);
    // Copied into the shown grid only; nothing has stored it into the list yet.
    editor.copyFromRegister(record(u"90001"_s, u"Anna"_s, u"Zając"_s, u"1"_s));

    // Found in the grid, so for the team on show the search reads the grid rather than the stored
    // players.
    const auto hit = editor.search(u"zając"_s);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->team, 0);
    EXPECT_EQ(hit->row, 3);
    EXPECT_EQ(editor.row(3)[startel::Nazwisko], u"Zając"_s);
}

} // namespace
