// The end of the road: the settlement trigger stops the run, cuts the camera and carries the player
// to the cutting point at its running speed; the finale starts on arrival.
#include <glm/geometric.hpp>

#include "engine/physics/collider.h"
#include "game/common/constants.h"
#include "game/flow/camera_manager.h"
#include "game/flow/level_scene.h"
#include "game/world/end.h"
#include "tests/game/world_fixture.h"

namespace {

using engine::Vec3;

// Places or runs the player to the settlement trigger, then steps time and measures the distance
// left to the cutting point. The helpers look up the trigger and the scene's end object on each
// call and dereference them unchecked, so a level has to be started first.
class Approach : public world_test::WorldFixture {
 protected:
  engine::Collider& Trigger() {
    return *engine::FindWithTag(game::Tag::GAME_SETTLEMENT)->GetComponent<engine::Collider>();
  }
  Vec3 CutPoint() { return game::GameSceneManager::TryInstance()->end->transform().Find("CutPoint")->position(); }
};

TEST_F(Approach, TwentyUnitsAtTenPerSecondTakeTwoSecondsThenTheFruitComes) {
  StartLevel(1);
  const Vec3 cut = CutPoint();
  player()->transform().SetPosition(cut - Vec3(0, 0, 20));
  // Calling the handler directly leaves out the physics step, so the 2 s are counted from exactly
  // 20 units away.
  player()->OnTriggerEnter(Trigger());
  EXPECT_FALSE(player()->isForward);
  EXPECT_FALSE(game::CameraManager::TryInstance()->isFollowTaget);
  EXPECT_FALSE(Trigger().enabled()) << "the trigger fires once";
  const float travelled = player()->DistanceTravelled();
  game::End& end = *game::GameSceneManager::TryInstance()->end;
  // At 10 units per second 19 units are covered by now, leaving about one.
  StepSeconds(1.9f);
  EXPECT_GT(glm::length(player()->transform().position() - cut), 0.01f) << "still on the way";
  StepSeconds(0.1f);
  EXPECT_NEAR(glm::length(player()->transform().position() - cut), 0, 1e-4f) << "arrives after 2 s";
  EXPECT_EQ(gm()->gp, game::GamePhase::Play) << "the phase stays Play for the finale";
  EXPECT_EQ(player()->DistanceTravelled(), travelled) << "the player no longer follows the road";
  // The first wave is due 0.5 s after arrival; the checks at 0.45 s and 0.55 s bracket it.
  StepSeconds(0.45f);
  EXPECT_EQ(end.launched(), 0);
  StepSeconds(0.1f);
  EXPECT_EQ(end.launched(), 13) << "the first wave half a second after arrival";
}

TEST_F(Approach, RunningIntoTheFinishStopsTheRun) {
  StartLevel(1);
  player()->curVerticalSpeed = 30;  // a quick run to the end of the road
  // The loop gives up after 10 s of engine time, so a finish that is missed fails the assertion
  // below instead of hanging the test.
  const double start = engine::Time::Now();
  while (player()->isForward && engine::Time::Now() - start < 10) Step();
  ASSERT_FALSE(player()->isForward) << "the finish was reached";
  EXPECT_FALSE(Trigger().enabled());
  StepSeconds(1.0f);
  EXPECT_NEAR(glm::length(player()->transform().position() - CutPoint()), 0, 1e-3f);
}

// Travel time is distance over speed, so a speed of 0 would never cover the 12 units; the player
// is expected at the cutting point within two frames.
TEST_F(Approach, AStandingPlayerArrivesAtOnceInsteadOfNever) {
  StartLevel(1);
  player()->curVerticalSpeed = 0;
  player()->transform().SetPosition(CutPoint() - Vec3(0, 0, 12));
  player()->OnTriggerEnter(Trigger());
  Step(2);
  EXPECT_NEAR(glm::length(player()->transform().position() - CutPoint()), 0, 1e-4f);
  // Longer than the half second between arrival and the first wave.
  StepSeconds(0.6f);
  EXPECT_GT(game::GameSceneManager::TryInstance()->end->launched(), 0) << "the finale still starts";
}

}  // namespace
