// The arm's swept wedge: what the blade passes over between two frames is touched.
#include <glm/geometric.hpp>

#include "engine/core/resources.h"
#include "game/world/arm_collider.h"
#include "game/world/obstacle.h"
#include "tests/game/world_fixture.h"

namespace {

using engine::Vec3;

// Drives the arm by touch and checks the wedge it sweeps, both by its corner points and by whether
// a small crate gets touched. A touched obstacle shows as enbled turning false. Stopping the
// forward run keeps the pivot still, so in those tests the arm's swing alone shapes the wedge.
class ArmSweep : public world_test::WorldFixture {
 protected:
  game::ArmCollider& Wedge() { return *player()->arm->GetComponent<game::ArmCollider>(); }
  Vec3 Pivot() { return player()->arm->transform().position(); }
  float Reach() { return glm::length(Wedge().knifeTop->transform().position() - Pivot()); }
  // A small obstacle at the blade's height, `degrees` off the player's forward, at `radius`.
  engine::GameObject* SmallObstacleAt(float degrees, float radius) {
    auto templ = app().resources().Load<engine::Template>("Prefab/Obstacle/Crate");
    engine::GameObject* o = engine::Instantiate(templ);
    o->transform().SetLocalScale(Vec3(0.25f));
    const float a = degrees * engine::kDeg2Rad;
    const engine::Transform& p = player()->transform();
    // Zero degrees is straight ahead and positive angles turn towards the player's local +X; 90
    // degrees would lie fully on that side.
    Vec3 at = Pivot() + p.TransformDirection(Vec3(std::sin(a), 0, std::cos(a))) * radius;
    // Scaling shrinks the offset as well: 0.65 * 0.25 = 0.1625, so the origin goes that far below
    // the pivot to bring the box's centre level with the blade.
    at.y = Pivot().y - 0.65f * 0.25f;  // the crate's box is centred 0.65 above its origin
    o->transform().SetPosition(at);
    return o;
  }
};

TEST_F(ArmSweep, AtRestTheWedgeIsASliverAtTheTip) {
  StartLevel(1);
  player()->isForward = false;
  TouchDown(FreeSpot());
  Step(4);
  game::ArmCollider& w = Wedge();
  const engine::Transform& t = w.transform();
  // The corners are stored in the wedge's local space and need TransformPoint before they can be
  // compared with world positions. Corner 0 is the pivot, 1 the previous tip, 2 the current tip
  // and 5 the point beneath the current tip.
  const Vec3 prevTip = t.TransformPoint(w.vector3s[1]);
  const Vec3 tip = t.TransformPoint(w.vector3s[2]);
  EXPECT_NEAR(glm::length(tip - prevTip), 0.1f, 1e-3f);
  EXPECT_NEAR(glm::length(t.TransformPoint(w.vector3s[0]) - Pivot()), 0, 1e-4f) << "the wedge fans out from the pivot";
  EXPECT_NEAR(glm::length(t.TransformPoint(w.vector3s[5]) - (tip - Vec3(0, 0.02f, 0))), 0, 1e-4f)
      << "0.02 thick, downwards";
}

TEST_F(ArmSweep, AnObstacleInsideAThirtyDegreeSwingIsTouched) {
  StartLevel(1);
  player()->isForward = false;
  engine::Vec2 finger = FreeSpot(0.3f);
  TouchDown(finger);
  Step(3);
  engine::GameObject* o = SmallObstacleAt(15, 0.6f * Reach());
  auto* ob = o->GetComponent<game::Obstacle>();
  // These frames with the blade at rest show that the crate is not touched where it stands, so a
  // later touch must come from the swing.
  Step(6);
  ASSERT_TRUE(ob->enbled) << "the blade at rest does not reach it";
  // The full width stands for 180 degrees, so a sixth of it turns the arm by 30, and the crate at
  // 15 degrees lies midway through the sweep.
  TouchMove(finger + engine::Vec2(Width() * 30 / 180, 0));
  ASSERT_NEAR(player()->armAngle, 30, 0.01f);
  Step(3);
  EXPECT_FALSE(ob->enbled) << "the blade never rested on it, but swept over it";
}

TEST_F(ArmSweep, AnObstacleBeyondTheSwingIsNotTouched) {
  StartLevel(1);
  player()->isForward = false;
  engine::Vec2 finger = FreeSpot(0.3f);
  TouchDown(finger);
  Step(3);
  // 45 degrees is 15 past the end of the swing, at the same radius as in the touching case, so
  // only the angle keeps the crate clear.
  engine::GameObject* o = SmallObstacleAt(45, 0.6f * Reach());
  TouchMove(finger + engine::Vec2(Width() * 30 / 180, 0));
  Step(6);
  EXPECT_TRUE(o->GetComponent<game::Obstacle>()->enbled);
}

TEST_F(ArmSweep, TheFirstPlayFrameSpansFromTheTipBeforeThePlayerWasPutOnTheRoad) {
  // The level is loaded but not started, which leaves time to read lastPoint before the tap begins
  // play.
  LoadLevel(1);
  game::ArmCollider& w = Wedge();
  ASSERT_GT(player()->DistanceTravelled(), 9.99f) << "the run starts 10 units into the road";
  // Kept as a copy, since the comparison below needs the tip's place from before the run.
  const Vec3 before = w.lastPoint;
  engine::Button* start = gm()->playUI ? gm()->playUI->startButton.get() : nullptr;
  ASSERT_NE(start, nullptr);
  Tap(CentreOf(start->gameObject()));
  ASSERT_EQ(gm()->gp, game::GamePhase::Play);
  // Read once the run is on: before it the blade is held at the side (BladeRest), off the line.
  const Vec3 tipOnRoad = w.knifeTop->transform().position();
  EXPECT_GT(glm::length(tipOnRoad - before), 9.5f) << "taken where the scene placed the player, not on the road";
  const engine::Transform& t = w.transform();
  // The tip moved more than 9.5 units in between, so this wedge is a long one, with its old corner
  // still at the earlier place and its new corner at the blade's present tip.
  EXPECT_NEAR(glm::length(t.TransformPoint(w.vector3s[1]) - before), 0, 1e-3f)
      << "the first wedge reaches back to the tip's place before the player was put on the road";
  EXPECT_NEAR(glm::length(t.TransformPoint(w.vector3s[2]) - w.knifeTop->transform().position()), 0, 1e-3f);
}

}  // namespace
