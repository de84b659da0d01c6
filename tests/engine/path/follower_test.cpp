/*
 * Checks how a follower moves its object along a path and how path queries behave once the path
 * sits on a placed object. The shared fixture builds one straight 10-unit road and one runner, and
 * each frame lasts exactly 0.02 s, so a frame count fixes the distance travelled. Tests change the
 * path or the follower first, run frames, then compare positions in world space. The last test
 * gets the same pair from a JSON template instead.
 */
#include <gtest/gtest.h>

#include "../core/temp_assets.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/path/path.h"
#include "engine/path/path_creator.h"
#include "engine/path/path_follower.h"

using namespace engine;

namespace {

constexpr float kDt = 0.02f;

class Following : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallPath(app);
    app.NewScene("Test");
    road = CreateObject("Road")->AddComponent<PathCreator>();
    // The road runs straight along +Z from the origin, so the distance along it equals z, which
    // keeps expected values easy to derive.
    road->points = {{0, 0, 0}, {0, 0, 10}};
    runner = CreateObject("Runner")->AddComponent<PathFollower>();
    runner->SetPath(road);
  }
  App app{AppConfig{.fixedFrameTime = kDt}};
  PathCreator* road = nullptr;
  PathFollower* runner = nullptr;
};

struct FollowCase {
  EndOfPathInstruction end;
  float expectedZ;  // after 12 units at 5 units per second on the 10-unit road
};

class FollowEnds : public Following, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(FollowEnds, TheFollowerMovesItsObjectAndObeysTheEndOfPath) {
  runner->endOfPathInstruction = GetParam().end;
  runner->speed = 5;
  app.Run(120);                                       // 2.4 s
  EXPECT_NEAR(runner->distanceTravelled, 12, 1e-3f);  // never wrapped itself
  EXPECT_NEAR(runner->transform().position().z, GetParam().expectedZ, 1e-3f);
}

// All three cases travel 120 × 0.02 s × 5 = 12 units: Loop wraps to 12 − 10 = 2, Reverse walks
// back to 20 − 12 = 8, and Stop clamps to 10.
INSTANTIATE_TEST_SUITE_P(Modes, FollowEnds,
                         ::testing::Values(FollowCase{EndOfPathInstruction::Loop, 2},
                                           FollowCase{EndOfPathInstruction::Reverse, 8},
                                           FollowCase{EndOfPathInstruction::Stop, 10}));

TEST_F(Following, WithSpeedZeroTheOwnerDrivesAndTheTransformIsLeftAlone) {
  runner->speed = 0;
  runner->transform().SetPosition({50, 0, 0});
  runner->distanceTravelled = 10;
  road->points.push_back({10, 0, 20});  // edited in place: the next query sees the new path
  app.Run(5);
  EXPECT_EQ(runner->transform().position(), Vec3(50, 0, 0));
  // The new leg's chord is sqrt(10² + 10²), about 14.14; the tolerance leaves room for the curve
  // being longer than its chords.
  EXPECT_NEAR(road->length(), 10 + std::sqrt(200.0f), 0.3f);
  EXPECT_LT(glm::length(road->GetPointAtDistance(road->length(), EndOfPathInstruction::Stop) - Vec3(10, 0, 20)), 1e-4f);
  EXPECT_LT(glm::length(runner->Position() - Vec3(0, 0, 10)), 0.2f);  // near the old end, now a bend
}

TEST_F(Following, WorldQueriesFollowThePathObjectsPlacement) {
  road->transform().SetPosition({100, 0, 0});
  road->transform().SetEulerAngles({0, 90, 0});  // local +Z is world +X
  Vec3 p = road->GetPointAtDistance(4);
  EXPECT_NEAR(p.x, 104, 1e-3f);
  EXPECT_NEAR(p.z, 0, 1e-3f);
  Vec3 forward = road->GetRotationAtDistance(4) * Vec3(0, 0, 1);
  EXPECT_NEAR(forward.x, 1, 1e-4f);
  // The query lies 3 above and 1 beside the road, so its nearest point is (107, 0, 0), 7 units
  // from the start.
  EXPECT_NEAR(road->GetClosestDistanceAlongPath({107, 3, 1}), 7, 1e-3f);
}

TEST_F(Following, APathWithFewerThanTwoPointsIsSafe) {
  LogCapture log;
  road->points = {{1, 0, 1}};
  road->transform().SetPosition({0, 5, 0});
  runner->speed = 3;
  app.Run(10);
  EXPECT_EQ(road->length(), 0);
  // The single point (1, 0, 1) is still placed by the object's position (0, 5, 0).
  EXPECT_EQ(runner->transform().position(), Vec3(1, 5, 1));
  EXPECT_EQ(log.Count("at least 2"), 1);  // logged at the build, not per query
  road->points.clear();
  // Without points, a query falls back to the path object's own position.
  EXPECT_EQ(road->GetPointAtDistance(3), Vec3(0, 5, 0));
  runner->SetPath(nullptr);
  app.Run(2);  // no path: nothing moves, nothing breaks
}

TEST(FollowerJson, ReferencesThePathByObjectPath) {
  testing_support::TempDir assets;
  assets.Write("Level/Level_1.json", R"({"name": "Level", "children": [
      {"name": "plane", "children": [{"name": "PathCreate", "position": [0, 1, 0], "components": [
        {"type": "PathCreator", "points": [[0, 0, 0], [0, 0, 20], [5, 0, 40]], "spacing": 0.2}]}]},
      {"name": "Runner", "components": [{"type": "PathFollower", "pathCreator": "plane/PathCreate",
        "speed": 0, "distanceTravelled": 10, "endOfPathInstruction": "Stop"}]}]})");
  App app(AppConfig{.assetsDir = assets.path(), .fixedFrameTime = kDt});
  InstallPath(app);
  app.NewScene("S");
  GameObject* level = Instantiate(app.resources().Load<Template>("Level/Level_1"));
  ASSERT_TRUE(level);
  auto* follower = level->transform().Find("Runner")->gameObject().GetComponent<PathFollower>();
  auto* creator = level->transform().Find("plane/PathCreate")->gameObject().GetComponent<PathCreator>();
  EXPECT_EQ(follower->path(), creator);  // re-pointed into the copy
  EXPECT_EQ(follower->endOfPathInstruction, EndOfPathInstruction::Stop);
  EXPECT_NEAR(creator->path().spacing(), 0.2f, 0.01f);
  Vec3 p = follower->PositionAtDistance(10);
  // The height comes from PathCreate's own position, since its points all have y = 0.
  EXPECT_NEAR(p.y, 1, 1e-4f);
  EXPECT_NEAR(p.z, 10, 0.2f);
  EXPECT_NEAR(follower->PositionAtDistance(1000).x, 5, 1e-3f);  // stops at the end
}

}  // namespace
