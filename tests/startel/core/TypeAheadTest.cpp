/*
 * Checks TypeAhead, which turns key presses into a search text and positions two registers at
 * once. The fixture builds a federation register and a local one in folders of their own, fills
 * them with players and leaves each ordered by surname on its first row. Tests then feed keys
 * through handleKey and inspect the returned Outcome, the text, each register's index name and its
 * current identifier. A first letter is expected to order both registers by surname (index "NA"),
 * a first digit by identifier (empty index name); later characters and erasures search again in
 * that order.
 */
#include "TypeAhead.h"

#include "RegisterTable.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>
#include <utility>

using namespace wirs;
using namespace wirs::test;
using namespace Qt::StringLiterals;
using startel::TypeAhead;
using Outcome = startel::TypeAhead::Outcome;

namespace {

// Only the identifier and surname differ between rows; fill gives every player the same IMIE and
// WK texts.
struct Player {
    QString id;
    QString surname;
};

// Surnames are stored in mixed case on purpose: the search must not care.
const QList<Player> FederationPlayers = {
    {u"00005"_s, u"Nowak"_s}, {u"00120"_s, u"KOWAL"_s},    {u"00300"_s, u"Kaczmarek"_s},
    {u"01200"_s, u"Koch"_s},  {u"01230"_s, u"Kowalska"_s}, {u"10000"_s, u"Bąk"_s},
    {u"12000"_s, u"Kot"_s},   {u"12345"_s, u"Łazarz"_s},   {u"20000"_s, u"Łżyńska"_s},
    {u"34000"_s, u"Żak"_s},
};
// All four local identifiers begin with 9, none with 12, and no local surname begins with Ł, so
// tests can see the local register stay put while the federation one moves.
const QList<Player> LocalPlayers = {
    {u"90001"_s, u"kowalczyk"_s},
    {u"90002"_s, u"Kozioł"_s},
    {u"90003"_s, u"Abacki"_s},
    {u"90004"_s, u"Kania"_s},
};

// Each player becomes one record: append opens a new row, the setFieldText calls fill it by Field
// index and post stores it, all inside one bulk write.
void fill(RegisterTable &table, const QList<Player> &players)
{
    table.beginBulk(); // one write to disk, not one per player
    for (const Player &p : players) {
        table.append();
        table.setFieldText(int(Field::ID), p.id);
        table.setFieldText(int(Field::IMIE), u"Jan"_s);
        table.setFieldText(int(Field::NAZWISKO), p.surname);
        table.setFieldText(int(Field::WK), u"1"_s);
        table.post();
    }
    table.endBulk(true);
}

// Members are built in declaration order, so env and both tables exist before typeAhead is
// constructed over them, and they are destroyed after it.
class TypeAheadTest : public ::testing::Test {
protected:
    // Runs before every test, so each test starts from freshly created registers.
    void SetUp() override
    {
        openRegister(federation, u"zoza"_s, FederationPlayers);
        openRegister(local, u"lokalna"_s, LocalPlayers);
    }

    // As the window leaves them after opening: ordered by surname, on the first row.
    void openRegister(RegisterTable &table, const QString &name, const QList<Player> &players)
    {
        // The register is created in a new folder and opened before any record is added to it.
        const QString dir = env.makeDir(name);
        RegisterTable::create(dir);
        table.open(dir);
        fill(table, players);
        // Ordering and moving to the first row come after filling, so every test starts on the
        // first surname in NA order.
        table.selectIndex(u"NA"_s);
        table.first();
    }

    // The text argument is what the key would type; it stays empty for keys that type nothing.
    Outcome key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
    {
        return typeAhead.handleKey(code, modifiers, text);
    }

    // Letters and digits as typed on the main keyboard.
    void type(QStringView keys)
    {
        for (const QChar c : keys) {
            // Key codes for capitals and digits follow their characters: 'K' gives Qt::Key_A + 10
            // = Qt::Key_K, '7' gives Qt::Key_7. Only capitals and digits give the matching key, so
            // every test types in capitals.
            const int code =
                c.isDigit() ? Qt::Key_0 + (c.unicode() - u'0') : Qt::Key_A + (c.unicode() - u'A');
            // Every typed character must be swallowed; the character also travels as the key's
            // text, as from a real keyboard.
            ASSERT_EQ(key(code, Qt::NoModifier, QString(c)), Outcome::Consumed) << QString(c).toStdString();
        }
    }

    // Federation identifier first, local second, so one comparison checks both positions.
    std::pair<QString, QString> currentIds() const
    {
        return {federation.fieldText(int(Field::ID)), local.fieldText(int(Field::ID))};
    }

