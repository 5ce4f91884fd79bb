/*
 * Tests RegisterModel, the item model over a RegisterTable, and RegisterGrid, the view built on
 * it. The fixture creates a table in a temporary folder and adds three records. expectSameContent
 * compares every cell of the model with the table. When announced is set, it also checks that the
 * inserts, removals and resets the model signalled add up to its row count. The tests change the
 * table through index switches, edits, deletes, filters, bulk mode and close/reopen. The grid
 * tests check that the table's position and the grid's selection follow each other both ways.
 */
#include "RegisterModel.h"
#include "ModelWarningsFail.h"
#include "RegisterGrid.h"
#include "RegisterTable.h"
#include "RegisterTestSupport.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace wirs;
using namespace wirs::test;
using namespace Qt::StringLiterals;

namespace {

// The row count a view would believe in, knowing only what the model announced.
class AnnouncedRows {
public:
    explicit AnnouncedRows(const QAbstractItemModel &model) : m_rows(model.rowCount())
    {
        // Adds or subtracts the span of each announced range. For example, rows inserted from 2 to
        // 4 add 3.
        QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex &, int first, int last) { m_rows += last - first + 1; });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                         [this](const QModelIndex &, int first, int last) { m_rows -= last - first + 1; });
        // On a reset the count is re-read instead of adjusted.
        QObject::connect(&model, &QAbstractItemModel::modelReset,
                         [this, &model] { m_rows = model.rowCount(); });
    }
    int rows() const { return m_rows; }

private:
    int m_rows;
};

class RegisterModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = env.makeDir(u"reg"_s);
        RegisterTable::create(dir);
        table.open(dir);
        // The records are added out of ID order. The grid tests rely on the default order putting
        // ID 00001 at row 0 and ID 00003 at row 2.
        wirs::test::addRecord(table, {u"00003"_s, u"Jan"_s, u"Nowak"_s, u"1"_s, u"MA"_s});
        wirs::test::addRecord(table, {u"00001"_s, u"Ewa"_s, u"Łoś"_s, u"0.5"_s, u"SL"_s});
        wirs::test::addRecord(table, {u"00002"_s, u"Ola"_s, u"Adamska"_s, u"12"_s, u"MA"_s});
    }

    // The model shows exactly what the table's view holds, and announced every change of size.
    void expectSameContent(const RegisterModel &model, const RegisterTable &table)
    {
        ASSERT_EQ(model.rowCount(), table.recordCount());
        if (announced) {
            ASSERT_EQ(announced->rows(), model.rowCount());
        }
        for (int row = 0; row < model.rowCount(); ++row) {
            // Goes through fieldAt, so the comparison also holds when the model shows only some of
            // the fields.
            for (int column = 0; column < model.columnCount(); ++column)
                EXPECT_EQ(model.data(model.index(row, column)).toString(),
                          table.textAt(row, model.fieldAt(column)))
                    << "row " << row << ", column " << column;
        }
    }

    TestEnvironment env;
    QString dir;
    RegisterTable table;
    std::unique_ptr<AnnouncedRows> announced;
};

TEST_F(RegisterModelTest, FollowsEveryKindOfChangeOfTheTable)
{
    ModelWarningsFail warningsFail;
    RegisterModel model(&table);
    // In Warning mode the tester reports broken model contracts as Qt warnings instead of aborting
    // the process.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    announced = std::make_unique<AnnouncedRows>(model);
    EXPECT_EQ(model.columnCount(), FieldCount);
    expectSameContent(model, table);

    // Switching to the NA index reorders every row without inserting or removing any.
    table.selectIndex(u"NA"_s);
    expectSameContent(model, table);
    wirs::test::addRecord(table, {u"00004"_s, u"Piotr"_s, u"Bąk"_s, u"2"_s, u"DS"_s}); // into the middle
    expectSameContent(model, table);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    table.edit();
    table.setFieldText(int(Field::KLUB), u"AZS"_s); // in place
    ASSERT_TRUE(table.post());
    // An edit that keeps the record in place must send exactly one dataChanged, for the row the
    // table is now on.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), table.position());
    expectSameContent(model, table);

    table.edit();
    // Under the NA order this surname sorts last, so posting moves the row.
    table.setFieldText(int(Field::NAZWISKO), u"Żak"_s); // moves to the end
    ASSERT_TRUE(table.post());
    expectSameContent(model, table);

    table.first();
    table.deleteRecord();
    expectSameContent(model, table);

    // The filter keeps only records with MA, so the next record added is not shown.
    table.setFilter([](const PlayerRecord &r) { return r[Field::OKREG] == u"MA"_s; });
    table.setFiltered(true);
    expectSameContent(model, table);
    wirs::test::addRecord(table,
                          {u"00005"_s, u"Adam"_s, u"Kot"_s, u"1"_s, u"LU"_s}); // rejected by the filter
    expectSameContent(model, table);
    table.setFiltered(false);
    expectSameContent(model, table);

    // A record added in bulk mode must already be reflected in the model before endBulk is called.
    table.beginBulk();
    wirs::test::addRecord(table, {u"00006"_s, u"Anna"_s, u"Mak"_s, u"1"_s});
    expectSameContent(model, table);
    table.endBulk(true);
    expectSameContent(model, table);

    table.refresh();
    table.close();
    // A closed table shows as an empty model. Reopening the same folder brings back all the rows.
    EXPECT_EQ(model.rowCount(), 0);
    table.open(dir);
    expectSameContent(model, table);
}

