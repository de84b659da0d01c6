// One whole level played by the built-in player through touches alone, as --autoplay runs it.
#include <fmt/format.h>

#include "game/common/constants.h"
#include "game/common/data_center.h"
#include "game/run/autopilot.h"
#include "tests/game/world_fixture.h"

namespace {

class Autopilot : public world_test::WorldFixture {};

TEST_F(Autopilot, PlaysLevelOneToTheTripledReward) {
  // The run settings come before the scene loads. With one level asked for, the run counts as
  // finished after the first win.
  game::ConfigureRun(app(), game::RunSettings{.autoplay = true, .levels = 1});
  prefs().SetInt("Level", 1);
  ASSERT_TRUE(LoadScene("PlayScene"));
  const std::vector<int> range = game::G::dc().gd.userControl.money;
  ASSERT_EQ(range.size(), 2u);
  // The 90 seconds are measured on the engine's clock.
  const double start = engine::Time::Now();
  while (!game::RunFinished() && engine::Time::Now() - start < 90) Step();
  ASSERT_TRUE(game::RunFinished()) << "level 1 was not won within 90 s of play";

  ASSERT_EQ(game::RunRecord::Levels().size(), 1u);
  const game::LevelEntry& e = game::RunRecord::Levels()[0];
  EXPECT_EQ(e.level, 1);
  EXPECT_EQ(e.fruitsLaunched, 195);
  EXPECT_GT(e.obstaclesTotal, 0);
  // Doubling the cut count asks for at least half without integer division: of 7 obstacles 4 are
  // needed, where 7 / 2 would accept 3.
  EXPECT_GE(2 * e.obstaclesCut, e.obstaclesTotal) << e.obstaclesCut << " of " << e.obstaclesTotal << " cut";
  EXPECT_GE(e.gainsCollected, 1);
  EXPECT_GE(e.reward, range[0]);
  EXPECT_LT(e.reward, range[1]);
  // Three shares make up the whole balance because the run starts without money: a reward of 15
  // leaves 45.
  EXPECT_EQ(e.moneyAfter, 3 * e.reward);
  EXPECT_EQ(game::G::dc().GetMoney(), e.moneyAfter);
  // Doubled braces are fmt's escape for single ones.
  EXPECT_EQ(prefs().GetString("data_center"), fmt::format("{{\"keys\":[\"Money\"],\"values\":[{}]}}", e.moneyAfter));
  EXPECT_EQ(prefs().GetInt("Level", 1), 2) << "the triple button moved on to the next level";
}

}  // namespace
