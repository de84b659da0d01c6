// The view check's cone, reach and line of sight; the trail's texture offset.
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/check_view.h"
#include "game/world/trail_offset.h"
#include "tests/game/world_fixture.h"

namespace {

using engine::Vec3;

class ViewCheck : public world_test::WorldFixture {
 protected:
  // A watcher `distance` from the player, looking `offDegrees` away from the player's direction.
  game::CheckView& Watcher(float distance, float offDegrees) {
    engine::GameObject* o = engine::CreateObject("Watcher");
    auto* v = o->AddComponent<game::CheckView>();
    const Vec3 target = player()->transform().position();
    // The watcher stands on the player's +Z side, so a yaw of 180 looks straight back at the
    // player and offDegrees becomes the angle off the line between them.
    const Vec3 at = target + Vec3(0, 0, distance);
    o->transform().SetPosition(at);
    o->transform().SetEulerAngles(Vec3(0, 180 + offDegrees, 0));  // facing the player, turned away
    return *v;
  }
};

TEST_F(ViewCheck, SeesThePlayerWithinReachInsideTheCone) {
  // The pairs bracket both limits: reach ends between 4.99 and 5.5 units, and the cone's
  // half-angle lies between 34 and 35.5 degrees. The negative angles show that the cone opens to
  // both sides.
  struct Case {
    float distance, off;
    bool sees;
  } cases[] = {{3, 0, true},      {4.99f, 0, true}, {5.5f, 0, false}, {3, 34, true},
               {3, 35.5f, false}, {3, -34, true},   {3, -60, false}};
  for (const Case& c : cases) {
    LoadLevel(1);
    // Made anew for each case, after the level has loaded, so that neither start-up messages nor
    // an earlier sighting enter the count.
    engine::LogCapture log;
    game::CheckView& v = Watcher(c.distance, c.off);
    Step(3);
    EXPECT_EQ(log.Count("追击"), c.sees ? 1 : 0) << "at " << c.distance << " units, " << c.off << " degrees off";
    // The flag stays true while the watcher is still looking and drops with the first sighting.
    EXPECT_EQ(v.isCheck, !c.sees);
  }
}

TEST_F(ViewCheck, AWallBlocksTheSightingUntilItIsGoneAndTheMessageComesOnce) {
  LoadLevel(1);
  engine::LogCapture log;
  engine::GameObject* wall = engine::CreateObject("Wall");
  auto* box = wall->AddComponent<engine::BoxCollider>();
  box->size = Vec3(3, 3, 0.2f);
  wall->transform().SetPosition(player()->transform().position() + Vec3(0, 0, 2));
  // Four units away and dead ahead is a sighting by reach and angle, so only the wall, halfway
  // between the two, can keep the log empty.
  Watcher(4, 0);
  Step(10);
  EXPECT_EQ(log.Count("追击"), 0) << "no line of sight through the wall";
  engine::Destroy(wall);
  Step(3);
  EXPECT_EQ(log.Count("追击"), 1);
  Step(30);
  EXPECT_EQ(log.Count("追击"), 1) << "never again after the first sighting";
}

TEST_F(ViewCheck, TrailOffsetFollowsTheDistanceTravelled) {
  LoadLevel(1);
  engine::GameObject* o = engine::CreateObject("Ribbon");
  o->AddComponent<engine::MeshRenderer>();
  auto* trail = o->AddComponent<game::Trail_offset>();
  trail->offset = 0.5f;
  Step(5);
  EXPECT_FLOAT_EQ(trail->mat->GetFloat("_offset_U"), 0) << "standing still keeps the offset";
  // Ten moves of one unit at 0.5 per unit add up to an offset of 5.
  for (int i = 1; i <= 10; ++i) {
    o->transform().SetPosition(Vec3(0, 0, static_cast<float>(i)));
    Step();
  }
  EXPECT_NEAR(trail->mat->GetFloat("_offset_U"), 5, 1e-4f);
  auto* renderer = o->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(renderer->material(), trail->mat) << "the renderer's own instance scrolls";
}

TEST_F(ViewCheck, TheRunnersTrailScrollsAsItRuns) {
  StartLevel(1);
  auto* trail = player()->GetComponentInChildren<game::Trail_offset>();
  ASSERT_NE(trail, nullptr);
  // Only the growth over the second is compared, since the trail may have scrolled before this
  // point.
  const float before = trail->mat->GetFloat("_offset_U");
  StepSeconds(1.0f);
  EXPECT_NEAR(trail->mat->GetFloat("_offset_U") - before, 10 * trail->offset, 0.3f) << "about 10 units a second";
}

// The angle is that of the direction from the first point to the second, counter-clockwise from +X
// and signed. The last case starts away from the origin: (1,1) to (1,0) points straight down,
// hence -90.
TEST(ViewAngle, PointToAngleInDegrees) {
  EXPECT_FLOAT_EQ(game::CheckView::PointToAngle({0, 0}, {0, 1}), 90);
  EXPECT_FLOAT_EQ(game::CheckView::PointToAngle({0, 0}, {-1, 0}), 180);
  EXPECT_FLOAT_EQ(game::CheckView::PointToAngle({1, 1}, {1, 0}), -90);
}

}  // namespace
