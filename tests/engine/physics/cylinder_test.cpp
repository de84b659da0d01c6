// The cylinder collider: exact round edges where a hull would be a prism, its axis, its nearest
// point, and the values a scene file may give it.
#include <glm/geometric.hpp>

#include "../core/temp_assets.h"
#include "engine/core/log.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

constexpr float kPi = 3.14159265f;

// A stage: radius 10, 0.4 thick, its top face at y = 0.
GameObject* Stage() {
  GameObject* o = CreateObject("Stage");
  o->transform().SetPosition(Vec3(0, -0.2f, 0));
  auto* c = o->AddComponent<CylinderCollider>();
  c->radius = 10;
  c->height = 0.4f;
  return o;
}

GameObject* Pebble(Vec3 at) {
  GameObject* o = CreateObject("Pebble");
  o->transform().SetPosition(at);
  o->AddComponent<SphereCollider>()->radius = 0.1f;
  o->AddComponent<Rigidbody>();
  return o;
}

struct DropCase {
  const char* name;
  float distance;  // from the axis
  float angle;     // degrees about the axis
  bool rests;
};

class StageDrop : public PhysicsTest, public ::testing::WithParamInterface<DropCase> {};
TEST_P(StageDrop, APebbleRestsOnTheRoundTopAndFallsPastItsEdge) {
  Stage();
  const DropCase& c = GetParam();
  const float a = c.angle * kPi / 180;
  GameObject* p = Pebble(Vec3(c.distance * std::cos(a), 1, c.distance * std::sin(a)));
  Frames(100);
  const float y = p->transform().position().y;
  if (c.rests)
    EXPECT_NEAR(y, 0.1f, 0.02f);
  else
    EXPECT_LT(y, -2.0f);
}
// "NearTheRim" lies beyond the flats of any 20-sided prism inscribed in the circle (10 × cos 9° =
// 9.877) yet inside the edge Bullet rounds by the shape's margin (0.04); "PastTheCorner" lies
// inside the square around the circle.
INSTANTIATE_TEST_SUITE_P(Table, StageDrop,
                         ::testing::Values(DropCase{"Centre", 0, 0, true}, DropCase{"NearTheRim", 9.92f, 9, true},
                                           DropCase{"NearTheRimElsewhere", 9.92f, 217, true},
                                           DropCase{"PastTheCorner", 11, 45, false},
                                           DropCase{"JustPastTheEdge", 10.15f, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ALyingCylinderHoldsAPebbleOnItsCurvedSideAndEndsAtItsLength) {
  GameObject* log = CreateObject("Log");
  log->transform().SetPosition(Vec3(0, 0.5f, 0));
  auto* c = log->AddComponent<CylinderCollider>();
  c->radius = 0.5f;
  c->height = 4;  // x −2 … 2
  c->direction = 0;
  GameObject* on = Pebble(Vec3(1.5f, 2, 0));
  GameObject* past = Pebble(Vec3(2.3f, 2, 0));
  Frames(100);
  EXPECT_NEAR(on->transform().position().y, 1.1f, 0.02f);
  EXPECT_NEAR(on->transform().position().x, 1.5f, 0.02f);
  EXPECT_LT(past->transform().position().y, -2.0f);
}

TEST_F(PhysicsTest, ABoxThrownAtTheStageSideHitsItAndIsStopped) {
  GameObject* stage = Stage();
  stage->AddComponent<ContactLog>();
  GameObject* crate = Box("Crate", Vec3(-13, -0.2f, 0), Vec3(0.3f));
  crate->AddComponent<ContactLog>();
  Rigidbody* rb = Body(crate, false, /*gravity=*/false);
  rb->velocity = Vec3(5, 0, 0);
  Frames(50);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Stage:hit:Crate", "Crate:hit:Stage"}));
  // Stopped at the side (x = −10), not inside the stage.
  EXPECT_LT(crate->transform().position().x, -10.1f);
  EXPECT_NEAR(stage->GetComponent<ContactLog>()->lastSpeed, 5, 0.2f);
}

// A cut piece as demolition makes it: a convex hull on a dynamic body (here of a 0.4 m cube).
GameObject* Chunk(const char* name, Vec3 at) {
  GameObject* o = CreateObject(name);
  o->transform().SetPosition(at);
  auto* c = o->AddComponent<MeshCollider>();
  c->convex = true;
  c->SetMesh(primitives::Cube(Vec3(0.4f)));
  o->AddComponent<Rigidbody>();
  return o;
}

// Hulls meet the top face through its own plane contact and everything else through GJK: resting
// on the top must be flat and still at the face's height, on a turned stage as well; over the rim
// the hull tips off; against the side it is stopped.
TEST_F(PhysicsTest, AHullRestsFlatOnTheTopTipsOffTheRimAndIsStoppedByTheSide) {
  Stage();
  GameObject* centre = Chunk("Centre", Vec3(2, 0.6f, -3));
  GameObject* rim = Chunk("Rim", Vec3(10.05f, 0.6f, 0));  // its centre past the edge
  GameObject* side = Chunk("Side", Vec3(-13, -0.2f, 0));
  Rigidbody* thrown = side->GetComponent<Rigidbody>();
  thrown->useGravity = false;
  thrown->velocity = Vec3(5, 0, 0);
  Frames(150);
  EXPECT_NEAR(centre->transform().position().y, 0.2f, 0.02f);
  EXPECT_NEAR(glm::dot(centre->transform().up(), Vec3(0, 1, 0)), 1, 1e-3f) << "resting on its face";
  EXPECT_NEAR(centre->transform().position().x, 2, 0.02f);
  EXPECT_TRUE(centre->GetComponent<Rigidbody>()->IsSleeping());
  EXPECT_LT(rim->transform().position().y, -2.0f);
  EXPECT_LT(side->transform().position().x, -10.1f);
  EXPECT_GT(side->transform().position().x, -10.5f);
}

TEST_F(PhysicsTest, AHullRestsOnTheTopOfATurnedAndRaisedStage) {
  GameObject* stage = Stage();
  stage->transform().SetPosition(Vec3(5, 1.8f, 5));
  stage->transform().SetLocalEulerAngles(Vec3(0, 37, 0));
  GameObject* chunk = Chunk("Chunk", Vec3(7, 3, 4));
  Frames(100);
  EXPECT_NEAR(chunk->transform().position().y, 2.2f, 0.02f);
  EXPECT_NEAR(glm::dot(chunk->transform().up(), Vec3(0, 1, 0)), 1, 1e-3f);
}

struct ClosestCase {
  const char* name;
  Vec3 query;
  Vec3 expected;
};

class CylinderClosest : public PhysicsTest, public ::testing::WithParamInterface<ClosestCase> {};
TEST_P(CylinderClosest, NearestPointOnATurnedScaledCylinder) {
  // Along local Z, turned 90° about Y (local +Z is world +X) and scaled 2 × 1 × 1: the axis runs
  // along world x 9 … 11, the radius 0.5 × 2 = 1.
  GameObject* o = CreateObject("Drum");
  o->transform().SetPosition(Vec3(10, 0, 0));
  o->transform().SetEulerAngles(Vec3(0, 90, 0));
  o->transform().SetLocalScale(Vec3(2, 1, 1));
  auto* c = o->AddComponent<CylinderCollider>();
  c->radius = 0.5f;
  c->height = 2;
  c->direction = 2;
  const Vec3 got = c->ClosestPoint(GetParam().query);
  EXPECT_NEAR(glm::length(got - GetParam().expected), 0, 1e-4f)
      << "got (" << got.x << ", " << got.y << ", " << got.z << ")";
}
INSTANTIATE_TEST_SUITE_P(Table, CylinderClosest,
                         ::testing::Values(ClosestCase{"Inside", Vec3(10.5f, 0.2f, 0.3f), Vec3(10.5f, 0.2f, 0.3f)},
                                           ClosestCase{"BeyondAnEnd", Vec3(13, 0.5f, 0), Vec3(11, 0.5f, 0)},
                                           ClosestCase{"BesideTheSide", Vec3(10, 3, 0), Vec3(10, 1, 0)},
                                           ClosestCase{"BeyondTheRim", Vec3(14, 0, -5), Vec3(11, 0, -1)}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadValue {
  const char* name;
  const char* fields;
  const char* message;
};

class CylinderFile : public ::testing::TestWithParam<BadValue> {};
TEST_P(CylinderFile, ABadValueIsALoadErrorNamingTheField) {
  testing_support::TempDir dir;
  dir.Write("Scenes/Stage.json", std::string(R"({ "name": "Stage", "objects": [{ "name": "Stage",
    "components": [{ "type": "CylinderCollider", )") +
                                     GetParam().fields + "}] }] }");
  App app(AppConfig{.assetsDir = dir.path(), .fixedFrameTime = 0.02f});
  InstallPhysics(app);
  LogCapture log;
  EXPECT_FALSE(app.LoadSceneNow("Stage"));
  EXPECT_TRUE(log.Contains(GetParam().message)) << (log.Lines().empty() ? "" : log.Lines().back().text);
}
INSTANTIATE_TEST_SUITE_P(
    Table, CylinderFile,
    ::testing::Values(
        BadValue{
            "ZeroRadius", R"("radius": 0, "height": 1)",
            "Scenes/Stage.json: object \"Stage\", component CylinderCollider, field \"radius\": must be a positive"},
        BadValue{"NegativeHeight", R"("height": -0.4)", "field \"height\": must be a positive, finite length"},
        BadValue{"NoSuchAxis", R"("direction": 3)", "field \"direction\": must be 0 (X), 1 (Y) or 2 (Z)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CylinderFileGood, TheAuthoredShapeLoads) {
  testing_support::TempDir dir;
  dir.Write("Scenes/Stage.json", R"({ "name": "Stage", "objects": [{ "name": "Stage",
    "components": [{ "type": "CylinderCollider", "center": [0, -0.17, 0], "radius": 6.2, "height": 0.4,
                     "direction": 1, "isTrigger": false }] }] })");
  App app(AppConfig{.assetsDir = dir.path(), .fixedFrameTime = 0.02f});
  InstallPhysics(app);
  ASSERT_TRUE(app.LoadSceneNow("Stage"));
  auto* c = FindObject("Stage")->GetComponent<CylinderCollider>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->radius, 6.2f);
  EXPECT_EQ(c->height, 0.4f);
  EXPECT_EQ(c->center, Vec3(0, -0.17f, 0));
}

}  // namespace
}  // namespace physics_test
