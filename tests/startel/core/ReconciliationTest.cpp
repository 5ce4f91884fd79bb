/*
 * Checks reconcile, which goes through the start list held by a StartListEditor and compares each
 * player row with the federation register, then with the local one. Rows of known players are
 * refreshed from the register, and the federation record wins. A difference from a local record
 * goes to the resolveConflict callback, and the choice it returns settles the row and the
 * register. Unknown identifiers are entered into the local register under their five-digit form or
 * the next counter value, and every problem reaches the report callback. The fixture records each
 * question and message, and fresh() gives each table case empty registers in new folders.
 */
#include "Reconciliation.h"

#include "NameCase.h"
#include "RegisterTable.h"
#include "RegisterTestSupport.h"
#include "StartListEditor.h"
#include "StartListTestSupport.h"
#include "TestEnvironment.h"
#include "TestPrinting.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>
#include <utility>

using namespace Qt::StringLiterals;
using namespace startel;
using wirs::Field;
using wirs::PlayerRecord;
using wirs::RegisterTable;
using wirs::test::addRecord;

namespace {

// The cells follow the PlayerRow column order: start number, first name, surname, coefficient,
// district, info, club, identifier.
PlayerRow playerRow(const QString &nr, const QString &first, const QString &surname, const QString &wk,
                    const QString &district, const QString &info, const QString &club, const QString &id)
{
    return {nr, first, surname, wk, district, info, club, id};
}

// Cells 1 to 7, the part of a row the registers speak about.
QStringList cells(const PlayerRow &row)
{
    // Leaves out the start number, so the comparisons ignore it.
    return {row[Imie], row[Nazwisko], row[WK], row[Okr], row[Info], row[Klub], row[ID]};
}

// ID to KLUB, the part of a record a start list shows.
QStringList fields(const PlayerRecord &record)
{
    // The seven fields from ID to KLUB, in record order; the reduced and paid flags after them are
    // left out.
    QStringList out;
    for (int f = int(Field::ID); f <= int(Field::KLUB); ++f)
        out << record[f];
    return out;
}

// The part that every refusal message shares, between the row number and the identifier.
const QString RefusalPrefix = u": nie można zapisać zawodnika "_s;

class ReconciliationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh();
        // Records each question and answers with the answer field, so a case chooses the outcome
        // by setting answer before run().
        callbacks.resolveConflict = [this](const PlayerRow &row, const PlayerRecord &record) {
            conflicts.append({row, record});
            return answer;
        };
        callbacks.report = [this](const QString &message) { messages << message; };
    }

    // Empty registers in new folders, nothing asked or said yet: a new start for each case of a
    // table.
    void fresh()
    {
        // The generation number gives each call new folder names, so no record from an earlier
        // case carries over.
        ++m_generation;
        openRegister(federation, u"zoza"_s);
        openRegister(local, u"lokalna"_s);
        counter = 90000;
        answer = ConflictChoice::RegisterIsRight;
        conflicts.clear();
        messages.clear();
    }

    void openRegister(RegisterTable &table, const QString &name)
    {
        const QString dir = env.makeDir(name + QString::number(m_generation));
        // Closes whatever the table had open before the new register is created and opened in its
        // place.
        table.close();
        RegisterTable::create(dir);
        table.open(dir);
    }

    // A pairs tournament holding the rows; the start numbers go on every other row.
    void loadPairs(QList<PlayerRow> rows)
    {
        editor.load(test::pairsOf(env.filePath(u"P.INF"_s), std::move(rows)));
    }

    // A teams tournament of two-player teams numbered from 1.
    void loadTeams(const QList<PlayerRow> &players)
    {
        StartList list;
        list.tournamentPath = env.filePath(u"D.TIN"_s);
        list.kind = TournamentKind::Teams;
        list.rowsPerEntry = 2;
        for (qsizetype t = 0; t < players.size() / 2; ++t) {
            list.entries << QString::number(t + 1);
            list.teamNames << u"Team "_s + QString::number(t + 1);
        }
        list.teamPlayers = players;
        editor.load(std::move(list));
    }

    // reconcile takes the counter by reference; the tests read it afterwards to see which
    // identifiers were handed out.
    void run() { reconcile(editor, federation, local, counter, callbacks); }

    QStringList localFields(const QString &id) const
    {
        const auto record = local.findById(id);
        // An empty list when the identifier is absent, so the comparisons fail rather than
        // dereference nothing.
        return record ? fields(*record) : QStringList();
    }

    wirs::test::TestEnvironment env;
    RegisterTable federation;
    RegisterTable local;
    StartListEditor editor;
    int counter = 90000;
    ReconciliationCallbacks callbacks;
    ConflictChoice answer = ConflictChoice::RegisterIsRight;
    QList<std::pair<PlayerRow, PlayerRecord>> conflicts;
    QStringList messages;

