// The game manager in the real play scene: level resolution, phases and the finger, the level's
// end, money, level advance and the coin flight.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "engine/ui/image.h"
#include "game/common/constants.h"
#include "game/common/data_center.h"
#include "game/flow/fly_coin.h"
#include "game/shop/settlement_panel.h"
#include "game/world/player.h"
#include "tests/game/flow/play_scene_fixture.h"

namespace {

using game::GamePhase;
using game::RunRecord;

// Plays the real scene by touch, mouse and direct calls to the manager, then checks the outcome in
// four places: the widgets, the preferences, the run record and the haptic pulses. A test stores
// its level and any preference the load must see, starts the scene, presses start where play
// matters, and steps time past the delays. The result view and its reward come one second after
// the first GameEnd, so most timing checks sit just before and just after that point.
class GameManagerTest : public game_test::PlaySceneFixture {
 protected:
  // Counts by exact comparison of the JSON text, so key order and spacing matter; an event with an
  // extra field would not be counted.
  int CountEvents(const std::string& fields) const {
    int n = 0;
    for (const auto& e : RunRecord::Events()) n += e.service == "progression" && e.fieldsJson == fields;
    return n;
  }
  // The level goes in as a quoted string: Progression("fail", 7) gives
  // {"type":"progression","status":"fail","progression":"7"}.
  static std::string Progression(const char* status, int level) {
    return std::string(R"({"type":"progression","status":")") + status + R"(","progression":")" +
           std::to_string(level) + R"("})";
  }
};

// One stored value and what must come of it. The played level differs from the stored one only
// when nothing is stored or the number is below 1; a number past the table is kept and only
// borrows another entry's map, as 29 does with map 5.
struct LevelCase {
  std::optional<int> stored;
  int level;        // played
  int mapId;        // from the shipped game_data
  bool missLogged;  // the positional fallback ran
};

class LevelResolution : public GameManagerTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelResolution, ById_ThenByPositionWithALogLine) {
  const LevelCase& c = GetParam();
  // The capture has to exist before the scene loads, because the lookup that may log a miss runs
  // during the start-up.
  engine::LogCapture log;
  StartLevel(c.stored);
  EXPECT_EQ(gm()->curLevel, c.level);
  EXPECT_EQ(gm()->curLevelData.mapId, c.mapId);
  EXPECT_EQ(TextOf(ui().levelText), "Level " + std::to_string(c.level));
  ASSERT_FALSE(RunRecord::Levels().empty());
  EXPECT_EQ(RunRecord::Levels().back().level, c.level);
  EXPECT_EQ(RunRecord::Levels().back().mapId, c.mapId);
  EXPECT_EQ(RunRecord::Levels().size(), 1u) << "one report entry per level";
  EXPECT_EQ(log.Count("配置表ValueCollection中找不到键值：" + std::to_string(c.level)), c.missLogged ? 1 : 0);
}

// The shipped table has 24 levels: 25 plays the first entry and 29 the fifth; a stored level
// below 1 plays level 1.
INSTANTIATE_TEST_SUITE_P(Shipped, LevelResolution,
                         ::testing::Values(LevelCase{std::nullopt, 1, 1, false}, LevelCase{7, 7, 3, false},
                                           LevelCase{24, 24, 7, false}, LevelCase{25, 25, 1, true},
                                           LevelCase{29, 29, 5, true}, LevelCase{0, 1, 1, false},
                                           LevelCase{-3, 1, 1, false}));

