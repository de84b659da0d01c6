// The level progress bar follows the runner along the road while the run is on.
#include <gtest/gtest.h>

#include "engine/path/path_creator.h"
#include "engine/path/path_follower.h"
#include "engine/ui/image.h"
#include "game/flow/level_scene.h"
#include "game/world/end.h"
#include "tests/game/world_fixture.h"

namespace world_test {
namespace {

// Plays level 1 through the shared world fixture and compares the progress bar's fill with the
// share of the path its follower has covered. One test samples an ordinary run once a second,
// while the other speeds the runner up and watches the bar through the finish and into the finale.
class RunProgressTest : public WorldFixture {};

TEST_F(RunProgressTest, TheBarShowsTheTravelledShareOfTheRoadAndOnlyGrows) {
  StartLevel(1);
  ASSERT_FALSE(HasFatalFailure());
  engine::Image* bar = gm()->playUI->progressUI.get();
  ASSERT_NE(bar, nullptr);
  auto* follower = player()->gameObject().GetComponent<engine::PathFollower>();
  ASSERT_NE(follower, nullptr);
  ASSERT_NE(follower->path(), nullptr);
  const float length = follower->path()->length();
  ASSERT_GT(length, 0);

  float last = bar->fillAmount;
  for (int second = 0; second < 4; ++second) {
    Step(60);
    ASSERT_EQ(gm()->gp, game::GamePhase::Play);
    // The previous second's fill is the baseline, so a bar that stalls between two samples fails
    // here.
    EXPECT_GT(bar->fillAmount, last) << "after " << second + 1 << " s";
    // The fill is distance over path length: 25 units along a 100-unit path must read 0.25, give
    // or take 0.0001.
    EXPECT_NEAR(bar->fillAmount, follower->distanceTravelled / length, 1e-4);
    last = bar->fillAmount;
  }
  EXPECT_LT(last, 1.0f) << "four seconds in, the road is not over yet";
}

TEST_F(RunProgressTest, TheBarFillsWhenTheRunnerReachesTheCuttingPointAndStaysFull) {
  StartLevel(1);
  ASSERT_FALSE(HasFatalFailure());
  engine::Image* bar = gm()->playUI->progressUI.get();
  const game::End& end = *game::GameSceneManager::TryInstance()->end;
  player()->curVerticalSpeed = 30;  // a quick run to the end of the road
  while (player()->isForward && engine::Time::Now() < 30) Step();
  // The loop above also stops at 30 s of game time, so this tells a real finish from a timeout.
  ASSERT_FALSE(player()->isForward) << "the finish was reached";
  EXPECT_LT(bar->fillAmount, 1.0f) << "the finish lies before the road's end";
  // The fill is checked before each step, so the frame in which the finale starts escapes the
  // below-one check and is judged by the equality after the loop.
  while (!end.started() && engine::Time::Now() < 40) {
    EXPECT_LT(bar->fillAmount, 1.0f) << "full only on arrival";
    Step();
  }
  ASSERT_TRUE(end.started());
  EXPECT_EQ(bar->fillAmount, 1.0f) << "full in the frame the runner reaches the cutting point";
  StepSeconds(3.0f);
  EXPECT_EQ(gm()->gp, game::GamePhase::Play) << "still the finale";
  EXPECT_EQ(bar->fillAmount, 1.0f);
}

}  // namespace
}  // namespace world_test
