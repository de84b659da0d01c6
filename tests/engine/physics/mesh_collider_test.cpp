#include <cmath>

#include "engine/core/mesh.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using Strings = std::vector<std::string>;

Vec3 Heading(float degrees) { return Vec3(std::sin(degrees * kDeg2Rad), 0, std::cos(degrees * kDeg2Rad)); }

// The arm's swept wedge: pivot, previous tip, current tip, 0.02 thick, as the arm collider builds it.
void FillWedge(Mesh& m, float fromDegrees, float toDegrees, float reach) {
  const Vec3 h(0, 0.02f, 0);
  const Vec3 a = Heading(fromDegrees) * reach, b = Heading(toDegrees) * reach;
  m.positions = {Vec3(0), a, b, -h, a - h, b - h};
  m.indices = {0, 1, 2, 3, 5, 4, 0, 2, 5, 0, 5, 3, 0, 1, 4, 0, 4, 3, 1, 4, 5, 1, 5, 2};
  m.MarkChanged();
}

// The runner as these tests need it: a contact log, a kinematic body and a convex trigger wedge
// from `fromDegrees` to `toDegrees`; the mesh is the wedge's own, for editing in place.
struct WedgeRunner {
  GameObject* player;
  MeshCollider* wedge;
  MeshPtr mesh;
};
WedgeRunner MakeWedgeRunner(float fromDegrees, float toDegrees) {
  GameObject* player = CreateObject("Player");
  player->AddComponent<ContactLog>();
  player->AddComponent<Rigidbody>()->isKinematic = true;
  auto* wedge = player->AddComponent<MeshCollider>();
  wedge->convex = true;
  wedge->isTrigger = true;
  auto mesh = std::make_shared<Mesh>();
  FillWedge(*mesh, fromDegrees, toDegrees, 3);
  wedge->SetMesh(mesh);
  return {player, wedge, mesh};
}

enum class Assign { SetMeshInPlace, SetMeshNew, FieldNew };

class WedgeTrigger : public PhysicsTest, public ::testing::WithParamInterface<Assign> {};

TEST_P(WedgeTrigger, NewWedgeCountsInItsFirstStepAndTheOldOneNoLonger) {
  auto [player, wedge, mesh] = MakeWedgeRunner(-40, -20);
  for (float deg : {-30.0f, 30.0f}) {
    GameObject* o = Box(deg < 0 ? "Left" : "Right", Heading(deg) * 2.0f, Vec3(0.3f));
    o->AddComponent<ContactLog>();
  }
  app.Step();
  EXPECT_EQ(Journal(), (Strings{"Player:enter:Left", "Left:enter:Player"}));
  Journal().clear();

  switch (GetParam()) {
    case Assign::SetMeshInPlace:
      FillWedge(*mesh, 20, 40, 3);
      wedge->SetMesh(mesh);
      break;
    case Assign::SetMeshNew: {
      auto next = std::make_shared<Mesh>();
      FillWedge(*next, 20, 40, 3);
      wedge->SetMesh(next);
      break;
    }
    case Assign::FieldNew: {
      auto next = std::make_shared<Mesh>();
      FillWedge(*next, 20, 40, 3);
      wedge->mesh = next;
      break;
    }
  }
  app.Step();
  EXPECT_EQ(Journal(), (Strings{"Player:exit:Left", "Left:exit:Player", "Player:enter:Right", "Right:enter:Player"}));
}

INSTANTIATE_TEST_SUITE_P(Table, WedgeTrigger,
                         ::testing::Values(Assign::SetMeshInPlace, Assign::SetMeshNew, Assign::FieldNew));

