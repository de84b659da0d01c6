// The configuration document: the shipped game_data, the derived tables, and documents that cannot
// be played.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "engine/core/resources.h"
#include "game/common/data_manager.h"
#include "game/common/game_data.h"
#include "tests/game/game_fixture.h"

namespace {

// Reads the configuration through DataManager and checks the tables that Init derives from it. A
// test either takes the "game_data" already in the resources or first replaces it with
// UseDocument, and Read then fetches whatever is stored under that name and runs Init on the
// result. Errors in a read are picked up afterwards from DataManager's lastError. The
// parameterised tests go in by the front door instead: they store a broken document, load the
// Launch scene and look at the log and the quit request.
class GameDataTest : public game_test::GameFixture {
 protected:
  // Stands in for the shipped document for this run.
  void UseDocument(const std::string& text) {
    // Stored under the same key that Read asks for, so this has to happen before Read or before
    // the scene that reads the document is loaded.
    app().resources().Put<engine::TextAsset>("game_data",
                                             std::make_shared<engine::TextAsset>(engine::TextAsset{"game_data", text}));
  }
  game::GameData Read() {
    game::GameData gd = game::DataManager::GetInstance().ReadObject<game::GameData>("game_data");
    // Init runs after a refused read as well, so it has to cope with a GameData whose lists are
    // empty.
    gd.Init();
    return gd;
  }
};

TEST_F(GameDataTest, ShippedDocumentHasTheLevelsMapsItemsAndRewardTheGameNeeds) {
  game::GameData gd = Read();
  ASSERT_TRUE(game::DataManager::GetInstance().lastError().empty()) << game::DataManager::GetInstance().lastError();
  EXPECT_EQ(gd.Problem(), "");
  EXPECT_GE(gd.levels.size(), 20u);
  std::set<int> maps;
  for (const auto& l : gd.levels) maps.insert(l.mapId);
  EXPECT_GE(maps.size(), 8u);
  // A std::set is sorted, so begin() is the lowest map number in use.
  EXPECT_EQ(*maps.begin(), 1) << "maps are numbered from Level/Level_1";

  std::set<std::string> kinds;
  int previousLevel = 0;
  for (const auto& u : gd.unlockDataList) {
    kinds.insert(u.typeName);
    // Items of order 0 keep the level written in the document instead of a summed one, so they
    // have no place in the rising sequence.
    if (u.order > 0) {
      // The comparison is strict and starts from 0: the first ordered item needs level 1 or more,
      // and two items reached at the same level fail.
      EXPECT_GT(u.level, previousLevel) << "item " << u.id << " must be reached after the one before it";
      previousLevel = u.level;
    }
  }
  EXPECT_GE(gd.unlockDatas.size(), 12u);
  EXPECT_EQ(kinds, (std::set<std::string>{"type1", "type2"}));
  ASSERT_EQ(gd.userControl.money.size(), 2u);
  EXPECT_LT(gd.userControl.money[0], gd.userControl.money[1]);
}

TEST_F(GameDataTest, ItemsSortByOrderThenIdAndReachLevelsSumTheirNeeds) {
  // Ids 3 and 4 share order 1, so the id has to settle their places, and the order 0 item stands
  // last here although it must come out first.
  UseDocument(R"({"levels": [{"id": 1, "mapId": 1}], "adsConfig": {"retryAdSeq": [2, 7, 3]},
    "unlockDatas": [
      {"id": 5, "typeName": "type1", "order": 2, "needLevel": 5, "level": 77},
      {"id": 3, "typeName": "type2", "order": 1, "needLevel": 3},
      {"id": 4, "typeName": "type1", "order": 1, "needLevel": 2},
      {"id": 9, "typeName": "type1", "order": 0, "level": 6}],
    "userControl": {"money": [10, 20]}})");
  game::GameData gd = Read();
  ASSERT_EQ(gd.unlockDataList.size(), 4u);
  std::vector<int> ids, levels;
  for (const auto& u : gd.unlockDataList) {
    ids.push_back(u.id);
    levels.push_back(u.level);
  }
  EXPECT_EQ(ids, (std::vector<int>{9, 3, 4, 5}));
  // 1 + 3, then + 2, then + 5; the document's 77 is replaced, the owned item keeps its 6.
  EXPECT_EQ(levels, (std::vector<int>{6, 4, 6, 11}));
  // The look-up by id must carry the summed level too; an entry copied before the sums were made
  // would still say 77.
  EXPECT_EQ(gd.unlockDatasDict.find(5)->second.level, 11);
  EXPECT_EQ(gd.maxRetryAdSeqId, 7);
}

TEST_F(GameDataTest, RetrySequenceMaximumIsNeverBelowZero) {
  // The largest of -1 and -4 is -1, yet 0 is expected, as for the empty list. The third sequence
  // shows that the floor does not hide a real maximum.
  for (const char* seq : {"[]", "[-1, -4]", "[0, 3]"}) {
    UseDocument(std::string(R"({"levels": [{"id": 1, "mapId": 1}], "adsConfig": {"retryAdSeq": )") + seq +
                R"(}, "unlockDatas": [], "userControl": {"money": [1, 2]}})");
    EXPECT_EQ(Read().maxRetryAdSeqId, std::string(seq) == "[0, 3]" ? 3 : 0) << seq;
  }
}

