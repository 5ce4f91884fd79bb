/*
 * Runs StartListModel over a StartListEditor under Qt's QAbstractItemModelTester and checks how
 * the model tells views of changes. The editor holds the rows; the model reads them, and any
 * command that changes what the grid shows must do so between modelAboutToBeReset and modelReset.
 * ResetWitness snapshots the whole model with shownBy on each of those signals, and the test
 * compares the snapshots with what the model showed before and after each command. The StartList
 * builders supply pairs, teams, empty and individual tournaments to load.
 */
#include "StartListModel.h"
#include "ModelWarningsFail.h"
#include "StartListEditor.h"

#include <QAbstractItemModelTester>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using startel::PlayerRow;
using startel::StartList;
using startel::StartListEditor;
using startel::StartListModel;
using startel::TournamentKind;
using wirs::test::ModelWarningsFail;

namespace {

// Everything the grid shows of the model: each cell's text, and which start numbers stand on
// the coloured ground.
struct Shown {
    // One string list per row, cells in column order.
    QList<QStringList> rows;
    // Per row, whether the NR cell has any background role value.
    QList<bool> coloured;
    bool operator==(const Shown &) const = default;
};

Shown shownBy(const QAbstractItemModel &model)
{
    Shown shown;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c)
            cells << model.index(r, c).data().toString();
        shown.rows << cells;
        shown.coloured << model.index(r, startel::NR).data(Qt::BackgroundRole).isValid();
    }
    return shown;
}

// The editor numbers its rows from 1, so 1 to rowCount reads all of them.
QList<QStringList> rowsOf(const StartListEditor &editor)
{
    QList<QStringList> rows;
    for (int r = 1; r <= editor.rowCount(); ++r) {
        const PlayerRow &row = editor.row(r);
        rows << QStringList(row.begin(), row.end());
    }
    return rows;
}

// Prints a Shown as one line per row with cells joined by |, so a failed comparison shows both
// grids.
std::ostream &operator<<(std::ostream &out, const Shown &shown)
{
    for (const QStringList &row : shown.rows)
        out << '\n' << row.join(u'|').toStdString();
    return out << "\n(" << shown.rows.size() << " rows)";
}

// What the model showed at each moment a view can look: when a reset begins, a view still holds
// the old rows and may ask for them; when it ends, the new ones must all be there.
struct ResetWitness {
    QList<Shown> atBegin;
    QList<Shown> atEnd;

    explicit ResetWitness(const StartListModel &model)
    {
        // The lambdas hold this and the model by reference, so both must outlive any reset the
        // model emits.
        QObject::connect(&model, &QAbstractItemModel::modelAboutToBeReset,
                         [this, &model] { atBegin << shownBy(model); });
        QObject::connect(&model, &QAbstractItemModel::modelReset,
                         [this, &model] { atEnd << shownBy(model); });
    }
};

// Every field of player k carries k, so rows of different players never compare equal; ID is 10000
// + k.
PlayerRow player(int k, const QString &surname)
{
    PlayerRow row;
    row[startel::Imie] = u"Imię%1"_s.arg(k);
    row[startel::Nazwisko] = surname;
    row[startel::WK] = u"%1.5"_s.arg(k);
    row[startel::Okr] = u"D%1"_s.arg(k);
    row[startel::Info] = u"I%1"_s.arg(k);
    row[startel::Klub] = u"Klub%1"_s.arg(k);
    row[startel::ID] = QString::number(10000 + k);
    return row;
}

// Pairs 1 to 4, the last one without players.
StartList pairsList()
{
    StartList list;
    list.tournamentPath = u"/turnieje/PARY.INF"_s;
    list.kind = TournamentKind::Pairs;
    list.rowsPerEntry = 2;
    const QStringList surnames = {u"Nowak"_s, u"Kot"_s, u"Lis"_s, u"Wróbel"_s, u"Sowa"_s, u"Żak"_s};
    // Eight rows for four pairs; rows 7 and 8 are empty, so pair 4 has no players.
    for (int k = 1; k <= 8; ++k)
        list.rows << (k <= surnames.size() ? player(k, surnames[k - 1]) : PlayerRow{});
    for (int b = 0; b < 4; ++b) {
        list.entries << QString::number(b + 1);
        // NR stands only on the first row of each pair: rows 0, 2, 4 and 6.
        list.rows[2 * b][startel::NR] = QString::number(b + 1);
    }
    return list;
}

// Teams 3 and 10 of four players.
StartList teamsList()
{
    StartList list;
    list.tournamentPath = u"/turnieje/TEAMY.TIN"_s;
    list.kind = TournamentKind::Teams;
    // Players 1 to 4 and 5 to 8 go into teamPlayers; rows is left empty here.
    list.rowsPerEntry = 4;
    list.entries = {u"3"_s, u"10"_s};
    list.teamNames = {u"Orły"_s, u"Sokoły"_s};
    for (int k = 1; k <= 8; ++k)
        list.teamPlayers << player(k, u"Gracz%1"_s.arg(k));
    return list;
}

