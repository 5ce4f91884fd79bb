/*
 * Tests the alias registry: registering, looking names up and deleting them without regard to
 * letter case. It also checks that registering an existing name returns false and keeps the first
 * directory, that a directory comes back exactly as given, and that clear empties the registry.
 * The fixture clears the registry before and after each test, since it outlives any single test.
 */
#include "AliasMap.h"

#include "TestPrinting.h"

#include <gtest/gtest.h>

using namespace wirs;

namespace {

// Turns a UTF-16 literal, such as the alias constants, into a QString.
QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

class AliasMapTest : public ::testing::Test {
protected:
    void SetUp() override { aliases::clear(); }
    void TearDown() override { aliases::clear(); }
};

TEST_F(AliasMapTest, RegisterLookUpAndDelete)
{
    EXPECT_FALSE(aliases::directory(s(aliases::Federation)).has_value());
    EXPECT_TRUE(aliases::registerAlias(s(aliases::Federation), s(u"/bazy/zoza")));
    EXPECT_TRUE(aliases::registerAlias(s(aliases::Local), s(u"/bazy/lok")));
    EXPECT_EQ(aliases::directory(s(u"BazaZOZA")), s(u"/bazy/zoza"));
    EXPECT_EQ(aliases::directory(s(u"bazalok")), s(u"/bazy/lok"));
    // Deletion ignores case too; deleting the same name again returns false.
    EXPECT_TRUE(aliases::deleteAlias(s(u"BAZAZOZA")));
    EXPECT_FALSE(aliases::directory(s(aliases::Federation)).has_value());
    EXPECT_FALSE(aliases::deleteAlias(s(aliases::Federation)));
    EXPECT_EQ(aliases::directory(s(aliases::Local)), s(u"/bazy/lok"));
}

TEST_F(AliasMapTest, AnExistingAliasStaysInForce)
{
    ASSERT_TRUE(aliases::registerAlias(s(aliases::Federation), s(u"/inny/katalog")));
    // Differs from the registered name only in case, so it counts as the same alias and is
    // refused.
    EXPECT_FALSE(aliases::registerAlias(s(u"bazazoza"), s(u"/bazy/zoza")));
    EXPECT_EQ(aliases::directory(s(aliases::Federation)), s(u"/inny/katalog"));
}

TEST_F(AliasMapTest, DirectoryIsKeptAsGiven)
{
    ASSERT_TRUE(aliases::registerAlias(s(aliases::Local), s(u"C:\\Bazy\\LOKALNA\\")));
    EXPECT_EQ(aliases::directory(s(aliases::Local)), s(u"C:\\Bazy\\LOKALNA\\"));
}

TEST_F(AliasMapTest, ClearRemovesAll)
{
    aliases::registerAlias(s(aliases::Federation), s(u"a"));
    aliases::registerAlias(s(aliases::Local), s(u"b"));
    aliases::clear();
    EXPECT_FALSE(aliases::directory(s(aliases::Federation)).has_value());
    EXPECT_FALSE(aliases::directory(s(aliases::Local)).has_value());
    EXPECT_TRUE(aliases::registerAlias(s(aliases::Federation), s(u"c")));
}

} // namespace
