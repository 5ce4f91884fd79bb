/*
 * Tests RecordRules attached to a RegisterTable. A table of cases posts one record each and
 * expects it either stored with normalised texts or refused with exactly one failure callback,
 * naming the first bad field. Further tests cover the identifier counter: it is seeded from the
 * table, proposes the next identifier on append, is raised by stored identifiers and runs out past
 * 99999. The last tests check that a duplicate identifier goes to the duplicate callback while
 * other post errors reach the caller as DatabaseError. Each test gets a fresh register directory,
 * created and opened in SetUp before any rules are attached.
 */
#include "RecordRules.h"
#include "RegisterTable.h"
#include "SharedSettings.h"
#include "TestEnvironment.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

using namespace regista;
using namespace wirs;
using namespace wirs::test;
using namespace Qt::StringLiterals;

namespace {

// The lists Regista builds with no settings file, for the arguments it was started with.
CodeLists listsFor(const QStringList &arguments)
{
    // Default-constructed SharedSettings stand for the missing settings file; the mode comes from
    // the arguments alone, so an empty list gives the federation register the cases rely on.
    return readRegistaLists(SharedSettings(), registaModeFromArguments(arguments));
}

QString fieldName(Field field)
{
    // fieldDef is indexed by the enum's integer value; comparing names rather than enum values
    // makes a mismatch readable in gtest's output.
    return QString::fromUtf16(fieldDef(static_cast<int>(field)).name);
}

class RecordRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The register must exist on disk before open, so create comes first; each test gets its
        // own directory and starts with an empty table.
        dir = env.makeDir(u"reg"_s);
        RegisterTable::create(dir);
        table.open(dir);
    }

    // Rules attached to the table; every rule failure and duplicate is recorded.
    RecordRules &attachRules(const QStringList &arguments = {})
    {
        // The rules live in an optional because they can only be built once the test has chosen
        // its arguments; seeding comes before attach so that records posted earlier, without
        // rules, already set the counter.
        rules.emplace(listsFor(arguments));
        rules->seedCounter(table);
        rules->attach(
            table, [this](Field field) { failures << field; }, [this] { ++duplicates; });
        return *rules;
    }

    // Appends a record with the given texts for ID, IMIE, NAZWISKO, WK, OKREG, ... (an empty
    // list keeps the proposed identifier) and posts it.
    bool appendAndPost(const QStringList &fields)
    {
        table.append();
        for (int i = 0; i < fields.size(); ++i) {
            // Only position 0 may be skipped, and only for a null QString: that keeps the
            // identifier proposed on append, while an empty but non-null u""_s is still written
            // and fails on ID, as in EmptyIdentifier.
            if (i > 0 || !fields[i].isNull())
                table.setFieldText(i, fields[i]);
        }
        // post returns false both when a rule fails and when the identifier is a duplicate; in
        // either case the record stays in Insert state.
        return table.post();
    }

    TestEnvironment env;
    QString dir;
    RegisterTable table;
    // Empty until attachRules runs, so tests that seed their own RecordRules never touch it.
    std::optional<RecordRules> rules;
    // Filled by the failure callback in call order; a refused post is expected to add exactly one
    // entry.
    QList<Field> failures;
    // Counts calls of the duplicate callback.
    int duplicates = 0;
};

// --- checks and normalisation --------------------------------------------------------------------

struct RuleCase {
    const char *name;
    QStringList arguments;        // Regista's command line (empty: federation register)
    QStringList fields;           // ID, IMIE, NAZWISKO, WK, OKREG, INFO, KLUB
    std::optional<Field> failsOn; // the field the post fails on, or nothing
    QStringList stored = {};      // the stored texts of ID to KLUB when it passes
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const RuleCase &c, std::ostream *os)
{
    *os << c.name;
}

class RecordRuleCases : public RecordRulesTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RecordRuleCases, StoresNormalisedOrFailsOnTheFirstBadField)
{
    const RuleCase &c = GetParam();
    attachRules(c.arguments);
    const bool stored = appendAndPost(c.fields);