private:
    int m_generation = 0;
};

// --- players that no register knows -------------------------------------------------------------

TEST_F(ReconciliationTest, UnknownPlayerIsEnteredUnderTheIdentifierTheListGives)
{
    // The cases trace the rules. 123 and a padded 77 are zero-padded to 00123 and 00077. 95000
    // raises the counter to 95000, while 89999 is below the counter and leaves it. 12a is illegal,
    // so it is reported and entered as 00000. A blank cell enters nobody.
    const struct {
        QString cell;
        QString stored; // the identifier entered; empty when nothing is
        int counter;
        QStringList messages;
    } cases[] = {
        {u"123"_s, u"00123"_s, 90000, {}},
        {u" 77\t"_s, u"00077"_s, 90000, {}},
        {u"95000"_s, u"95000"_s, 95000, {}},
        {u"89999"_s, u"89999"_s, 90000, {}},
        {u"12a"_s,
         u"00000"_s,
         90000,
         {u"Nielegalny identyfikator \"12a\" zmieniony na \"00000\" w wierszu 1"_s}},
        {u"  "_s, QString(), 90000, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell.toStdString());
        fresh();
        const PlayerRow row = playerRow(QString(), u" Jan "_s, u"Kowalski"_s, u" 1.5 "_s, u"MA"_s, QString(),
                                        u" AZS "_s, c.cell);
        loadPairs({row});
        run();
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(counter, c.counter);
        EXPECT_TRUE(conflicts.isEmpty());
        // Editor rows are numbered from 1, matching the row numbers in the messages.
        if (c.stored.isEmpty()) {
            EXPECT_EQ(local.recordCount(), 0);
            EXPECT_EQ(cells(editor.row(1)), cells(row));
            EXPECT_FALSE(editor.isModified());
            continue;
        }
        // Entered without the blanks around the cells.
        EXPECT_EQ(localFields(c.stored),
                  QStringList({c.stored, u"Jan"_s, u"Kowalski"_s, u"1.5"_s, u"MA"_s, QString(), u"AZS"_s}));
        // Then copied back: cells that read the same without blanks stay as they are, the
        // identifier takes the register's form.
        EXPECT_EQ(cells(editor.row(1)), QStringList({u" Jan "_s, u"Kowalski"_s, u" 1.5 "_s, u"MA"_s,
                                                     QString(), u" AZS "_s, c.stored}));
        // The row counts as changed only when the identifier's form changed; a padded 77 becoming
        // 00077 is a change, while 95000 is not.
        EXPECT_EQ(editor.isModified(), c.stored != c.cell);
    }
}

TEST_F(ReconciliationTest, EnteredPlayerWithoutCoefficientGetsZero)
{
    // 4321 is entered as 04321, and the blank coefficient is stored as 0.
    loadPairs({playerRow(QString(), u"Jan"_s, u"Kowalski"_s, u" "_s, u"MA"_s, u"K"_s, QString(), u"4321"_s)});
    run();
    EXPECT_EQ(localFields(u"04321"_s),
              QStringList({u"04321"_s, u"Jan"_s, u"Kowalski"_s, u"0"_s, u"MA"_s, u"K"_s, QString()}));
    // The copy back writes the coefficient with one decimal place.
    EXPECT_EQ(editor.row(1)[WK], u"0.0"_s);
}

// Entering 95000 raises the counter to 95000. The DifferentPlayers choice for the 90001 conflict
// then takes the next value, 95001.
TEST_F(ReconciliationTest, CounterRaisedByAnEnteredIdentifierNumbersTheNextNewPlayer)
{
    addRecord(local, {u"90001"_s, u"Jan"_s, u"Kowalski"_s, u"1"_s, u"MA"_s, QString(), u"AZS"_s});
    counter = 90001;
    answer = ConflictChoice::DifferentPlayers;
    loadPairs(
        {playerRow(QString(), u"Ewa"_s, u"Nowak"_s, u"0"_s, u"LD"_s, QString(), QString(), u"95000"_s),
         playerRow(QString(), u"Jan"_s, u"Kowalski"_s, u"1"_s, u"MA"_s, QString(), u"Orzeł"_s, u"90001"_s)});
    run();
    ASSERT_EQ(conflicts.size(), 1);
    EXPECT_EQ(editor.row(2)[ID], u"95001"_s);
    EXPECT_EQ(counter, 95001);
}

