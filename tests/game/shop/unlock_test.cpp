// Ownership of the unlockable items and the progress towards the next one.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/core/resources.h"
#include "game/common/constants.h"
#include "game/common/data_center.h"
#include "game/flow/game_manager.h"
#include "game/shop/unlock_manager.h"
#include "tests/game/game_fixture.h"

namespace {

using game::UnlockManager;

// X (order 0, owned from the start), Y (order 1, needs 3 → level 4), Z (order 2, needs 5 → level 9).
constexpr const char* kWorkedExample = R"({"levels": [{"id": 1, "mapId": 1}], "adsConfig": {"retryAdSeq": []},
  "unlockDatas": [
    {"id": 1, "typeName": "type1", "typeId": 1, "order": 0, "needLevel": 0},
    {"id": 2, "typeName": "type1", "typeId": 2, "order": 1, "needLevel": 3},
    {"id": 3, "typeName": "type2", "typeId": 1, "order": 2, "needLevel": 5}],
  "userControl": {"money": [10, 20]}})";

// Puts a small game document through the data center and then asks the unlock manager about it.
// Ownership comes from a map filled from the document and the stored unlock entries, while
// progress is worked out from the level and the items' needLevel values. The map outlives a
// reload, so stored entries have to be in place before a test's first LoadDocument if they are to
// count.
class UnlockTest : public game_test::GameFixture {
 protected:
  void LoadDocument(const std::string& text) {
    app().resources().Put<engine::TextAsset>("game_data",
                                             std::make_shared<engine::TextAsset>(engine::TextAsset{"game_data", text}));
    game::G::dc().Load();
  }
  // An id missing from the map also reads as false, so a false result alone does not tell a locked
  // item from an unknown one.
  static bool Owned(int id) {
    auto it = UnlockManager::unlockDataDict().find(id);
    return it != UnlockManager::unlockDataDict().end() && it->second;
  }
};

TEST_F(UnlockTest, OwnershipNeedsOrderZeroOrTheExactTextTrue) {
  prefs().SetString("unlock_1", "false");  // an item owned from the start stays owned
  // The comparison is case sensitive: a capital T leaves the item locked.
  prefs().SetString("unlock_2", "True");
  prefs().SetString("unlock_3", "true");
  LoadDocument(kWorkedExample);
  EXPECT_TRUE(Owned(1));
  EXPECT_FALSE(Owned(2));
  EXPECT_TRUE(Owned(3));
}

TEST_F(UnlockTest, TheMapIsBuiltOncePerRun) {
  LoadDocument(kWorkedExample);
  EXPECT_FALSE(Owned(2));
  // Written past the manager: the map already holds false for item 2, and the stored entry is not
  // looked at again in this run.
  prefs().SetString("unlock_2", "true");
  LoadDocument(kWorkedExample);  // the next scene's load does not refresh it
  EXPECT_FALSE(Owned(2));
  // Unlocking through the manager changes the map and the stored entry together, so it shows
  // without a reload.
  UnlockManager::SetUnlockData(3);
  EXPECT_TRUE(Owned(3));
  EXPECT_EQ(prefs().GetString("unlock_3"), "true");

  game::G::dc().Save();  // any save of the record flushes the unlock entries with it
  // After the relaunch the next load builds the map anew, which is when the entry written directly
  // for item 2 counts.
  Relaunch();
  LoadDocument(kWorkedExample);
  EXPECT_TRUE(Owned(2));
  EXPECT_TRUE(Owned(3));
}

// Progress runs from (level - start) / needLevel to (level + 1 - start) / needLevel, where start
// is the level at which the previous item was reached. Y starts at 1, so level 3 gives 2/3 to 3/3;
// Z starts at 4, so level 8 gives 4/5 to 5/5.
TEST_F(UnlockTest, ProgressWorkedExample) {
  LoadDocument(kWorkedExample);
  struct Case {
    int level;
    float before, after;
  } cases[] = {{1, 0, 1.0f / 3}, {3, 2.0f / 3, 1}, {4, 0, 0.2f}, {8, 0.8f, 1}};
  for (const Case& c : cases) {
    auto p = UnlockManager::GetCurLevelUnlockProgress(c.level);
    ASSERT_TRUE(p.has_value()) << "level " << c.level;
    EXPECT_FLOAT_EQ((*p)[0], c.before) << "level " << c.level;
    EXPECT_FLOAT_EQ((*p)[1], c.after) << "level " << c.level;
  }
  engine::LogCapture log;
  // Z is reached at 1 + 3 + 5 = 9, so no next item is left: the result has no value and one
  // message is logged.
  EXPECT_FALSE(UnlockManager::GetCurLevelUnlockProgress(9).has_value());
  EXPECT_EQ(log.Count("没获取倒解锁进度"), 1);
  // Goes by the level and not by stored ownership: this test writes no entry for Y or Z, yet level
  // 9 counts as all unlocked.
  EXPECT_TRUE(UnlockManager::IsAllUnlock(9));
  EXPECT_FALSE(UnlockManager::IsAllUnlock(8));
}