TEST_F(RegisterModelTest, ShowsAChosenSubsetOfColumns)
{
    ModelWarningsFail warningsFail;
    // Shows only three fields, in the given order. columnOf returns -1 for any field that is not
    // shown.
    RegisterModel model(&table, {int(Field::NAZWISKO), int(Field::IMIE), int(Field::WK)});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), u"NAZWISKO"_s);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), u"WK"_s);
    EXPECT_EQ(model.columnOf(int(Field::IMIE)), 1);
    EXPECT_EQ(model.columnOf(int(Field::ID)), -1);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), u"Łoś"_s);
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), u"0.5"_s);
    // The model is read-only.
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
    expectSameContent(model, table);
}

TEST_F(RegisterModelTest, ModelOutlivingItsTableIsEmpty)
{
    // Destroying the table under a live model must send one reset and leave zero rows.
    auto owned = std::make_unique<RegisterTable>();
    owned->open(dir);
    RegisterModel model(owned.get());
    ASSERT_EQ(model.rowCount(), 3);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    owned.reset();
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(model.rowCount(), 0);
}

class RegisterGridTest : public RegisterModelTest {
protected:
    void SetUp() override
    {
        RegisterModelTest::SetUp();
        // A fixed, shown size gives every row a valid rectangle that clickRow can hit.
        grid.resize(600, 300);
        grid.setTable(&table);
        grid.show();
    }

    void clickRow(int row)
    {
        // Clicks the centre of the row's second cell.
        const QRect cell = grid.visualRect(grid.model()->index(row, 1));
        ASSERT_TRUE(cell.isValid());
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    }

    int selectedRow() const
    {
        const QModelIndexList rows = grid.selectionModel()->selectedRows();
        // Returns -1 unless exactly one row is selected.
        return rows.size() == 1 ? rows[0].row() : -1;
    }

    RegisterGrid grid;
};

TEST_F(RegisterGridTest, TableMovesSelectTheRowAndClicksMoveTheTable)
{
    EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(selectedRow(), table.position());

    // Moving the table to ID 00003, the last row, must move both the selection and the current
    // index.
    ASSERT_TRUE(table.locate(u"ID"_s, u"00003"_s));
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_EQ(grid.currentIndex().row(), 2);

    clickRow(1);
    EXPECT_EQ(table.position(), 1);
    EXPECT_EQ(table.fieldText(int(Field::ID)), u"00002"_s);

    // A new order keeps the record current, and the grid shows it where it now stands.
    table.selectIndex(u"NA"_s);
    EXPECT_EQ(table.fieldText(int(Field::ID)), u"00002"_s);
    EXPECT_EQ(selectedRow(), table.position());
}

TEST_F(RegisterGridTest, RefusedMoveKeepsTheGridOnTheEditedRecord)
{
    table.first();
    table.edit();
    // An empty IMIE makes the pending post fail when the click tries to leave the record.
    table.setFieldText(int(Field::IMIE), QString());
    ScriptedPrompter prompter;
    prompter.answerMessage(PromptButton::Ok);

    clickRow(2);
    // Lets the handling started by the click finish before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(prompter.messageTexts(), QStringList{u"Brak wymaganego pola: IMIE"_s});
    EXPECT_EQ(table.position(), 0);
    EXPECT_EQ(table.state(), RegisterTable::State::Edit);
    // The move was refused, so the record stays in Edit and the grid stays on row 0.
    EXPECT_EQ(selectedRow(), 0);
}

} // namespace