TEST_F(GameManagerTest, TouchesAreIgnoredUntilStartAndThenTheStickFollowsTheFinger) {
  StartLevel(2);
  auto* player = Find<game::Player>();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(gm()->gp, GamePhase::Prepare);
  TouchDown(kOpenScreen);
  TouchMove(kOpenScreen + engine::Vec2(120, 0));
  EXPECT_FALSE(stick().panel->activeSelf()) << "no stick before start";
  EXPECT_EQ(player->armAngle, 0.0f) << "no steering before start";
  TouchUp(kOpenScreen + engine::Vec2(120, 0));

  PressStart();
  EXPECT_EQ(gm()->gp, GamePhase::Play);
  EXPECT_FALSE(ui().startButton->gameObject().activeSelf());
  EXPECT_FALSE(stick().panel->activeSelf()) << "the press on the start button does not steer";

  TouchDown(kOpenScreen);
  ASSERT_TRUE(stick().panel->activeInHierarchy());
  TouchMove(kOpenScreen + engine::Vec2(120, 0));
  EXPECT_NE(player->armAngle, 0.0f) << "in play the slide swings the arm";
  TouchMove(kOpenScreen);
  // The finger is back where it went down, and the ring's centre is still there: a slide moves the
  // knob, not the ring.
  EXPECT_EQ(engine::Vec2(stick().rockerBg->transform().position()), kOpenScreen);
  // Inside the ring the knob sits under the finger; past it the knob stops 100 units out.
  TouchMove(kOpenScreen + engine::Vec2(40, 30));
  // The offset (40, 30) has length 50, well inside the ring's reach, so it is not shortened.
  EXPECT_NEAR(glm::length(stick().rocker->anchoredPosition()), 50.0f, 0.5f);
  TouchMove(kOpenScreen + engine::Vec2(0, 400));
  EXPECT_NEAR(stick().rocker->anchoredPosition().x, 0.0f, 0.01f);
  EXPECT_NEAR(stick().rocker->anchoredPosition().y, 100.0f, 0.01f);
  TouchUp(kOpenScreen + engine::Vec2(0, 400));
  EXPECT_FALSE(stick().panel->activeSelf());

  // A finger held while the level ends: its release is not seen any more.
  TouchDown(kOpenScreen);
  // GameEnd leaves the play phase with the finger still down, so the release that follows no
  // longer reaches the stick and the panel stays active.
  gm()->GameEnd(true);
  TouchUp(kOpenScreen);
  EXPECT_TRUE(stick().panel->activeSelf());
}

TEST_F(GameManagerTest, AMouseReleaseOverAControlIsNotSeenSoTheNextPressOnlyMoves) {
  StartLevel(2);
  PressStart();
  input().MouseDown(kOpenScreen);
  Step();
  ASSERT_TRUE(stick().panel->activeSelf());
  input().MouseUp(CentreOf(*ui().settingButton));
  Step();
  // The input still believes a finger is sliding, because the release over the button never
  // reached it. That leftover state is what turns the next press into a move.
  EXPECT_TRUE(gm()->userInput->moving);
  EXPECT_TRUE(stick().panel->activeSelf()) << "the release was the control's";
  // The ring is hidden by hand so that the last check can tell whether the new press places it
  // again.
  stick().HideRocker();
  input().MouseDown(kOpenScreen + engine::Vec2(0, -200));
  Step();
  EXPECT_FALSE(stick().panel->activeSelf()) << "no press is reported, so the ring is not placed";
}

TEST_F(GameManagerTest, GameEndTwiceGivesOneCompleteEventAndOneVictoryOneSecondAfterTheFirst) {
  StartLevel(7);
  PressStart();
  EXPECT_EQ(CountEvents(Progression("start", 7)), 1);
  auto* panel = Find<game::SettlementPanel>();
  ASSERT_NE(panel, nullptr);

  gm()->GameEnd(true);
  StepSeconds(0.5f);
  gm()->GameEnd(true);
  gm()->GameEnd(false);
  EXPECT_EQ(gm()->gp, GamePhase::GameOver);
  // This is 0.95 s after the first GameEnd, and the next step brings it to 1.05 s. Had the second
  // call restarted the wait, the victory would not show before 1.5 s.
  StepSeconds(0.45f);
  EXPECT_FALSE(panel->victoryPanel->activeInHierarchy()) << "not before one second";
  StepSeconds(0.1f);
  EXPECT_TRUE(panel->victoryPanel->activeInHierarchy());
  // The extra two seconds give a second victory time to appear, and to pay or report again, before
  // the events and money are counted.
  StepSeconds(2.0f);
  EXPECT_EQ(CountEvents(Progression("complete", 7)), 1);
  EXPECT_EQ(CountEvents(Progression("fail", 7)), 0);
  EXPECT_EQ(game::G::dc().GetMoney(), panel->money) << "the reward is paid by one victory only";
}

TEST_F(GameManagerTest, AFailureFirstSendsOnlyTheFailureAndShowsItsView) {
  StartLevel(7);
  PressStart();
  auto* panel = Find<game::SettlementPanel>();
  ASSERT_NE(panel, nullptr);
  // The first call decides the result: the win reported in the same frame must neither replace the
  // failure nor add a second event.
  gm()->GameEnd(false);
  gm()->GameEnd(true);
  StepSeconds(1.05f);
  EXPECT_TRUE(panel->failPanel->activeInHierarchy());
  EXPECT_FALSE(panel->victoryPanel->activeInHierarchy());
  EXPECT_EQ(CountEvents(Progression("fail", 7)), 1);
  EXPECT_EQ(CountEvents(Progression("complete", 7)), 0);
  EXPECT_EQ(game::G::dc().GetMoney(), 0) << "a failure pays nothing";
}