    TestEnvironment env;
    RegisterTable federation;
    RegisterTable local;
    // Built last, over both tables, which it positions as keys arrive.
    TypeAhead typeAhead{federation, local};
};

TEST_F(TypeAheadTest, LettersPositionBothRegistersOnTheFirstSurnameInAnyCase)
{
    federation.selectIndex(QString()); // a letter first orders by surname again
    type(u"KOW");
    EXPECT_EQ(typeAhead.text(), u"KOW"_s);
    EXPECT_EQ(federation.indexName(), u"NA"_s);
    EXPECT_EQ(local.indexName(), u"NA"_s);
    // In NA order KOWAL precedes Kowalska, and the capital text matches the lower-case kowalczyk.
    EXPECT_EQ(currentIds(), std::pair(u"00120"_s, u"90001"_s)); // KOWAL, kowalczyk
}

// Backspace and Delete drop the last character and search again by what is left.
class TypeAheadErasingTest : public TypeAheadTest, public ::testing::WithParamInterface<int> {};

TEST_P(TypeAheadErasingTest, DropsTheLastCharacterAndPositionsAgain)
{
    type(u"KOW");
    EXPECT_EQ(key(GetParam()), Outcome::Consumed);
    EXPECT_EQ(typeAhead.text(), u"KO"_s);
    // KO: Koch sorts before Kot and KOWAL, and kowalczyk before Kozioł.
    EXPECT_EQ(currentIds(), std::pair(u"01200"_s, u"90001"_s)); // Koch, kowalczyk
    EXPECT_EQ(key(GetParam()), Outcome::Consumed);
    EXPECT_EQ(typeAhead.text(), u"K"_s);
    // K: Kaczmarek is the first K surname in the federation register, and Kania the first locally,
    // ahead of kowalczyk.
    EXPECT_EQ(currentIds(), std::pair(u"00300"_s, u"90004"_s)); // Kaczmarek, Kania

    // Erasing never changes the order, even one chosen meanwhile by other means.
    federation.selectIndex(QString());
    // The text was K, so this makes KO without being a first character, and the identifier order
    // stays.
    type(u"O");
    // Erasing back to K searches in identifier order, where 00120 comes before 00300 Kaczmarek and
    // 01200 Koch.
    EXPECT_EQ(key(GetParam()), Outcome::Consumed);
    EXPECT_EQ(federation.indexName(), QString());
    EXPECT_EQ(federation.fieldText(int(Field::ID)), u"00120"_s); // the first K* by identifier
}

TEST_P(TypeAheadErasingTest, RepositionsByIdentifierWhenTheTextBeginsWithADigit)
{
    type(u"12");
    EXPECT_EQ(federation.fieldText(int(Field::ID)), u"12000"_s);
    EXPECT_EQ(key(GetParam()), Outcome::Consumed);
    EXPECT_EQ(typeAhead.text(), u"1"_s);
    // Back to 1: in identifier order 10000 is the first identifier beginning with 1, ahead of
    // 12000 and 12345.
    EXPECT_EQ(federation.fieldText(int(Field::ID)), u"10000"_s);
}

TEST_P(TypeAheadErasingTest, GoesToTheGridWhenNothingIsTyped)
{
    // The local register is moved first, so any unwanted repositioning would show in the
    // comparison.
    local.moveTo(2);
    const auto before = currentIds();
    EXPECT_EQ(key(GetParam()), Outcome::PassOn);
    // Ctrl+Delete deletes the grid's row, which the window does when nothing is typed.
    EXPECT_EQ(key(GetParam(), Qt::ControlModifier), Outcome::PassOn);
    EXPECT_EQ(typeAhead.text(), QString());
    EXPECT_EQ(currentIds(), before);
    // The unchanged record count shows the handler passed Ctrl+Delete on without deleting anything
    // itself.
    EXPECT_EQ(federation.recordCount(), FederationPlayers.size());
}

// Each erasing test runs once with Backspace and once with Delete.
INSTANTIATE_TEST_SUITE_P(BackspaceAndDelete, TypeAheadErasingTest,
                         ::testing::Values(int(Qt::Key_Backspace), int(Qt::Key_Delete)));

// With text present, Control does not make Delete act on the grid: it erases one character as
// plain Delete does.
TEST_F(TypeAheadTest, ControlDeleteWithTextErasesLikeDelete)
{
    type(u"KO");
    EXPECT_EQ(key(Qt::Key_Delete, Qt::ControlModifier), Outcome::Consumed);
    EXPECT_EQ(typeAhead.text(), u"K"_s);
}

// Main keyboard and numeric keypad give the same digits.
class TypeAheadDigitTest : public TypeAheadTest,
                           public ::testing::WithParamInterface<Qt::KeyboardModifiers> {};

TEST_P(TypeAheadDigitTest, DigitsPositionBothRegistersOnTheFirstIdentifierWithThatBeginning)
{
    // The local identifier is recorded after moveTo(1), so the check below tells staying put from
    // jumping.
    local.moveTo(1);
    const QString localBefore = local.fieldText(int(Field::ID));
    EXPECT_EQ(key(Qt::Key_1, GetParam(), u"1"_s), Outcome::Consumed);
    EXPECT_EQ(key(Qt::Key_2, GetParam(), u"2"_s), Outcome::Consumed);
    EXPECT_EQ(typeAhead.text(), u"12"_s);
    EXPECT_EQ(federation.indexName(), QString());
    EXPECT_EQ(local.indexName(), QString());
    EXPECT_EQ(federation.fieldText(int(Field::ID)), u"12000"_s);
    // No local identifier begins with 12: the local register stays on its row.
    EXPECT_EQ(local.fieldText(int(Field::ID)), localBefore);

    // 129 matches no identifier, so both registers keep the rows that 12 chose.
    EXPECT_EQ(key(Qt::Key_9, GetParam(), u"9"_s), Outcome::Consumed);
    EXPECT_EQ(typeAhead.text(), u"129"_s);
    EXPECT_EQ(federation.fieldText(int(Field::ID)), u"12000"_s);
}

// Each digit test runs once without modifiers and once with the keypad modifier.
INSTANTIATE_TEST_SUITE_P(MainAndKeypad, TypeAheadDigitTest,
                         ::testing::Values(Qt::KeyboardModifiers(Qt::NoModifier),
                                           Qt::KeyboardModifiers(Qt::KeypadModifier)));

TEST_F(TypeAheadTest, TheFirstCharacterChoosesTheOrderOfBothRegisters)
{
    // A first digit switches the local register to identifier order too, where 90001 is first.
    type(u"9");
    EXPECT_EQ(local.indexName(), QString());
    EXPECT_EQ(local.fieldText(int(Field::ID)), u"90001"_s);
    // Escape empties the text, so the next letter is again a first character and chooses the order
    // afresh.
    EXPECT_EQ(key(Qt::Key_Escape), Outcome::Consumed);
    type(u"A");
    EXPECT_EQ(federation.indexName(), u"NA"_s);
    EXPECT_EQ(local.indexName(), u"NA"_s);
    EXPECT_EQ(local.fieldText(int(Field::ID)), u"90003"_s); // Abacki
}

TEST_F(TypeAheadTest, AltGivesPolishCapitalsForNineLetters)
{
    // Alt with A, C, E, L, N, O, S, Z or X gives one of nine Polish capitals, X giving Ź; any
    // other letter, as B and K here, gives its plain capital. clear empties the text before each
    // case.
    const QList<std::pair<int, QString>> cases = {
        {Qt::Key_A, u"Ą"_s}, {Qt::Key_C, u"Ć"_s}, {Qt::Key_E, u"Ę"_s}, {Qt::Key_L, u"Ł"_s},
        {Qt::Key_N, u"Ń"_s}, {Qt::Key_O, u"Ó"_s}, {Qt::Key_S, u"Ś"_s}, {Qt::Key_Z, u"Ż"_s},
        {Qt::Key_X, u"Ź"_s}, {Qt::Key_B, u"B"_s}, {Qt::Key_K, u"K"_s},
    };
    for (const auto &[code, expected] : cases) {
        typeAhead.clear();
        EXPECT_EQ(key(code, Qt::AltModifier), Outcome::Consumed);
        EXPECT_EQ(typeAhead.text(), expected) << expected.toStdString();
    }
}

TEST_F(TypeAheadTest, AltLThenAltZFindsTheSurnameBeginningWithThem)
{
    local.moveTo(2);
    EXPECT_EQ(key(Qt::Key_L, Qt::AltModifier), Outcome::Consumed);
    EXPECT_EQ(federation.fieldText(int(Field::ID)), u"12345"_s); // Łazarz
    EXPECT_EQ(key(Qt::Key_Z, Qt::AltModifier), Outcome::Consumed);
    EXPECT_EQ(typeAhead.text(), u"ŁŻ"_s);
    EXPECT_EQ(federation.fieldText(int(Field::ID)), u"20000"_s); // Łżyńska
    // No local surname begins with Ł, so the local register keeps the row moveTo gave it.
    EXPECT_EQ(local.position(), 2);
}

TEST_F(TypeAheadTest, PolishLettersTypedDirectlyAreAppendedAsCapitals)
{
    // A Polish layout reports the letter's code point with or without AltGr (Ctrl+Alt on
    // Windows), and an input method may send the text alone.
    const struct {
        int code;
        Qt::KeyboardModifiers modifiers;
        QString text;
        QString expected;
    } cases[] = {
        {0x141, Qt::NoModifier, u"ł"_s, u"Ł"_s},
        {Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier, u"ż"_s, u"Ż"_s},
        {Qt::Key_X, Qt::GroupSwitchModifier, u"ź"_s, u"Ź"_s},
        {0x104, Qt::ShiftModifier, u"Ą"_s, u"Ą"_s},
        {0, Qt::NoModifier, u"ó"_s, u"Ó"_s},
    };
    // The key's text decides what is appended, raised to a capital; code 0 shows that text alone
    // is enough, and a capital typed with Shift stays as it is.
    for (const auto &c : cases) {
        typeAhead.clear();
        EXPECT_EQ(key(c.code, c.modifiers, c.text), Outcome::Consumed) << c.text.toStdString();
        EXPECT_EQ(typeAhead.text(), c.expected) << c.text.toStdString();
    }
    typeAhead.clear();
    // A letter typed as the first character orders by surname, so the capital Ż finds Żak in NA
    // order.
    EXPECT_EQ(key(0x17b, Qt::NoModifier, u"ż"_s), Outcome::Consumed);
    EXPECT_EQ(federation.fieldText(int(Field::ID)), u"34000"_s); // Żak
    EXPECT_EQ(federation.indexName(), u"NA"_s);
}

TEST_F(TypeAheadTest, SearchThatFindsNothingLeavesBothRegistersWhereTheyWere)
{
    type(u"KO");
    const auto before = currentIds();
    // KOX matches no surname in either register.
    type(u"X");
    EXPECT_EQ(typeAhead.text(), u"KOX"_s);
    EXPECT_EQ(currentIds(), before);
}

TEST_F(TypeAheadTest, EnterAsksForTheCopyAndEmptiesTheText)
{
    // Return and keypad Enter are checked alike, each starting from fresh text.
    for (const int enter : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        type(u"KOW");
        const auto before = currentIds();
        // Enter returns Copy, empties the text and moves neither register.
        EXPECT_EQ(key(enter), Outcome::Copy);
        EXPECT_EQ(typeAhead.text(), QString());
        EXPECT_EQ(currentIds(), before);
        EXPECT_EQ(key(enter, Qt::KeypadModifier), Outcome::Copy); // nothing typed
    }
}

TEST_F(TypeAheadTest, EscapeEmptiesTheTextAndSwallowsTheKey)
{
    type(u"KOW");
    const auto before = currentIds();
    EXPECT_EQ(key(Qt::Key_Escape), Outcome::Consumed);
    EXPECT_EQ(typeAhead.text(), QString());
    EXPECT_EQ(currentIds(), before);
    // Escape is swallowed even when there is no text left to empty.
    EXPECT_EQ(key(Qt::Key_Escape), Outcome::Consumed);
}

TEST_F(TypeAheadTest, MovingKeysEmptyTheTextAndGoToTheGrid)
{
    for (const int moving : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown}) {
        type(u"KO");
        const auto before = currentIds();
        // Up, Down and the page keys pass on to the grid but still empty the text, so the next
        // letter starts a new search.
        EXPECT_EQ(key(moving), Outcome::PassOn);
        EXPECT_EQ(typeAhead.text(), QString());
        EXPECT_EQ(currentIds(), before); // the grid moves, not the search
    }
}

