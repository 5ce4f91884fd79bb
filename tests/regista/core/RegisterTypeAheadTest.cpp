/*
 * Tests the type-ahead search over a register, driven one key at a time through handleKey. The
 * fixture builds a six-player register and gives the type-ahead a callback that logs each order it
 * chooses and switches the table's index to match. Each test then checks the Outcome returned, the
 * search buffer from text(), the record the table stands on and the order choices logged. Digits
 * search identifiers, letters search surnames, erase keys shorten the buffer, and keys that are
 * not search text are passed on to the grid.
 */
#include "RegisterTypeAhead.h"
#include "RegisterTable.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using wirs::Field;
using Outcome = regista::RegisterTypeAhead::Outcome;

namespace {

class RegisterTypeAheadTest : public ::testing::Test {
protected:
    RegisterTypeAheadTest()
    {
        wirs::RegisterTable::create(dir.path());
        table.open(dir.path());
        // The identifiers share beginnings (00900 and 00901, 90001 and 90123), so each extra digit
        // can move to a later record; the surnames mix letter case and a Polish initial (kowalski,
        // Łoś).
        const std::pair<QString, QString> players[] = {
            {u"00017"_s, u"Zieliński"_s}, {u"00900"_s, u"kowalski"_s}, {u"00901"_s, u"Kowal"_s},
            {u"09002"_s, u"Nowak"_s},     {u"90001"_s, u"Łoś"_s},      {u"90123"_s, u"Lis"_s},
        };
        for (const auto &[id, surname] : players) {
            table.append();
            table.setFieldText(int(Field::ID), id);
            table.setFieldText(int(Field::IMIE), u"Jan"_s);
            table.setFieldText(int(Field::NAZWISKO), surname);
            table.setFieldText(int(Field::WK), u"1"_s);
            table.post();
        }
        // A test that sends no search key expects to stay on 00017, the record first() lands on
        // here.
        table.first();
    }

    Outcome key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
    {
        return typeAhead.handleKey(key, modifiers, text);
    }
    QString current() const { return table.fieldText(int(Field::ID)); }