TEST_F(GameManagerTest, NextLevelStoresTheNextNumberAndReloadsTheScene) {
  StartLevel(3);
  // A Ref turns false once its object is destroyed, which makes the old manager's end testable; a
  // raw pointer would be left dangling by the reload.
  engine::Ref<game::GameManager> first = gm();
  first->NextLevel();
  EXPECT_EQ(prefs().GetInt("Level"), 4);
  Step();  // the reload happens at the end of this frame
  EXPECT_FALSE(first);
  Step();
  ASSERT_NE(gm(), nullptr);
  EXPECT_EQ(gm()->curLevel, 4);
  EXPECT_EQ(TextOf(ui().levelText), "Level 4");
  EXPECT_EQ(gm()->gp, GamePhase::Prepare);

  // ReloadLevel replays the same number; its start is reported again.
  PressStart();
  gm()->ReloadLevel();
  Step(2);
  EXPECT_EQ(gm()->curLevel, 4);
  PressStart();
  EXPECT_EQ(CountEvents(Progression("start", 4)), 2);
}

// What a crash at any moment leaves on disk: before the reward, the old level and money; from the
// reward on, the next level with the money that paid for it, in the same write. A kill right
// after the reward used to restart the paid level, so its next win paid it again.
TEST_F(GameManagerTest, AWonLevelsAdvanceIsSavedInTheSameWriteAsItsReward) {
  prefs().SetInt("Level", 3);
  // Level 3 is written to disk first, and StartLevel gets no argument, so the file holds a known
  // level before the win.
  ASSERT_TRUE(prefs().Save());
  StartLevel();
  PressStart();
  auto onDisk = [&] {
    // A new store is opened on each call to read what is in the file. The fixture's own prefs()
    // could show values that are still only in memory.
    engine::PrefStore file(data().path());
    return std::pair(file.GetInt("Level", 1), file.GetString("data_center"));
  };
  auto* panel = Find<game::SettlementPanel>();
  ASSERT_NE(panel, nullptr);
  gm()->GameEnd(true);
  StepSeconds(0.9f);
  // At 0.9 s the win is decided but its view is not up, so the file still has level 3 and no money
  // entry.
  EXPECT_EQ(onDisk(), std::pair(3, std::string())) << "before the reward nothing is written";
  StepSeconds(0.2f);
  ASSERT_TRUE(panel->victoryPanel->activeInHierarchy());
  const int reward = panel->money;
  ASSERT_GT(reward, 0);
  EXPECT_EQ(onDisk(), std::pair(4, R"({"keys":["Money"],"values":[)" + std::to_string(reward) + "]}"));
  EXPECT_EQ(gm()->curLevel, 3) << "the level on screen is still the one just won";

  panel->TripleMoneyButton();
  // The file holds three shares in total, including the one already paid: a reward of 40 would
  // leave 120, not 160.
  EXPECT_EQ(onDisk(), std::pair(4, R"({"keys":["Money"],"values":[)" + std::to_string(3 * reward) + "]}"));
  Step(2);
  EXPECT_EQ(gm()->curLevel, 4) << "advanced once, not once per payment";
  EXPECT_EQ(onDisk().first, 4);
}

// The plain continue button: one share, the same single write, then the next level.
TEST_F(GameManagerTest, ContinueAfterAWinAdvancesOnce) {
  StartLevel(5);
  PressStart();
  auto* panel = Find<game::SettlementPanel>();
  ASSERT_NE(panel, nullptr);
  gm()->GameEnd(true);
  StepSeconds(1.05f);
  // The win has already stored 6, so the panel's NextLevel must load that number and not add to
  // it; a second advance would give 7.
  EXPECT_EQ(engine::PrefStore(data().path()).GetInt("Level"), 6);
  panel->NextLevel();
  Step(2);
  EXPECT_EQ(gm()->curLevel, 6);
  EXPECT_EQ(engine::PrefStore(data().path()).GetInt("Level"), 6);
}

// Adding 1 to INT_MAX overflows a signed int, which is undefined in C++, so the advance has to
// stop at the limit.
TEST_F(GameManagerTest, TheLargestLevelNumberRepeatsInsteadOfWrapping) {
  StartLevel(INT_MAX);
  EXPECT_EQ(gm()->curLevel, INT_MAX);
  PressStart();
  EXPECT_EQ(TextOf(ui().levelText), "Level 2147483647");
  gm()->NextLevel();
  EXPECT_EQ(prefs().GetInt("Level"), INT_MAX);
}