// Both illegal identifiers become 00000. The first is entered; the second collides with it and is
// refused. Row 3's 456 still goes in as 00456.
TEST_F(ReconciliationTest, SecondIllegalIdentifierIsRefusedWithoutAHalfRowAndTheRestGoesOn)
{
    const PlayerRow second =
        playerRow(QString(), u"Ewa"_s, u"Nowak"_s, u"0"_s, u"LD"_s, QString(), QString(), u"x"_s);
    loadPairs({playerRow(QString(), u"Jan"_s, u"Kowalski"_s, u"1"_s, u"MA"_s, QString(), QString(), u"12a"_s),
               second,
               playerRow(QString(), u"Anna"_s, u"Lis"_s, u"2"_s, u"WP"_s, QString(), QString(), u"456"_s)});
    run();
    ASSERT_EQ(messages.size(), 3) << messages.join(u'\n').toStdString();
    EXPECT_EQ(messages[0], u"Nielegalny identyfikator \"12a\" zmieniony na \"00000\" w wierszu 1"_s);
    EXPECT_EQ(messages[1], u"Nielegalny identyfikator \"x\" zmieniony na \"00000\" w wierszu 2"_s);
    // One message naming the row and the identifier, with the register's reason after it.
    const QString refusal = u"Wiersz 2"_s + RefusalPrefix + u"00000 w bazie lokalnej: "_s;
    EXPECT_TRUE(messages[2].startsWith(refusal)) << messages[2].toStdString();
    EXPECT_GT(messages[2].size(), refusal.size());

    // Two records: 00000 from row 1 and 00456 from row 3.
    EXPECT_EQ(local.recordCount(), 2);
    EXPECT_EQ(local.state(), RegisterTable::State::Browse);
    EXPECT_EQ(localFields(u"00000"_s),
              QStringList({u"00000"_s, u"Jan"_s, u"Kowalski"_s, u"1"_s, u"MA"_s, QString(), QString()}));
    EXPECT_EQ(cells(editor.row(2)), cells(second));
    EXPECT_EQ(editor.row(3)[ID], u"00456"_s);
    // Neither 0 nor 456 reaches 90000, so the counter does not move.
    EXPECT_EQ(counter, 90000);
}

// Six characters cannot be entered. The row keeps its identifier and the counter is untouched.
TEST_F(ReconciliationTest, IdentifierLongerThanFiveCharactersIsNotEntered)
{
    loadPairs(
        {playerRow(QString(), u"Jan"_s, u"Kowalski"_s, u"1"_s, u"MA"_s, QString(), QString(), u"123456"_s)});
    run();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(u"Wiersz 1"_s + RefusalPrefix + u"123456 w bazie lokalnej: "_s))
        << messages[0].toStdString();
    EXPECT_EQ(local.recordCount(), 0);
    EXPECT_EQ(counter, 90000);
    EXPECT_EQ(editor.row(1)[ID], u"123456"_s);
}

// --- players the registers know ---------------------------------------------------------------

TEST_F(ReconciliationTest, FederationRowRefreshesTheRowAndWinsOverTheLocalRegister)
{
    // The federation record and a local record share 01234. The federation one refreshes the row
    // without a question, and the local record is neither asked about nor rewritten.
    addRecord(federation, {u"01234"_s, u"Jan"_s, u"Kowalski"_s, u"12"_s, u"MA"_s, u"K"_s, u"AZS"_s});
    addRecord(federation, {u"05555"_s, u"Ewa"_s, u"Nowak"_s, u"1"_s, u"LD"_s, QString(), QString()});
    addRecord(local, {u"01234"_s, u"Janek"_s, u"Kowal"_s, u"0"_s, u"LD"_s, QString(), QString()});
    const PlayerRow twice =
        playerRow(QString(), u"Ewa"_s, u"Nowakowa"_s, u"1"_s, u"LD"_s, QString(), QString(), u"05555"_s);
    loadPairs({playerRow(u"1"_s, u"Jan"_s, u"Kowalsky"_s, u"7"_s, u"MA"_s, QString(), u"Stary"_s, u"01234"_s),
               twice, twice});
    run();
    EXPECT_TRUE(conflicts.isEmpty());
    // The start number is not a register cell and stays as the list had it.
    EXPECT_EQ(editor.row(1)[NR], u"1"_s);
    EXPECT_EQ(cells(editor.row(1)),
              QStringList({u"Jan"_s, u"Kowalski"_s, u"12.0"_s, u"MA"_s, u"K"_s, u"AZS"_s, u"01234"_s}));
    EXPECT_TRUE(editor.isModified());
    // Only the seeded local record; 05555 is a federation player, so it is never entered locally.
    EXPECT_EQ(local.recordCount(), 1);
    // The same player in two rows: each copy refuses with its own message, and both rows stay.
    ASSERT_EQ(messages.size(), 2);
    for (const QString &message : messages)
        EXPECT_EQ(message, u"Ewa Nowakowa\nTen zawodnik już jest na liście!"_s);
    EXPECT_EQ(cells(editor.row(2)), cells(twice));
    EXPECT_EQ(cells(editor.row(3)), cells(twice));
}