    QTemporaryDir dir;
    wirs::RegisterTable table;
    QList<Field> sorts;
    // Declared after table and sorts because the lambda uses both. An identifier order selects the
    // unnamed index and any other field selects NA, so indexName() shows which order was last
    // chosen.
    regista::RegisterTypeAhead typeAhead{table, [this](Field f) {
                                             sorts.append(f);
                                             table.selectIndex(f == Field::ID ? QString() : u"NA"_s);
                                         }};
};

TEST_F(RegisterTypeAheadTest, DigitsSortByIdentifierOnceAndFindTheFirstWithThatBeginning)
{
    // The table starts in surname order, so the test shows that the first digit switches to
    // identifier order.
    table.selectIndex(u"NA"_s);
    EXPECT_EQ(key(Qt::Key_9), Outcome::Consumed);
    EXPECT_EQ(current(), u"90001"_s);
    EXPECT_EQ(key(Qt::Key_0), Outcome::Consumed);
    EXPECT_EQ(key(Qt::Key_1), Outcome::Consumed);
    // Trace: 9 finds 90001, the first of 90001 and 90123; 90 stays on 90001; 901 matches only
    // 90123.
    EXPECT_EQ(typeAhead.text(), u"901"_s);
    EXPECT_EQ(current(), u"90123"_s);
    EXPECT_EQ(sorts, QList<Field>{Field::ID});
    EXPECT_EQ(table.indexName(), QString());
}

// Typing 0, 0, 9, 0, 0 lands on 00900; Backspace goes back to the first beginning with 009.
TEST_F(RegisterTypeAheadTest, BackspaceAndDeleteTakeTheLastCharacterBackAndLocateAgain)
{
    // Each pass starts from an emptied buffer, so its first digit chooses the identifier order
    // once; two passes give the two logged entries checked below.
    for (const int erase : {int(Qt::Key_Backspace), int(Qt::Key_Delete)}) {
        typeAhead.clear();
        for (const int digit : {Qt::Key_0, Qt::Key_0, Qt::Key_9, Qt::Key_0, Qt::Key_1})
            key(digit);
        EXPECT_EQ(current(), u"00901"_s);
        EXPECT_EQ(key(erase), Outcome::Consumed);
        EXPECT_EQ(typeAhead.text(), u"0090"_s);
        // 0090 matches both 00900 and 00901, and the first one in identifier order is 00900. Two
        // more erases leave 00, whose first match is 00017.
        EXPECT_EQ(current(), u"00900"_s);
        key(erase);
        key(erase);
        EXPECT_EQ(typeAhead.text(), u"00"_s);
        EXPECT_EQ(current(), u"00017"_s);
    }
    // Taking back does not choose the order again.
    EXPECT_EQ(sorts, (QList<Field>{Field::ID, Field::ID}));
}

TEST_F(RegisterTypeAheadTest, LettersSortBySurnameAndFindItInAnyCase)
{
    EXPECT_EQ(key(Qt::Key_K), Outcome::Consumed);
    key(Qt::Key_O);
    key(Qt::Key_W);
    EXPECT_EQ(typeAhead.text(), u"KOW"_s);
    // Both kowalski and Kowal begin with KOW in some case, so only the uppercased beginning is
    // compared; the buffer itself holds the letters uppercased.
    EXPECT_EQ(table.fieldText(int(Field::NAZWISKO)).left(3).toUpper(), u"KOW"_s);
    EXPECT_EQ(sorts, QList<Field>{Field::NAZWISKO});
    EXPECT_EQ(table.indexName(), u"NA"_s);
}

// Alt with nine letters gives Polish capitals; a Polish letter may also arrive as the key's text.
TEST_F(RegisterTypeAheadTest, PolishLettersByAltOrTypedDirectly)
{
    // Each case holds the key, its modifiers, the key's text and the expected buffer. Alt+B has no
    // Polish letter and gives a plain B. Key 0 and Key_unknown carry nothing but their text, which
    // ends up uppercased in the buffer.
    const std::tuple<int, Qt::KeyboardModifiers, QString, QString> cases[] = {
        {Qt::Key_A, Qt::AltModifier, QString(), u"Ą"_s},
        {Qt::Key_X, Qt::AltModifier, QString(), u"Ź"_s},
        {Qt::Key_Z, Qt::AltModifier, QString(), u"Ż"_s},
        {Qt::Key_B, Qt::AltModifier, QString(), u"B"_s},
        {Qt::Key_L, Qt::AltModifier | Qt::ControlModifier, QString(), u"Ł"_s},
        {0, Qt::NoModifier, u"ł"_s, u"Ł"_s},
        {Qt::Key_unknown, Qt::GroupSwitchModifier, u"ś"_s, u"Ś"_s},
    };
    for (const auto &[k, modifiers, text, typed] : cases) {
        typeAhead.clear();
        EXPECT_EQ(key(k, modifiers, text), Outcome::Consumed);
        EXPECT_EQ(typeAhead.text(), typed);
    }
    typeAhead.clear();
    // Ł finds only Łoś, 90001, and not Lis, since it is a different letter from L.
    key(Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(current(), u"90001"_s);
}

TEST_F(RegisterTypeAheadTest, EnterAndEscapeEmptyTheBufferWithoutMoving)
{
    key(Qt::Key_N);
    EXPECT_EQ(current(), u"09002"_s);
    // N found Nowak, 09002; Return asks for the edit page and empties the buffer without leaving
    // that record.
    EXPECT_EQ(key(Qt::Key_Return), Outcome::ShowEditPage);
    EXPECT_TRUE(typeAhead.text().isEmpty());
    key(Qt::Key_L);
    EXPECT_EQ(key(Qt::Key_Escape), Outcome::Consumed);
    EXPECT_TRUE(typeAhead.text().isEmpty());
    // L found Lis, 90123; Escape empties the buffer but keeps the record.
    EXPECT_EQ(current(), u"90123"_s);
}

TEST_F(RegisterTypeAheadTest, MovingKeysEmptyTheBufferAndGoToTheGrid)
{
    for (const int k : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown}) {
        key(Qt::Key_K);
        EXPECT_EQ(key(k), Outcome::PassOn);
        EXPECT_TRUE(typeAhead.text().isEmpty());
    }
}

// Keys that are no search text go on to the grid: Ctrl+Delete with nothing typed deletes there,
// keypad digits may be arrows.
TEST_F(RegisterTypeAheadTest, OtherKeysAreLeftToTheGrid)
{
    const std::pair<int, Qt::KeyboardModifiers> cases[] = {
        {Qt::Key_Delete, Qt::ControlModifier}, {Qt::Key_Backspace, Qt::NoModifier},
        {Qt::Key_C, Qt::ControlModifier},      {Qt::Key_F2, Qt::NoModifier},
        {Qt::Key_5, Qt::KeypadModifier},       {Qt::Key_Tab, Qt::NoModifier},
    };
    for (const auto &[k, modifiers] : cases) {
        // The key code is streamed so that a failure names the key.
        EXPECT_EQ(key(k, modifiers), Outcome::PassOn) << k;
        EXPECT_TRUE(typeAhead.text().isEmpty());
    }
    // None of these keys chose an order or moved away from the first record.
    EXPECT_TRUE(sorts.isEmpty());
    EXPECT_EQ(current(), u"00017"_s);
}

TEST_F(RegisterTypeAheadTest, ASearchThatFindsNothingStaysPut)
{
    key(Qt::Key_N);
    // NQ matches no surname, so the record found by N stays current; the digit typed after it does
    // not move it either.
    key(Qt::Key_Q);
    EXPECT_EQ(typeAhead.text(), u"NQ"_s);
    EXPECT_EQ(current(), u"09002"_s);
    key(Qt::Key_8);
    EXPECT_EQ(current(), u"09002"_s);
}

} // namespace
