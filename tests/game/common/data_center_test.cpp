// The saved record: its stored form under "data_center", item arithmetic, and stored texts that
// cannot be read as written.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/common/constants.h"
#include "game/common/data_center.h"
#include "tests/game/game_fixture.h"

namespace {

using game::G;

class DataCenterTest : public game_test::GameFixture {};

TEST_F(DataCenterTest, FirstRunHasNoMoneyAndAWinOf37IsStoredInTheExactForm) {
  // Having no stored record yet still counts as a successful load.
  ASSERT_TRUE(G::dc().Load());
  EXPECT_EQ(G::dc().GetMoney(), 0);
  G::dc().AddMoney(37);
  G::dc().Save();
  // The comparison is on the raw text, so a change in spacing or key order fails here even if the
  // record still parses.
  EXPECT_EQ(prefs().GetString("data_center"), R"({"keys":["Money"],"values":[37]})");

  Relaunch();  // the save flushed: a new run reads it back from the data folder
  ASSERT_TRUE(G::dc().Load());
  EXPECT_EQ(G::dc().GetMoney(), 37);
}

TEST_F(DataCenterTest, ItemArithmetic) {
  struct Case {
    int held;  // -1: key absent
    int use;
    bool ok;
    // A refused use takes nothing: 50 from 40 leaves 40. Using 0 of an absent item succeeds.
    int left;
  } cases[] = {{40, 50, false, 40}, {50, 50, true, 0}, {-1, 0, true, 0}, {-1, 1, false, 0}};
  for (const Case& c : cases) {
    G::dc().items.clear();
    if (c.held >= 0) G::dc().items["Gem"] = c.held;
    EXPECT_EQ(G::dc().UseItem("Gem", c.use), c.ok) << c.held << " use " << c.use;
    EXPECT_EQ(G::dc().GetItemAmount("Gem"), c.left);
    // This runs after GetItemAmount, so the absent key with a refused use also shows that reading
    // an amount does not create the key.
    EXPECT_EQ(G::dc().items.count("Gem") > 0, c.held >= 0 || c.ok) << "a successful use creates the key";
  }
  G::dc().items = {{"Money", 5}};
  G::dc().AddItem("Money", -10);
  EXPECT_EQ(G::dc().GetMoney(), -5) << "amounts may go below zero";
  // Enough means the balance is at least the price: -5 covers -5 but not -4.
  EXPECT_TRUE(G::dc().HasEnoughMoney(-5));
  EXPECT_FALSE(G::dc().HasEnoughMoney(-4));
}

TEST_F(DataCenterTest, MoneyStopsAtTheLargest32BitIntegerInsteadOfWrapping) {
  G::dc().items = {{"Money", INT_MAX - 10}};
  // The plain sum would pass INT_MAX by 27, and signed overflow is undefined in C++, so the
  // addition has to be limited before it is stored.
  G::dc().AddMoney(37);
  EXPECT_EQ(G::dc().GetMoney(), INT_MAX);
  G::dc().AddMoney(1);
  EXPECT_EQ(G::dc().GetMoney(), INT_MAX);
  G::dc().Save();
  EXPECT_EQ(prefs().GetString("data_center"), R"({"keys":["Money"],"values":[2147483647]})");
  G::dc().items = {{"Money", INT_MIN + 1}};
  // The lower end is held the same way: INT_MIN + 1 - 5 would fall 4 below the smallest int.
  G::dc().AddMoney(-5);
  EXPECT_EQ(G::dc().GetMoney(), INT_MIN);
}

TEST_F(DataCenterTest, AnUnreadableStoredRecordIsKeptAsideReportedAndMoneyStartsAtZero) {
  // The array and the object are never closed, so the text is not valid JSON.
  const std::string damaged = R"({"keys":["Money"],"values":[1)";
  prefs().SetString("data_center", damaged);
  prefs().Save();
  // The capture has to exist before Load, or the report would be missed.
  engine::LogCapture log;
  G::dc().Load();
  EXPECT_EQ(G::dc().GetMoney(), 0);
  EXPECT_TRUE(log.Contains("data_center")) << "the report names the entry";
  EXPECT_TRUE(log.Contains("data_center.damaged"));
  EXPECT_EQ(prefs().GetString("data_center.damaged"), damaged);

  // New money is saved without touching the kept text, and a second damage takes another key.
  G::dc().AddMoney(12);
  G::dc().Save();
  Relaunch();
  EXPECT_EQ(prefs().GetString("data_center.damaged"), damaged);
  // This is valid JSON but an array instead of an object with keys and values, and it is treated
  // as damage too. The first key is already taken, so the text goes under ".2".
  prefs().SetString("data_center", "[]");
  G::dc().Load();
  EXPECT_EQ(prefs().GetString("data_center.damaged.2"), "[]");
  EXPECT_EQ(prefs().GetString("data_center.damaged"), damaged);
}

// Keys and values pair by position up to the end of the shorter list, and the surplus is ignored.
// For a repeated key the later value wins: Money with 5 and then 9 reads as 9.
TEST_F(DataCenterTest, StoredListsThatDoNotPairUpAreReadAsFarAsTheyPair) {
  struct Case {
    const char* stored;
    int money;
    int gems;
  } cases[] = {
      {R"({"keys":["Money","Gem"],"values":[5]})", 5, 0},
      {R"({"keys":["Money"],"values":[5,9]})", 5, 0},
      {R"({"keys":["Money","Money"],"values":[5,9]})", 9, 0},
      {R"({"keys":["Gem","Money"],"values":[2,7]})", 7, 2},
  };
  for (const Case& c : cases) {
    prefs().SetString("data_center", c.stored);
    engine::LogCapture log;
    G::dc().Load();
    EXPECT_EQ(G::dc().GetMoney(), c.money) << c.stored;
    EXPECT_EQ(G::dc().GetItemAmount("Gem"), c.gems) << c.stored;
    EXPECT_EQ(prefs().GetString("data_center"), c.stored) << "a readable record is never rewritten by a load";
  }
}

}  // namespace