// With no order 0 item the count starts at level 1, so an item needing 4 gives 0 to 1/4 there and
// ends at 4/4 on level 4.
TEST_F(UnlockTest, AListWithoutAnOwnedItemCountsFromLevelOne) {
  LoadDocument(R"({"levels": [{"id": 1, "mapId": 1}], "adsConfig": {"retryAdSeq": []},
    "unlockDatas": [{"id": 7, "typeName": "type1", "order": 1, "needLevel": 4},
                    {"id": 8, "typeName": "type2", "order": 2, "needLevel": 2}],
    "userControl": {"money": [10, 20]}})");
  auto first = UnlockManager::GetCurLevelUnlockProgress(1);
  ASSERT_TRUE(first.has_value());
  EXPECT_FLOAT_EQ((*first)[0], 0.0f);
  EXPECT_FLOAT_EQ((*first)[1], 0.25f);
  auto reached = UnlockManager::GetCurLevelUnlockProgress(4);  // the first item is reached at 5
  ASSERT_TRUE(reached.has_value());
  EXPECT_FLOAT_EQ((*reached)[1], 1.0f);
}

// An empty list still yields a pair, unlike a level past the last item, which yields no value.
TEST_F(UnlockTest, AnEmptyListGivesTheStartingPair) {
  LoadDocument(R"({"levels": [{"id": 1, "mapId": 1}], "unlockDatas": [], "userControl": {"money": [10, 20]}})");
  auto p = UnlockManager::GetCurLevelUnlockProgress(3);
  ASSERT_TRUE(p.has_value());
  EXPECT_FLOAT_EQ((*p)[0], 0.0f);
  EXPECT_FLOAT_EQ((*p)[1], 1.01f);
}

TEST_F(UnlockTest, KindNamesForBladesAndOutfits) {
  LoadDocument(kWorkedExample);
  // The number is the typeId, not the id: item 3 has typeId 1. Icon names carry a leading slash,
  // model names do not.
  EXPECT_EQ(UnlockManager::GetUnlockDataIconName(2), "/Blade_2");
  EXPECT_EQ(UnlockManager::GetUnlockDataIconName(3), "/Outfit_1");
  EXPECT_EQ(UnlockManager::GetReadyUnlockModelName(3), "Outfit_1");
  engine::LogCapture log;
  EXPECT_EQ(UnlockManager::GetUnlockDataIconName(99), "");
  EXPECT_TRUE(log.Contains("99"));
}

TEST_F(UnlockTest, TheNextItemsIconFollowsTheLevelAndIsEmptyPastTheLast) {
  LoadDocument(kWorkedExample);
  app().NewScene("Shop");  // no game manager: the stored level stands in, and none is made
  struct Case {
    int level;
    const char* icon;
  } cases[] = {{1, "/Blade_2"}, {3, "/Blade_2"}, {4, "/Outfit_1"}, {8, "/Outfit_1"}, {9, ""}};
  for (const Case& c : cases) {
    prefs().SetInt("Level", c.level);
    EXPECT_EQ(UnlockManager::GetReadyUnlockDataIconName(), c.icon) << "level " << c.level;
  }
  EXPECT_EQ(game::GameManager::TryInstance(), nullptr);
}

TEST_F(UnlockTest, PrintListsTheMapBetweenLinesOfAsterisks) {
  LoadDocument(kWorkedExample);
  // Capturing starts after the load, so only the printed lines are counted: two borders around
  // three items in id order.
  engine::LogCapture log;
  UnlockManager::PrintUnlockData();
  ASSERT_EQ(log.Lines().size(), 5u);
  EXPECT_EQ(log.Lines()[0].text, std::string(57, '*'));
  EXPECT_EQ(log.Lines()[1].text, "1_True");
  EXPECT_EQ(log.Lines()[2].text, "2_False");
  EXPECT_EQ(log.Lines()[3].text, "3_False");
  EXPECT_EQ(log.Lines()[4].text, std::string(57, '*'));
}

}  // namespace