    // A refused record must leave nothing stored and stay in Insert, so the user can correct it
    // and post again.
    if (c.failsOn) {
        EXPECT_FALSE(stored);
        ASSERT_EQ(failures.size(), 1);
        EXPECT_EQ(fieldName(failures.front()), fieldName(*c.failsOn));
        EXPECT_EQ(table.state(), RegisterTable::State::Insert) << "the record stays in editing";
        EXPECT_EQ(table.recordCount(), 0);
        return;
    }
    // On an unexpected refusal the message names the field the rules failed on.
    ASSERT_TRUE(stored) << "failed on "
                        << (failures.isEmpty() ? QString() : fieldName(failures.front())).toStdString();
    EXPECT_TRUE(failures.isEmpty());
    ASSERT_EQ(table.recordCount(), 1);
    QStringList texts;
    // Only as many columns as the case lists are compared, so cases with five stored texts leave
    // INFO and KLUB unchecked.
    for (int i = 0; i < c.stored.size(); ++i)
        texts << table.textAt(0, i);
    EXPECT_EQ(texts, c.stored);
}

// Argument lists for registaModeFromArguments; the cases show the local register taking
// coefficient 5 and country codes, while the one started as zoza takes coefficient 5 but refuses
// GBR.
const QStringList Federation;
const QStringList Local{u"lokalna"_s};
const QStringList LocalZoza{u"zoza"_s};

INSTANTIATE_TEST_SUITE_P(
    Records, RecordRuleCases,
    ::testing::Values(
        RuleCase{"IdentifierPaddedToFiveDigits",
                 Federation,
                 {u" 17 "_s, u"jan"_s, u"kowalski"_s, u"1.5"_s, u"DS"_s},
                 std::nullopt,
                 {u"00017"_s, u"Jan"_s, u"Kowalski"_s, u"1.5"_s, u"DS"_s}},
        RuleCase{"IdentifierWithALetter",
                 Federation,
                 {u"1a7"_s, u"Jan"_s, u"Kowalski"_s, u"1"_s, u"DS"_s},
                 Field::ID},
        RuleCase{"EmptyIdentifier", Federation, {u""_s, u"Jan"_s, u"Kowalski"_s, u"1"_s, u"DS"_s}, Field::ID},
        RuleCase{"IdentifierCheckedBeforeEverythingElse",
                 Federation,
                 {u"x"_s, u""_s, u""_s, u"3"_s, u"??"_s},
                 Field::ID},
        RuleCase{
            "NamesTrimmedAndCapitalised",
            Federation,
            {u"5"_s, u"  ANNA maria "_s, u"nowak-KOWALSKA"_s, u"0"_s, u"MA"_s, u"K"_s, u"  AZS Gliwice  "_s},
            std::nullopt,
            {u"00005"_s, u"Anna Maria"_s, u"Nowak-Kowalska"_s, u"0"_s, u"MA"_s, u"K"_s, u"AZS Gliwice"_s}},
        RuleCase{"EmptyFirstName", Federation, {u"5"_s, u"   "_s, u"Nowak"_s, u"0"_s, u"MA"_s}, Field::IMIE},
        RuleCase{"EmptySurname", Federation, {u"5"_s, u"Anna"_s, u" "_s, u"0"_s, u"MA"_s}, Field::NAZWISKO},
        RuleCase{"CoefficientNotInTheList",
                 Federation,
                 {u"5"_s, u"Anna"_s, u"Nowak"_s, u"3"_s, u"MA"_s},
                 Field::WK},
        RuleCase{"EmptyCoefficient", Federation, {u"5"_s, u"Anna"_s, u"Nowak"_s, u""_s, u"MA"_s}, Field::WK},
        RuleCase{"ForeignCoefficientRefusedInTheFederationRegister",
                 Federation,
                 {u"5"_s, u"Anna"_s, u"Nowak"_s, u"5"_s, u"MA"_s},
                 Field::WK},
        RuleCase{"ForeignCoefficientTakenInTheLocalRegister",
                 Local,
                 {u"5"_s, u"Anna"_s, u"Nowak"_s, u"5"_s, u"MA"_s},
                 std::nullopt,
                 {u"00005"_s, u"Anna"_s, u"Nowak"_s, u"5"_s, u"MA"_s}},
        RuleCase{"SmallDistrictStoredInCapitals",
                 Federation,
                 {u"5"_s, u"Anna"_s, u"Nowak"_s, u"12"_s, u" zp"_s},
                 std::nullopt,
                 {u"00005"_s, u"Anna"_s, u"Nowak"_s, u"12"_s, u"ZP"_s}},
        RuleCase{"EmptyDistrictRefusedInTheFederationRegister",
                 Federation,
                 {u"5"_s, u"Anna"_s, u"Nowak"_s, u"0"_s, u""_s},
                 Field::OKREG},
        RuleCase{"CountryRefusedInTheFederationRegister",
                 Federation,
                 {u"5"_s, u"Anna"_s, u"Nowak"_s, u"0"_s, u"GBR"_s},
                 Field::OKREG},
        RuleCase{"EmptyDistrictTakenInTheLocalRegister",
                 Local,
                 {u"5"_s, u"Anna"_s, u"Nowak"_s, u"0"_s, u""_s},
                 std::nullopt,
                 {u"00005"_s, u"Anna"_s, u"Nowak"_s, u"0"_s, u""_s}},
        RuleCase{"CountryTakenInTheLocalRegister",
                 Local,
                 {u"5"_s, u"Anna"_s, u"Nowak"_s, u"0"_s, u"gbr"_s},
                 std::nullopt,
                 {u"00005"_s, u"Anna"_s, u"Nowak"_s, u"0"_s, u"GBR"_s}},
        RuleCase{"CountryRefusedInTheLocalRegisterStartedAsZoza",
                 LocalZoza,
                 {u"5"_s, u"Anna"_s, u"Nowak"_s, u"5"_s, u"GBR"_s},
                 Field::OKREG},
        RuleCase{"ForeignCoefficientTakenInTheLocalRegisterStartedAsZoza",
                 LocalZoza,
                 {u"5"_s, u"Anna"_s, u"Nowak"_s, u"5"_s, u"SL"_s},
                 std::nullopt,
                 {u"00005"_s, u"Anna"_s, u"Nowak"_s, u"5"_s, u"SL"_s}}),
    [](const ::testing::TestParamInfo<RuleCase> &info) { return std::string(info.param.name); });