// Cells that already read as the register's record leave the list unmodified and raise no message.
TEST_F(ReconciliationTest, RowInTheRegistersFormIsNotAChange)
{
    addRecord(federation, {u"01234"_s, u"Jan"_s, u"Kowalski"_s, u"0.5"_s, u"MA"_s, QString(), u"AZS"_s});
    loadPairs(
        {playerRow(u"1"_s, u"Jan"_s, u"Kowalski"_s, u"0.5"_s, u"MA"_s, QString(), u"AZS"_s, u"01234"_s)});
    run();
    EXPECT_FALSE(editor.isModified());
    EXPECT_TRUE(messages.isEmpty());
}

// Coefficients are compared as numbers: 1.50 equals 1.5, and x or an empty cell read as 0. The
// start number is not compared. Every other cell must match exactly, blanks and case included.
TEST_F(ReconciliationTest, OnlyADifferenceInTheComparedCellsAsksTheDirector)
{
    addRecord(local, {u"90001"_s, u"Jan"_s, u"Kowalski"_s, u"1.5"_s, u"MA"_s, u"K"_s, u"AZS"_s});
    addRecord(local, {u"90002"_s, u"Ewa"_s, u"Nowak"_s, u"0"_s, u"LD"_s, QString(), QString()});
    const PlayerRow jan =
        playerRow(u"1"_s, u"Jan"_s, u"Kowalski"_s, u"1.5"_s, u"MA"_s, u"K"_s, u"AZS"_s, u"90001"_s);
    const PlayerRow ewa =
        playerRow(u"1"_s, u"Ewa"_s, u"Nowak"_s, u"0"_s, u"LD"_s, QString(), QString(), u"90002"_s);
    // Takes the row by value, so each case changes one cell of its own copy.
    const auto with = [](PlayerRow row, int column, const QString &text) {
        row[column] = text;
        return row;
    };
    const struct {
        const char *what;
        PlayerRow row;
        bool asks;
    } cases[] = {
        {"every cell equal", jan, false},
        {"coefficient written otherwise", with(jan, WK, u"1.50"_s), false},
        {"start number is not compared", with(jan, NR, u"7"_s), false},
        {"coefficient that is not a number reads as 0", with(ewa, WK, u"x"_s), false},
        {"empty coefficient reads as 0", with(ewa, WK, QString()), false},
        {"club", with(jan, Klub, u"Orzeł"_s), true},
        {"first name with a blank", with(jan, Imie, u"Jan "_s), true},
        {"surname case", with(jan, Nazwisko, u"KOWALSKI"_s), true},
        {"coefficient", with(jan, WK, u"2"_s), true},
        {"district", with(jan, Okr, u"LD"_s), true},
        {"info", with(jan, Info, QString()), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Only the questions are cleared; the two local records seeded above serve every case,
        // since RegisterIsRight never rewrites them.
        conflicts.clear();
        loadPairs({c.row});
        run();
        ASSERT_EQ(conflicts.size(), c.asks ? 1 : 0);
        // Dereferenced without a check because the ids of jan and ewa are both seeded above.
        const PlayerRecord expected = *local.findById(c.row[ID]);
        if (c.asks) {
            EXPECT_EQ(cells(conflicts[0].first), cells(c.row));
            EXPECT_EQ(conflicts[0].second, expected);
        }
        // Without a question, and with the register right, the row reads as the register's
        // record (the copy leaves a cell that differs only by blanks around it).
        QStringList shown = cells(editor.row(1));
        for (QString &cell : shown)
            cell = wirs::trimText(cell);
        EXPECT_EQ(shown, cells(StartListEditor::rowFromRecord(expected)));
    }
    // No case wrote a record, so both seeded records are still the only ones.
    EXPECT_EQ(local.recordCount(), 2);
    EXPECT_TRUE(messages.isEmpty());
}

// ListIsRight rewrites 90001 with the list's cells and shows the coefficient 2 as 2.0.
// RegisterIsRight copies the record into the row. DifferentPlayers moves the counter from 90007 to
// 90008, gives that identifier to the row, and enters the list's cells under it.
TEST_F(ReconciliationTest, EachConflictChoiceSettlesTheRowAndTheRegister)
{
    const QStringList registered = {u"90001"_s, u"Jan"_s, u"Kowalski"_s, u"1.5"_s, u"MA"_s, u"K"_s, u"AZS"_s};
    const PlayerRow listed =
        playerRow(u"1"_s, u"Jan"_s, u"Kowalski"_s, u"2"_s, u"MA"_s, u"K"_s, u"Orzeł"_s, u"90001"_s);
    const QStringList listedInRegister = {u"90001"_s, u"Jan"_s, u"Kowalski"_s, u"2"_s,
                                          u"MA"_s,    u"K"_s,   u"Orzeł"_s};
    const struct {
        ConflictChoice choice;
        QStringList rowAfter;
        QStringList registerRowAfter;
        QString newId; // choice 3: the identifier of the new local row
    } cases[] = {
        {ConflictChoice::ListIsRight,
         {u"Jan"_s, u"Kowalski"_s, u"2.0"_s, u"MA"_s, u"K"_s, u"Orzeł"_s, u"90001"_s},
         listedInRegister,
         QString()},
        {ConflictChoice::RegisterIsRight,
         {u"Jan"_s, u"Kowalski"_s, u"1.5"_s, u"MA"_s, u"K"_s, u"AZS"_s, u"90001"_s},
         registered,
         QString()},
        {ConflictChoice::DifferentPlayers,
         {u"Jan"_s, u"Kowalski"_s, u"2.0"_s, u"MA"_s, u"K"_s, u"Orzeł"_s, u"90008"_s},
         registered,
         u"90008"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.choice));
        fresh();
        addRecord(local, registered);
        counter = 90007;
        answer = c.choice;
        loadPairs({listed});
        run();
        ASSERT_EQ(conflicts.size(), 1);
        EXPECT_EQ(cells(conflicts[0].first), cells(listed));
        EXPECT_EQ(fields(conflicts[0].second), registered);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
        EXPECT_EQ(cells(editor.row(1)), c.rowAfter);
        EXPECT_EQ(editor.row(1)[NR], u"1"_s);
        EXPECT_EQ(localFields(u"90001"_s), c.registerRowAfter);
        if (c.newId.isEmpty()) {
            EXPECT_EQ(local.recordCount(), 1);
            EXPECT_EQ(counter, 90007);
        } else {
            EXPECT_EQ(local.recordCount(), 2);
            EXPECT_EQ(counter, 90008);
            // The new record holds the list's cells under the new identifier.
            QStringList expected = listedInRegister;
            expected[0] = c.newId;
            EXPECT_EQ(localFields(c.newId), expected);
        }
        EXPECT_TRUE(editor.isModified());
    }
}