// Frames shorter than the physics step: some frames run no step, and the wedge they built would
// never be tested. The next step covers every wedge given since the last one.
TEST(PhysicsSweep, WedgesOfFramesWithoutAStepStillCount) {
  App app(AppConfig{.fixedFrameTime = 0.01f});  // a step every second frame
  Physics::ResetSettings();
  InstallPhysics(app);
  app.NewScene("Sweep");
  Journal().clear();
  auto [player, wedge, mesh] = MakeWedgeRunner(-80, -75);
  for (float deg : {-30.0f, 30.0f}) {
    GameObject* o = CreateObject(deg < 0 ? "Left" : "Right");
    o->transform().SetPosition(Heading(deg) * 2.0f);
    o->AddComponent<BoxCollider>()->size = Vec3(0.3f);
  }
  app.Step();  // the first frame already steps once (its start-up frame); from here, every second
  app.Step();
  Journal().clear();
  int steps = 0;
  const float sweeps[][2] = {{-40, -20}, {20, 40}, {60, 80}, {70, 85}};
  for (const auto& s : sweeps) {
    FillWedge(*mesh, s[0], s[1], 3);
    wedge->SetMesh(mesh);
    const double before = app.time().fixedTime;
    app.Step();
    steps += app.time().fixedTime > before;
  }
  EXPECT_EQ(steps, 2);
  // Left was only ever in a wedge of a frame without a step; it still entered, then left.
  EXPECT_EQ(Journal(), (Strings{"Player:enter:Left", "Player:enter:Right", "Player:exit:Left", "Player:exit:Right"}));
}

TEST_F(PhysicsTest, WedgeRebuiltEveryStepReportsEachBoxOnceAsItSweeps) {
  auto [player, wedge, mesh] = MakeWedgeRunner(-60, -59);
  for (int i = 0; i < 5; ++i)
    Box("Box" + std::to_string(i), Heading(-40.0f + 20.0f * static_cast<float>(i)) * 2.0f, Vec3(0.2f));
  // A 10° sweep per frame, from −60° to +60°: every box is inside the swept wedge for one frame
  // or two, never missed although the blade's own width is zero.
  for (int f = 0; f < 12; ++f) {
    FillWedge(*mesh, -60.0f + 10.0f * static_cast<float>(f), -50.0f + 10.0f * static_cast<float>(f), 3);
    wedge->SetMesh(mesh);
    app.Step();
  }
  Strings enters;
  for (const std::string& e : Journal())
    if (e.find(":enter:") != std::string::npos) enters.push_back(e);
  EXPECT_EQ(enters, (Strings{"Player:enter:Box0", "Player:enter:Box1", "Player:enter:Box2", "Player:enter:Box3",
                             "Player:enter:Box4"}));
}

TEST_F(PhysicsTest, SolidMeshColliderTakesANewMeshAtOnceForQueries) {
  GameObject* o = CreateObject("Rock");
  o->transform().SetPosition(Vec3(0, 0, 5));
  auto* m = o->AddComponent<MeshCollider>();
  m->SetMesh(primitives::Cube(Vec3(1)));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 100, Physics::kAllLayers, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  m->SetMesh(primitives::Cube(Vec3(3)));
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 100, Physics::kAllLayers, hit));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
  EXPECT_NEAR(m->bounds().min.z, 3.5f, 0.05f);
}

TEST_F(PhysicsTest, DynamicBodyLandsOnAConcaveMesh) {
  GameObject* road = CreateObject("Road");
  road->AddComponent<MeshCollider>()->SetMesh(primitives::Plane(Vec2(20), 4));
  GameObject* crate = Box("Crate", Vec3(1, 2, 1));
  Body(crate);
  Frames(120);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Dense round pieces are held by thinned hulls (fewer points for a small one): the hull must stay
// close to the mesh, so a ball rests with its centre within a few percent of its radius above the
// ground.
class ThinnedBall : public PhysicsTest, public ::testing::WithParamInterface<float> {};
TEST_P(ThinnedBall, RestsOnItsThinnedHullNearlyAtItsRadius) {
  const float radius = GetParam();
  Ground();
  GameObject* ball = CreateObject("Ball");
  ball->transform().SetPosition(Vec3(0, radius + 0.3f, 0));
  auto* c = ball->AddComponent<MeshCollider>();
  c->convex = true;
  c->SetMesh(primitives::Sphere(radius, 32, 24));  // hundreds of vertices
  Body(ball)->angularDrag = 5;
  Frames(150);
  const float y = ball->transform().position().y;
  EXPECT_LT(y, radius + 0.01f);
  EXPECT_GT(y, radius * 0.94f);
}
INSTANTIATE_TEST_SUITE_P(Sizes, ThinnedBall, ::testing::Values(0.15f, 0.4f, 1.5f));

}  // namespace
}  // namespace physics_test