// --- identifier counter ------------------------------------------------------------------------

TEST_F(RecordRulesTest, NewRecordAfterLowIdentifiersGets90001)
{
    // Posted before any rules are attached, so nothing is checked or counted here; 00345 is below
    // 90000, so the seed stays at 90000 and append proposes 90001.
    table.append();
    table.setFieldText(0, u"00345"_s);
    table.setFieldText(1, u"Jan"_s);
    table.setFieldText(2, u"Nowak"_s);
    table.setFieldText(3, u"0"_s);
    ASSERT_TRUE(table.post());

    attachRules();
    EXPECT_EQ(rules->counter(), 90000);
    table.append();
    EXPECT_EQ(table.fieldText(0), u"90001"_s);
}

TEST_F(RecordRulesTest, StoredIdentifierRaisesTheCounter)
{
    attachRules();
    // 95000 is above the seeded 90000, so storing it raises the counter and the next append
    // proposes 95001.
    ASSERT_TRUE(appendAndPost({u"95000"_s, u"Jan"_s, u"Nowak"_s, u"0"_s, u"DS"_s}));
    EXPECT_EQ(rules->counter(), 95000);
    table.append();
    EXPECT_EQ(table.fieldText(0), u"95001"_s);

    // A lower identifier leaves the counter where it is.
    table.setFieldText(0, u"91000"_s);
    table.setFieldText(1, u"Ewa"_s);
    table.setFieldText(2, u"Nowak"_s);
    table.setFieldText(3, u"0"_s);
    table.setFieldText(4, u"DS"_s);
    // After 91000 is stored the proposal is still 95001: the counter only follows identifiers
    // above it.
    ASSERT_TRUE(table.post());
    EXPECT_EQ(rules->newIdentifier(), u"95001"_s);
}