TEST_F(GameManagerTest, AddMoneySavesAtOnceInTheStoredForm) {
  StartLevel();
  gm()->AddMoney(37);
  EXPECT_EQ(TextOf(ui().coinText), "37");
  EXPECT_EQ(prefs().GetString("data_center"), R"({"keys":["Money"],"values":[37]})");
  EXPECT_FALSE(prefs().dirty()) << "saved through to the data folder";
  // After the relaunch the counter can show 37 only if the balance was read back from the data
  // folder.
  Relaunch();
  StartLevel();
  EXPECT_EQ(TextOf(ui().coinText), "37");
  gm()->AddMoney(1463);
  // 37 + 1463 = 1500, which the counter shortens to thousands with one decimal.
  EXPECT_EQ(TextOf(ui().coinText), "1.5K");
}

TEST_F(GameManagerTest, EveryLevelStartsWithFullGravity) {
  // Gravity is weakened to 70 percent before the load, so the check fails if the level start
  // merely leaves the current value alone.
  engine::Physics::SetGravity(engine::Vec3(0, -9.81f * 0.7f, 0));
  StartLevel(5);
  EXPECT_EQ(engine::Physics::gravity(), engine::Vec3(0, -9.81f, 0));
}

TEST_F(GameManagerTest, CoinFlightLandsInHalfASecondAndPaysAfterTheCounterPulse) {
  StartLevel();
  const engine::Vec3 target = ui().CollectMoneyPosition();
  const size_t before = pulses().size();
  gm()->FlyCoins(120, 12, engine::Vec3(360, 400, 0));
  EXPECT_EQ(pulses().size(), before + 1) << "one pulse at once";
  auto coins = engine::FindObjectsOfType<game::FlyCoin>();
  ASSERT_EQ(coins.size(), 12u);
  for (game::FlyCoin* c : coins) {
    EXPECT_LE(std::abs(c->startPos.x - 360), 100.0f);
    EXPECT_LE(std::abs(c->startPos.y - 400), 100.0f);
  }
  // One coin is held by Ref so that the test can see it alive at landing and destroyed after the
  // payment.
  engine::Ref<game::FlyCoin> one = coins.front();
  StepSeconds(0.25f);
  EXPECT_GT(glm::distance(one->transform().position(), target), 1.0f) << "still flying";
  // 0.25 + 0.26 = 0.51 s, just past the half-second flight; the money follows only in the next 0.1
  // s.
  StepSeconds(0.26f);
  ASSERT_TRUE(one);
  for (game::FlyCoin* c : engine::FindObjectsOfType<game::FlyCoin>())
    EXPECT_EQ(c->transform().position(), target) << "every coin lands exactly on the icon";
  EXPECT_EQ(game::G::dc().GetMoney(), 0) << "paid only after the counter's pulse";
  StepSeconds(0.1f);
  EXPECT_EQ(game::G::dc().GetMoney(), 120);
  // 13 is the single pulse at the start plus one for each of the 12 coins.
  EXPECT_EQ(pulses().size(), before + 13) << "one more pulse per coin";
  Step();
  EXPECT_FALSE(one) << "the coins are gone";
}

TEST_F(GameManagerTest, CoinFlightWithoutCoinsStillPaysAndHapticsOffGivesNoPulse) {
  StartLevel();
  prefs().SetInt("Haptics", 0);
  gm()->FlyCoins(50, 0, engine::Vec3(0));
  // The payment keeps the timetable of a flight with coins: nothing at 0.5 s, all of it by 0.62 s.
  // With no coin to land, it cannot depend on a coin arriving.
  StepSeconds(0.5f);
  EXPECT_EQ(game::G::dc().GetMoney(), 0);
  StepSeconds(0.12f);
  EXPECT_EQ(game::G::dc().GetMoney(), 50);
  EXPECT_TRUE(pulses().empty());
}

TEST_F(GameManagerTest, ASceneLoadDropsCoinsInFlightAndTheirPayment) {
  StartLevel();
  gm()->FlyCoins(80, 8, engine::Vec3(100, 100, 0));
  gm()->ReloadLevel();
  // One second is well past the moment a flight pays, so a payment that survived the reload would
  // show here.
  StepSeconds(1.0f);
  EXPECT_EQ(game::G::dc().GetMoney(), 0);
  EXPECT_TRUE(engine::FindObjectsOfType<game::FlyCoin>().empty());
}

}  // namespace