TEST_F(GameDataTest, ReadingTwiceGivesTheSameDerivedLevels) {
  // Sums that were written back to shared data would grow with the second read, and the levels
  // would differ.
  game::GameData first = Read();
  game::GameData second = Read();
  ASSERT_EQ(first.unlockDataList.size(), second.unlockDataList.size());
  for (size_t i = 0; i < first.unlockDataList.size(); ++i)
    EXPECT_EQ(first.unlockDataList[i].level, second.unlockDataList[i].level);
}

// A document with the text its error line must contain. That text is usually a field path, but for
// malformed JSON and for 1e309 it is another part of the message.
struct BrokenCase {
  const char* document;
  const char* field;  // what the message must name
};

class BrokenGameData : public GameDataTest, public ::testing::WithParamInterface<BrokenCase> {};

// Each broken document is refused with a message naming game_data and the field, and the launch
// stops instead of opening the play scene.
TEST_P(BrokenGameData, StopsTheLaunchNamingTheField) {
  UseDocument(GetParam().document);
  // Capturing starts before the scene loads, so errors logged during the load or the step are both
  // seen.
  engine::LogCapture log;
  ASSERT_TRUE(LoadScene("Launch"));
  Step();
  EXPECT_EQ(engine::ActiveSceneName(), "Launch");
  // The active scene alone would not show a play scene that is already queued, so the pending load
  // is checked as well.
  EXPECT_FALSE(app().HasPendingLoad());
  EXPECT_TRUE(app().quitRequested());
  bool named = false;
  for (const auto& line : log.Lines())
    named |= line.level == engine::LogLevel::Error && line.text.find("game_data") != std::string::npos &&
             line.text.find(GetParam().field) != std::string::npos;
  EXPECT_TRUE(named) << "no error line names game_data and " << GetParam().field;
}

// Some values would look fine after a careless conversion: 4294967297 is 2^32 + 1 and wraps to id
// 1 in 32 bits, and 20.5 cut to 20 would still be above 10.
INSTANTIATE_TEST_SUITE_P(
    Launch, BrokenGameData,
    ::testing::Values(
        BrokenCase{R"({"levels": [], "adsConfig": {}, "unlockDatas": [], "userControl": {"money": [1, 2]}})", "levels"},
        BrokenCase{R"({"adsConfig": {}, "unlockDatas": [], "userControl": {"money": [1, 2]}})", "levels"},
        BrokenCase{R"({"levels": [{"id": 1, "mapId": 1}], "unlockDatas": [], "userControl": {"money": [30]}})",
                   "userControl.money"},
        BrokenCase{R"({"levels": [{"id": 1, "mapId": 1}], "unlockDatas": [], "userControl": {"money": [60, 30]}})",
                   "userControl.money"},
        BrokenCase{R"({"levels": [{"id": 1, "mapId": "7"}], "unlockDatas": [], "userControl": {"money": [1, 2]}})",
                   "levels[0].mapId"},
        BrokenCase{R"({"levels": [{"id": 1, "mapId": 1}], "unlockDatas": [], "userControl": {"money": [1, 2]})",
                   "not valid JSON"},
        // Used to abort on an uncaught out-of-range error.
        BrokenCase{R"({"levels": [{"id": 1, "mapId": 1e309}], "userControl": {"money": [10, 20]}})", "1e309"},
        BrokenCase{R"({"levels": [{"id": 4294967297, "mapId": 1}], "userControl": {"money": [10, 20]}})",
                   "levels[0].id"},
        BrokenCase{R"({"levels": [{"id": 1, "mapId": 1}], "userControl": {"money": [10, 20.5]}})",
                   "userControl.money[1]"}));

// The same document in a file of its own, as the fixture of the 1e309 crash.
TEST_F(GameDataTest, AHugeNumberFromTheFixtureIsRefusedNotThrown) {
  std::ifstream in(SC_TEST_FIXTURES "/damaged/game_data_huge_number.json");
  UseDocument(std::string(std::istreambuf_iterator<char>(in), {}));
  engine::LogCapture log;
  game::GameData gd = Read();
  EXPECT_TRUE(gd.levels.empty());
  EXPECT_NE(game::DataManager::GetInstance().lastError().find("1e309"), std::string::npos)
      << game::DataManager::GetInstance().lastError();
}

// A value nested 100,000 deep used to overflow the stack while being quoted in the message.
TEST_F(GameDataTest, DeepNestingIsRefusedWithoutWalkingIt) {
  // The brackets balance, so the text is well-formed JSON and its depth is the reason left for
  // refusing it.
  UseDocument(R"({"levels": [{"id": 1, "mapId": 1}], "userControl": {"money": )" + std::string(100000, '[') +
              std::string(100000, ']') + "}}");
  engine::LogCapture log;
  game::GameData gd = Read();
  EXPECT_NE(game::DataManager::GetInstance().lastError().find("nested more than"), std::string::npos)
      << game::DataManager::GetInstance().lastError();
}

}  // namespace