TEST_F(RecordRulesTest, ProposedIdentifierIsStoredAsProposed)
{
    attachRules();
    // A null first text keeps the proposed 90001, which is stored as is, and the counter moves on
    // so the next append proposes 90002.
    ASSERT_TRUE(appendAndPost({QString(), u"Jan"_s, u"Nowak"_s, u"0"_s, u"DS"_s}));
    EXPECT_EQ(table.textAt(0, 0), u"90001"_s);
    table.append();
    EXPECT_EQ(table.fieldText(0), u"90002"_s);
}

TEST_F(RecordRulesTest, SeedTakesTheHighestIdentifierInAnyOrder)
{
    // 96000 and 92000 are stored, then the table switches to the index NA before seeding; the seed
    // must still find 96000, the larger of the two.
    for (const auto &[id, surname] : {std::pair{u"96000"_s, u"Adamski"_s}, {u"92000"_s, u"Zawada"_s}}) {
        table.append();
        table.setFieldText(0, id);
        table.setFieldText(1, u"Jan"_s);
        table.setFieldText(2, surname);
        table.setFieldText(3, u"0"_s);
        ASSERT_TRUE(table.post());
    }
    table.selectIndex(u"NA"_s);
    RecordRules seeded(listsFor({}));
    seeded.seedCounter(table);
    EXPECT_EQ(seeded.counter(), 96000);
}

TEST_F(RecordRulesTest, SeedOfAHighestIdentifierThatIsNoNumberIs90000)
{
    // The only identifier, ABC, is not a number, so the seed falls back to 90000.
    table.append();
    table.setFieldText(0, u"ABC"_s);
    table.setFieldText(1, u"Jan"_s);
    table.setFieldText(2, u"Nowak"_s);
    table.setFieldText(3, u"0"_s);
    ASSERT_TRUE(table.post());
    RecordRules seeded(listsFor({}));
    seeded.seedCounter(table);
    EXPECT_EQ(seeded.counter(), 90000);
}

TEST_F(RecordRulesTest, PastTheLastIdentifierANewRecordFailsOnItsIdentifier)
{
    attachRules();
    // With 99999 stored the counter has no next value, so newIdentifier is empty and a record
    // keeping the proposed identifier fails on ID, leaving just the one record.
    ASSERT_TRUE(appendAndPost({u"99999"_s, u"Jan"_s, u"Nowak"_s, u"0"_s, u"DS"_s}));
    EXPECT_TRUE(rules->newIdentifier().isEmpty());

    EXPECT_FALSE(appendAndPost({QString(), u"Ewa"_s, u"Nowak"_s, u"0"_s, u"DS"_s}));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(fieldName(failures.front()), u"ID"_s);
    EXPECT_EQ(table.recordCount(), 1);
}

// --- duplicates and other post errors ------------------------------------------------------------

TEST_F(RecordRulesTest, DuplicateIdentifierCallsBackAndAbortsSilently)
{
    attachRules();
    ASSERT_TRUE(appendAndPost({u"17"_s, u"Jan"_s, u"Nowak"_s, u"0"_s, u"DS"_s}));
    // 00017 is 17 after padding to five digits, so the second post hits the duplicate callback
    // rather than a rule failure, and the record keeps its typed values in Insert state.
    EXPECT_FALSE(appendAndPost({u"00017"_s, u"Ewa"_s, u"Kos"_s, u"1"_s, u"KP"_s}));
    EXPECT_EQ(duplicates, 1);
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_EQ(table.state(), RegisterTable::State::Insert);
    EXPECT_EQ(table.fieldText(2), u"Kos"_s) << "the record being edited keeps its values";
    EXPECT_EQ(table.recordCount(), 1);
}

TEST_F(RecordRulesTest, OtherPostErrorsReachTheCaller)
{
    attachRules();
    ASSERT_TRUE(appendAndPost({u"17"_s, u"Jan"_s, u"Nowak"_s, u"0"_s, u"DS"_s}));
    // The first table puts its record into editing, then a second table on the same directory
    // deletes the record, so the pending post throws DatabaseError instead of calling the
    // duplicate callback.
    table.edit();
    table.setFieldText(1, u"Janusz"_s);

    // Another program deletes the record meanwhile.
    RegisterTable other;
    other.open(dir);
    other.deleteRecord();

    EXPECT_THROW(table.post(), DatabaseError);
    EXPECT_EQ(duplicates, 0);
}

} // namespace