TEST_F(TypeAheadTest, OtherKeysAndControlCombinationsAreLeftAlone)
{
    type(u"KO");
    const auto before = currentIds();
    const QList<std::pair<int, Qt::KeyboardModifiers>> keys = {
        {Qt::Key_Home, Qt::NoModifier},  {Qt::Key_Tab, Qt::NoModifier},    {Qt::Key_F2, Qt::NoModifier},
        {Qt::Key_Space, Qt::NoModifier}, {Qt::Key_K, Qt::ControlModifier}, {Qt::Key_1, Qt::ControlModifier},
        {Qt::Key_Left, Qt::NoModifier},
    };
    // None of these keys types anything: Home, Tab, F2, Space, Left and Control with a letter or
    // digit all pass on and leave the text and rows alone.
    for (const auto &[code, modifiers] : keys)
        EXPECT_EQ(key(code, modifiers), Outcome::PassOn) << code;
    EXPECT_EQ(typeAhead.text(), u"KO"_s);
    EXPECT_EQ(currentIds(), before);
}

TEST_F(TypeAheadTest, ARegisterThatIsNotOpenIsSkipped)
{
    // With only the federation register open, typing, erasing and a digit search still position
    // that register alone.
    local.close();
    type(u"KOW");
    EXPECT_EQ(federation.fieldText(int(Field::ID)), u"00120"_s);
    EXPECT_EQ(key(Qt::Key_Backspace), Outcome::Consumed);
    EXPECT_EQ(federation.fieldText(int(Field::ID)), u"01200"_s);
    // clear empties the text so that 12 is a first character and switches to identifier order.
    typeAhead.clear();
    type(u"12");
    EXPECT_EQ(federation.indexName(), QString());
    EXPECT_EQ(federation.fieldText(int(Field::ID)), u"12000"_s);
}

} // namespace