// The list's cells are written as they stand: the empty info stays empty, and 1,5 is not a number,
// so it is stored as 0.
TEST_F(ReconciliationTest, ListIsRightTakesTheCellsAsTheyStand)
{
    addRecord(local, {u"90001"_s, u"Jan"_s, u"Kowalski"_s, u"1.5"_s, u"MA"_s, u"K"_s, u"AZS"_s});
    answer = ConflictChoice::ListIsRight;
    loadPairs(
        {playerRow(u"1"_s, u"Jan"_s, u"Kowalski"_s, u"1,5"_s, u"MA"_s, QString(), u"AZS"_s, u"90001"_s)});
    run();
    ASSERT_EQ(conflicts.size(), 1);
    // A coefficient that does not read as a number is stored as 0.
    EXPECT_EQ(localFields(u"90001"_s),
              QStringList({u"90001"_s, u"Jan"_s, u"Kowalski"_s, u"0"_s, u"MA"_s, QString(), u"AZS"_s}));
    // The copy back shows the stored 0 with one decimal place.
    EXPECT_EQ(editor.row(1)[WK], u"0.0"_s);
}

// --- refused writes in a conflict --------------------------------------------------------------

TEST_F(ReconciliationTest, RefusedWriteInAConflictIsReportedAndLeavesEverythingAsItWas)
{
    // The three refusals: a correction without a first name, refused under 90001; a new record
    // without one, refused under 90002, the counter's next value; and a counter at 99999, with no
    // identifier left.
    const QStringList registered = {u"90001"_s, u"Jan"_s, u"Kowalski"_s, u"1.5"_s, u"MA"_s, u"K"_s, u"AZS"_s};
    // No first name: the register requires one.
    const PlayerRow nameless =
        playerRow(u"1"_s, QString(), u"Kowalski"_s, u"1.5"_s, u"MA"_s, u"K"_s, u"AZS"_s, u"90001"_s);
    const PlayerRow otherClub =
        playerRow(u"1"_s, u"Jan"_s, u"Kowalski"_s, u"1.5"_s, u"MA"_s, u"K"_s, u"Orzeł"_s, u"90001"_s);
    const struct {
        const char *what;
        ConflictChoice choice;
        PlayerRow row;
        int counter;
        QString refusal; // the start of the message
        bool exact;      // the whole message
    } cases[] = {
        {"correction without a first name", ConflictChoice::ListIsRight, nameless, 90001,
         u"Wiersz 1: nie można zapisać zawodnika 90001 w bazie lokalnej: "_s, false},
        {"new player without a first name", ConflictChoice::DifferentPlayers, nameless, 90001,
         u"Wiersz 1: nie można zapisać zawodnika 90002 w bazie lokalnej: "_s, false},
        {"no identifier left", ConflictChoice::DifferentPlayers, otherClub, 99999,
         u"Wiersz 1: nie można zapisać zawodnika 90001 w bazie lokalnej: nie ma już wolnego identyfikatora "
         u"(ostatni to 99999)"_s,
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        addRecord(local, registered);
        counter = c.counter;
        answer = c.choice;
        // The second row shows that the reconciliation goes on.
        loadPairs({c.row, playerRow(QString(), u"Ewa"_s, u"Nowak"_s, u"0"_s, u"LD"_s, QString(), QString(),
                                    u"7"_s)});
        run();
        ASSERT_EQ(messages.size(), 1);
        if (c.exact)
            EXPECT_EQ(messages[0], c.refusal);
        else
            EXPECT_TRUE(messages[0].startsWith(c.refusal) && messages[0].size() > c.refusal.size())
                << messages[0].toStdString();
        // A refused write leaves the counter where it was, even in the case that had already taken
        // 90002.
        EXPECT_EQ(counter, c.counter);
        EXPECT_EQ(local.state(), RegisterTable::State::Browse);
        // Two records: the seeded 90001 plus 00007 from the second row, entered after the refusal.
        EXPECT_EQ(local.recordCount(), 2);
        EXPECT_EQ(localFields(u"90001"_s), registered);
        EXPECT_EQ(cells(editor.row(1)), cells(c.row));
        // The second row's 7 is still padded and entered, so the refusal did not stop the walk.
        EXPECT_EQ(editor.row(2)[ID], u"00007"_s);
    }
}

// --- teams ----------------------------------------------------------------------------------------

TEST_F(ReconciliationTest, TeamsTakeTheRegistersDataWithoutAskingAndKeepTheResultsInTheLists)
{
    // Teams are settled without a question: 90001's list cells differ from its record, but the
    // record's data is taken. Unlike in pairs, the unknown 555 gets the counter's next value,
    // 90005, and not 00555.
    addRecord(federation, {u"01111"_s, u"Adam"_s, u"Zając"_s, u"4"_s, u"WP"_s, QString(), u"Bridge"_s});
    addRecord(federation, {u"02222"_s, u"Ewa"_s, u"Lis"_s, u"1"_s, u"MA"_s, QString(), QString()});
    addRecord(local, {u"90001"_s, u"Anna"_s, u"Nowak"_s, u"0.5"_s, u"LD"_s, QString(), u"AZS"_s});
    // Set to 90004 so that the single new player must receive 90005.
    counter = 90004;
    loadTeams({
        playerRow(QString(), u"Adam"_s, u"Zajac"_s, u"4"_s, u"WP"_s, QString(), QString(), u"01111"_s),
        playerRow(QString(), u"Anna"_s, u"Nowak"_s, u"1"_s, u"LD"_s, u"K"_s, u"Orzeł"_s, u"90001"_s),
        playerRow(QString(), u"Piotr"_s, u"Wilk"_s, u" "_s, QString(), u"S"_s, u"Klub"_s, u" 555 "_s),
        // One player in two teams: the copy refuses him in both.
        playerRow(QString(), u"Ewa"_s, u"Lisek"_s, u"1"_s, u"MA"_s, QString(), QString(), u"02222"_s),
        playerRow(QString(), u"Ewa"_s, u"Lisek"_s, u"1"_s, u"MA"_s, QString(), QString(), u"02222"_s),
        playerRow(QString(), u"Olga"_s, u"Kot"_s, u"1"_s, u"MA"_s, QString(), QString(), QString()),
    });
    run();
    EXPECT_TRUE(conflicts.isEmpty());
    EXPECT_EQ(messages, QStringList(2, u"Ewa Lisek\nTen zawodnik już jest na liście!"_s));

    // A fresh local identifier, district "NZ" and coefficient 0 for what the entry left empty.
    EXPECT_EQ(localFields(u"90005"_s),
              QStringList({u"90005"_s, u"Piotr"_s, u"Wilk"_s, u"0"_s, u"NZ"_s, u"S"_s, u"Klub"_s}));
    // Only one player was entered, so the counter moves by one.
    EXPECT_EQ(counter, 90005);
    EXPECT_EQ(localFields(u"90001"_s),
              QStringList({u"90001"_s, u"Anna"_s, u"Nowak"_s, u"0.5"_s, u"LD"_s, QString(), u"AZS"_s}));

    // The editor is left showing the last of the three teams, counted from 0.
    EXPECT_EQ(editor.shownTeam(), 2);
    EXPECT_TRUE(editor.isModified());
    const TeamPlayers &players = editor.storedStartList().teamPlayers;
    ASSERT_EQ(players.size(), 6);
    const QList<QStringList> expected = {
        {u"Adam"_s, u"Zając"_s, u"4.0"_s, u"WP"_s, QString(), u"Bridge"_s, u"01111"_s},
        {u"Anna"_s, u"Nowak"_s, u"0.5"_s, u"LD"_s, QString(), u"AZS"_s, u"90001"_s},
        {u"Piotr"_s, u"Wilk"_s, u"0.0"_s, u"NZ"_s, u"S"_s, u"Klub"_s, u"90005"_s},
        {u"Ewa"_s, u"Lisek"_s, u"1"_s, u"MA"_s, QString(), QString(), u"02222"_s},
        {u"Ewa"_s, u"Lisek"_s, u"1"_s, u"MA"_s, QString(), QString(), u"02222"_s},
        {u"Olga"_s, u"Kot"_s, u"1"_s, u"MA"_s, QString(), QString(), QString()},
    };
    // The refused duplicate rows keep their list cells, so Lisek stays and is not replaced by the
    // register's Lis. The row without an identifier stays as it was.
    for (int i = 0; i < players.size(); ++i)
        EXPECT_EQ(cells(players[i]), expected[i]) << "entry " << i;
}

TEST_F(ReconciliationTest, TeamsReportRefusalsOfOneCauseInOneMessageAndGoOn)
{
    // With the counter at 99999, both new players would need 100000, so both are refused.
    counter = 99999;
    loadTeams({
        playerRow(QString(), u"Piotr"_s, u"Wilk"_s, u"1"_s, u"MA"_s, QString(), QString(), u"555"_s),
        playerRow(QString(), u"Ewa"_s, u"Lis"_s, u"1"_s, u"MA"_s, QString(), QString(), u"556"_s),
    });
    run();
    EXPECT_EQ(messages,
              QStringList({
                  u"Nie można zapisać zawodników w bazie lokalnej: nie ma już wolnego identyfikatora "
                  u"(ostatni to 99999)\nTeam 1, wiersz 1 (555), Team 1, wiersz 2 (556)"_s,
              }));
    EXPECT_EQ(local.recordCount(), 0);
    EXPECT_EQ(counter, 99999);
    // Nobody was entered and no identifier was replaced, so the list stays unmodified.
    EXPECT_FALSE(editor.isModified());
}

// --- registers that are closed or read-only -------------------------------------------------------

// A register that could not be opened is not one that lacks the player: nobody may be entered
// into the local register under a federation identifier because the federation register was
// missing, and one message says which register it was.
TEST_F(ReconciliationTest, AClosedRegisterIsCheckedAgainstByNobodyAndNobodyIsEntered)
{
    // In each case the federation record is the one a refreshed row 1 would copy, and the local
    // record already matches row 2.
    const QStringList member = {u"01111"_s, u"Adam"_s, u"Zając"_s, u"4"_s, u"WP"_s, QString(), u"Bridge"_s};
    const QStringList known = {u"90001"_s, u"Anna"_s, u"Nowak"_s, u"0.5"_s, u"LD"_s, QString(), u"AZS"_s};
    const QList<PlayerRow> rows = {
        playerRow(u"1"_s, u"Adam"_s, u"Zajac"_s, u"4"_s, u"WP"_s, QString(), QString(), u"01111"_s),
        playerRow(QString(), u"Anna"_s, u"Nowak"_s, u"0.5"_s, u"LD"_s, QString(), u"AZS"_s, u"90001"_s),
        playerRow(u"2"_s, u"Piotr"_s, u"Wilk"_s, u"1"_s, u"MA"_s, QString(), QString(), u"00123"_s),
        playerRow(QString(), u"Ewa"_s, u"Lis"_s, u"1"_s, u"MA"_s, QString(), QString(), u"12a"_s),
    };
    const struct {
        const char *what;
        bool federationOpen, localOpen;
        QString message;
        QString firstSurname; // what the federation row shows afterwards
        QString secondClub;   // what the local row shows afterwards
    } cases[] = {
        {"federation closed", false, true,
         u"Baza ZOZA nie jest otwarta: listy startowej nie sprawdzono z tą bazą i nikogo nie dopisano do "
         u"bazy lokalnej."_s,
         u"Zajac"_s, u"AZS"_s},
        {"local closed", true, false,
         u"Baza lokalna nie jest otwarta: listy startowej nie sprawdzono z tą bazą i nikogo do niej nie "
         u"dopisano."_s,
         u"Zając"_s, u"AZS"_s},
        {"both closed", false, false,
         u"Bazy ZOZA i lokalna nie są otwarte: listy startowej nie sprawdzono z bazami i nikogo nie dopisano "
         u"do bazy lokalnej."_s,
         u"Zajac"_s, u"AZS"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        addRecord(federation, member);
        addRecord(local, known);
        // The directory is read while the register is open, since the check at the end reopens it
        // after a possible close.
        const QString localDir = local.directory();
        if (!c.federationOpen)
            federation.close();
        if (!c.localOpen)
            local.close();
        loadPairs(rows);
        run();
        EXPECT_EQ(messages, QStringList{c.message});
        // No counter value is used, because nobody may be entered while either register is closed.
        EXPECT_EQ(counter, 90000);
        EXPECT_EQ(editor.row(1)[Nazwisko], c.firstSurname);
        EXPECT_EQ(editor.row(2)[Klub], c.secondClub);
        // The two players no open register knows stay as the list has them.
        EXPECT_EQ(cells(editor.row(3)), cells(rows[2]));
        EXPECT_EQ(cells(editor.row(4)), cells(rows[3]));
        // The local register holds exactly what it held.
        RegisterTable reopened;
        reopened.open(localDir);
        EXPECT_EQ(reopened.recordCount(), 1);
        EXPECT_EQ(fields(*reopened.findById(u"90001"_s)), known);
    }
}

// In a teams list a closed federation register also stops every entry: one message, no records,
// and identifiers left as listed.
TEST_F(ReconciliationTest, ATeamsListWithAClosedRegisterEntersNobody)
{
    federation.close();
    loadTeams({
        playerRow(QString(), u"Piotr"_s, u"Wilk"_s, u"1"_s, u"MA"_s, QString(), QString(), u"00555"_s),
        playerRow(QString(), u"Ewa"_s, u"Lis"_s, u"1"_s, u"MA"_s, QString(), QString(), u"00556"_s),
    });
    run();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(local.recordCount(), 0);
    EXPECT_EQ(counter, 90000);
    // 00555 keeps its list form because no entry, and so no write back, took place.
    EXPECT_EQ(editor.storedStartList().teamPlayers[0][ID], u"00555"_s);
}

// findById throws a Closed error rather than returning nothing. This is what lets a closed
// register be told apart from a register that lacks the player.
TEST_F(ReconciliationTest, AClosedRegisterCannotBeTakenForOneThatLacksThePlayer)
{
    federation.close();
    try {
        (void)federation.findById(u"01111"_s);
        ADD_FAILURE() << "a lookup in a closed register answered";
    } catch (const wirs::DatabaseError &e) {
        EXPECT_EQ(e.kind(), wirs::DatabaseErrorKind::Closed);
    }
}

} // namespace