// A pairs tournament nobody has entered yet.
StartList emptyPairsList()
{
    StartList list;
    list.tournamentPath = u"/turnieje/PUSTY.INF"_s;
    list.kind = TournamentKind::Pairs;
    // No entries and no rows.
    list.rowsPerEntry = 2;
    return list;
}

// Players 1 to 11, one entry each.
StartList individualList()
{
    StartList list;
    list.tournamentPath = u"/turnieje/SOLO.IND"_s;
    list.kind = TournamentKind::Individual;
    // Each row carries its own entry number in NR.
    for (int k = 1; k <= 11; ++k) {
        list.entries << QString::number(k);
        list.rows << player(k, u"Solo%1"_s.arg(k));
        list.rows.last()[startel::NR] = QString::number(k);
    }
    return list;
}

// Only ID, IMIE, NAZWISKO, WK and OKREG are set; the other fields stay empty.
wirs::PlayerRecord record(const QString &id, const QString &surname)
{
    wirs::PlayerRecord r;
    r[wirs::Field::ID] = id;
    r[wirs::Field::IMIE] = u"Anna"_s;
    r[wirs::Field::NAZWISKO] = surname;
    r[wirs::Field::WK] = u"3"_s;
    r[wirs::Field::OKREG] = u"WP"_s;
    return r;
}

// Every command that changes the grid, one after another as a director would give them, under
// Qt's model tester. Whatever the model shows changes only inside a reset: a view reading it when
// a reset begins still finds the rows it had, and when it ends finds those of the editor.
TEST(StartListModelTest, ChangesItsRowsOnlyInsideAReset)
{
    ModelWarningsFail warningsFail;
    StartListEditor editor;
    StartListModel model(editor);
    // In Warning mode the tester reports what it finds as warnings instead of aborting.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    ResetWitness witness(model);

    const struct {
        const char *command;
        std::function<void()> act;
        // Whether the command must change the rows; a command marked false must emit no reset and
        // leave the model showing the same.
        bool changesRows;
    } steps[] = {
        {"open pairs", [&] { editor.load(pairsList()); }, true},
        {"move to row 3", [&] { editor.setCurrentRow(3); }, false},
        {"clear the row", [&] { editor.clearRow(); }, true},
        {"move down", [&] { editor.moveDown(); }, true},
        {"remove and move up", [&] { editor.removeAndMoveUp(); }, true},
        {"copy a register player", [&] { editor.copyFromRegister(record(u"20001"_s, u"Zięba"_s)); }, true},
        {"copy the same player again",
         [&] {
             // A second copy of player 20001 onto row 3 must change nothing, so it emits no reset.
             editor.setCurrentRow(3);
             editor.copyFromRegister(record(u"20001"_s, u"Zięba"_s));
         },
         false},
        {"search by number", [&] { editor.search(u"4"_s); }, false},
        {"open teams", [&] { editor.load(teamsList()); }, true},
        {"next team", [&] { editor.showTeam(1); }, true},
        {"type a team name", [&] { editor.setShownTeamNameText(u"Jastrzębie"_s); }, false},
        {"store the team", [&] { editor.storeShownTeam(); }, false},
        {"search a player of the other team", [&] { editor.search(u"gracz2"_s); }, true},
        {"open an individual tournament", [&] { editor.load(individualList()); }, true},
        {"remove the last row and move up",
         [&] {
             editor.setCurrentRow(11);
             editor.removeAndMoveUp();
         },
         true},
        {"close", [&] { editor.close(); }, true},
        {"clear with no tournament", [&] { editor.clearRow(); }, false},
        {"open an empty list", [&] { editor.load(emptyPairsList()); }, true},
        {"open pairs again", [&] { editor.load(pairsList()); }, true},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.command);
        // Snapshots from the previous command are dropped so each step is judged alone.
        witness.atBegin.clear();
        witness.atEnd.clear();
        const Shown before = shownBy(model);
        step.act();
        const Shown after = shownBy(model);

        // Whatever the command, the model must end up showing exactly the editor's rows.
        EXPECT_EQ(after.rows, rowsOf(editor));
        // Every beginning of a reset must have its end.
        ASSERT_EQ(witness.atBegin.size(), witness.atEnd.size());
        if (!step.changesRows) {
            EXPECT_TRUE(witness.atBegin.isEmpty());
            EXPECT_EQ(after, before);
            continue;
        }
        ASSERT_FALSE(witness.atBegin.isEmpty()) << "the grid was not told of the change";
        EXPECT_EQ(witness.atBegin.first(), before) << "the reset began after the rows had changed";
        // With several resets in one command, each must begin from what the previous one ended
        // with.
        for (qsizetype i = 1; i < witness.atBegin.size(); ++i)
            EXPECT_EQ(witness.atBegin[i], witness.atEnd[i - 1]) << "the rows changed between resets";
        EXPECT_EQ(witness.atEnd.last(), after) << "the reset ended before the rows had changed";
    }
}

} // namespace
