#include "engine/demolition/demolishable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/demolition/demolition.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "mesh_checks.h"

namespace demolition_test {
namespace {

using namespace engine;

class DemolishableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Physics::ResetSettings();
    InstallPhysics(app);
    InstallDemolition(app);
    app.NewScene("Demolition");
    events.clear();
    sources.clear();
    listening = Demolishable::OnAnyDemolished().Subscribe([this](const DemolitionEvent& e) {
      events.push_back(e);
      sources.push_back(e.source.get());  // the event's reference empties at the end of the frame
    });
  }

  // A fruit as the finale makes it: mesh, collider, material, rigid body, Demolishable added last.
  GameObject* Fruit(Vec3 at, bool gravity = false) {
    GameObject* o = CreateObject("Fruit");
    o->layer = 10;
    o->transform().SetPosition(at);
    o->AddComponent<MeshFilter>()->mesh = primitives::Sphere(0.5f, 16, 12);
    material = Material::Create();
    material->SetColor(Color(0.9f, 0.2f, 0.1f, 1));
    o->AddComponent<MeshRenderer>()->materials = {material};
    o->AddComponent<SphereCollider>();
    Rigidbody* rb = o->AddComponent<Rigidbody>();
    rb->useGravity = gravity;
    o->AddComponent<Demolishable>();
    return o;
  }

  App app{AppConfig{.fixedFrameTime = 0.02f}};
  std::vector<DemolitionEvent> events;
  std::vector<GameObject*> sources;
  Subscription listening;
  MaterialPtr material;
};

TEST_F(DemolishableTest, DemolishReplacesTheObjectByTwoSimulatedPiecesThatPartWays) {
  GameObject* fruit = Fruit(Vec3(0, 2, 0));
  fruit->GetComponent<Rigidbody>()->velocity = Vec3(0, 0, 3);
  app.Step();
  const auto pieces = fruit->GetComponent<Demolishable>()->Demolish(Vec3(0, 2.1f, 0), Vec3(0, 1, 0));
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_FALSE(fruit->activeSelf());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].source.get(), fruit);
  EXPECT_EQ(events[0].color, material->color());
  EXPECT_EQ(events[0].depth, 0);

  double volume = 0;
  for (GameObject* p : pieces) {
    EXPECT_EQ(p->layer, 10);
    auto* filter = p->GetComponent<MeshFilter>();
    ASSERT_TRUE(filter && filter->mesh);
    EXPECT_TRUE(IsClosed(*filter->mesh));
    volume += filter->mesh->Volume();
    auto* collider = p->GetComponent<MeshCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->convex);
    EXPECT_EQ(collider->mesh, filter->mesh);
    ASSERT_NE(p->GetComponent<Rigidbody>(), nullptr);
    // Skin as authored, then the cut faces' flesh: the skin's colour lightened, one copy shared.
    const auto& materials = p->GetComponent<MeshRenderer>()->materials;
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0], material);
    EXPECT_EQ(materials[1], pieces[0]->GetComponent<MeshRenderer>()->materials[1]);
    EXPECT_NEAR(materials[1]->color().g, 0.2f + (1 - 0.2f) * 0.45f, 1e-5f);
    ASSERT_NE(p->GetComponent<Demolishable>(), nullptr);  // depth 1 < maxDepth 2: may break again
    EXPECT_EQ(p->GetComponent<Demolishable>()->depth, 1);
  }
  EXPECT_NEAR(volume, primitives::Sphere(0.5f, 16, 12)->Volume(), 1e-5);
  // The upper piece (front of an upward normal) sits above the cut, the lower one below.
  EXPECT_GT(pieces[0]->transform().position().y, 2.1f);
  EXPECT_LT(pieces[1]->transform().position().y, 2.1f);
  const float gap = pieces[0]->transform().position().y - pieces[1]->transform().position().y;
  app.Run(10);
  EXPECT_EQ(FindObject("Fruit"), nullptr);  // destroyed at the end of the frame
  EXPECT_GT(pieces[0]->transform().position().y - pieces[1]->transform().position().y, gap + 0.2f);
  // Both kept the fruit's forward velocity.
  EXPECT_NEAR(pieces[0]->GetComponent<Rigidbody>()->velocity.z, 3, 0.05f);
  EXPECT_NEAR(pieces[1]->GetComponent<Rigidbody>()->velocity.z, 3, 0.05f);
}

TEST_F(DemolishableTest, EveryListenerHearsEachCutInTheOrderItJoinedUntilItLeaves) {
  std::vector<std::string> heard;
  Subscription first = Demolishable::OnAnyDemolished().Subscribe(
      [&](const DemolitionEvent& e) { heard.push_back("first " + e.source->name); });
  Subscription second = Demolishable::OnAnyDemolished().Subscribe(
      [&](const DemolitionEvent& e) { heard.push_back("second " + e.source->name); });
  GameObject* a = Fruit(Vec3(0));
  a->name = "A";
  ASSERT_EQ(a->GetComponent<Demolishable>()->Demolish(Vec3(0), Vec3(0, 1, 0)).size(), 2u);
  first.Reset();
  GameObject* b = Fruit(Vec3(3, 0, 0));
  b->name = "B";
  ASSERT_EQ(b->GetComponent<Demolishable>()->Demolish(Vec3(3, 0, 0), Vec3(0, 1, 0)).size(), 2u);
  EXPECT_EQ(heard, (std::vector<std::string>{"first A", "second A", "second B"}));
  EXPECT_EQ(events.size(), 2u);  // the fixture's own listener heard both as well
}

// A breakable ball in the running app; Demolish cuts it.
Demolishable* Ball(Vec3 at) {
  GameObject* o = CreateObject("Ball");
  o->transform().SetPosition(at);
  o->AddComponent<MeshFilter>()->mesh = primitives::Sphere(0.5f, 12, 8);
  o->AddComponent<SphereCollider>();
  o->AddComponent<Rigidbody>()->useGravity = false;
  return o->AddComponent<Demolishable>();
}

TEST(DemolitionEvents, EachAppHasItsOwnListeners) {
  int heardInFirst = 0;
  Subscription fromFirst;
  {
    App first(AppConfig{.fixedFrameTime = 0.02f});
    InstallPhysics(first);
    InstallDemolition(first);
    first.NewScene("First");
    fromFirst = Demolishable::OnAnyDemolished().Subscribe([&](const DemolitionEvent&) { ++heardInFirst; });
    ASSERT_EQ(Ball(Vec3(0))->Demolish(Vec3(0), Vec3(0, 1, 0)).size(), 2u);
    EXPECT_EQ(heardInFirst, 1);
  }
  EXPECT_FALSE(fromFirst.active());  // its app, and with it the list, is gone
  App second(AppConfig{.fixedFrameTime = 0.02f});
  InstallPhysics(second);
  InstallDemolition(second);
  second.NewScene("Second");
  EXPECT_EQ(Demolishable::OnAnyDemolished().listenerCount(), 0u);
  int heardInSecond = 0;
  Subscription fromSecond = Demolishable::OnAnyDemolished().Subscribe([&](const DemolitionEvent&) { ++heardInSecond; });
  ASSERT_EQ(Ball(Vec3(0))->Demolish(Vec3(0), Vec3(0, 1, 0)).size(), 2u);
  EXPECT_EQ(heardInFirst, 1);
  EXPECT_EQ(heardInSecond, 1);
  fromFirst.Reset();  // a handle of a gone app leaves nothing behind
}

TEST_F(DemolishableTest, GivenCutMaterialGoesOnTheCutFacesOnly) {
  GameObject* fruit = Fruit(Vec3(0));
  auto* d = fruit->GetComponent<Demolishable>();
  d->cutMaterial = Material::Create();
  const auto pieces = d->Demolish(Vec3(0), Vec3(1, 0, 0));
  ASSERT_EQ(pieces.size(), 2u);
  const MeshRenderer* r = pieces[1]->GetComponent<MeshRenderer>();
  EXPECT_EQ(r->materials, (std::vector<MaterialPtr>{material, d->cutMaterial}));
  const Mesh& m = *pieces[1]->GetComponent<MeshFilter>()->mesh;
  EXPECT_EQ(m.SubMeshCount(), 2);  // skin, then the cut face drawn with the second material
}

TEST_F(DemolishableTest, PlaneThatMissesLeavesTheObjectWhole) {
  GameObject* fruit = Fruit(Vec3(0));
  EXPECT_TRUE(fruit->GetComponent<Demolishable>()->Demolish(Vec3(0, 3, 0), Vec3(0, 1, 0)).empty());
  EXPECT_TRUE(fruit->activeSelf());
  EXPECT_FALSE(fruit->GetComponent<Demolishable>()->broken());
  EXPECT_TRUE(events.empty());
}

TEST_F(DemolishableTest, WithoutAMeshItLogsAndDoesNothing) {
  GameObject* o = CreateObject("Bare");
  auto* d = o->AddComponent<Demolishable>();
  LogCapture log;
  EXPECT_TRUE(d->Demolish(Vec3(0), Vec3(0, 1, 0)).empty());
  EXPECT_TRUE(log.Contains("no MeshFilter"));
  EXPECT_TRUE(o->activeSelf());
}

class BladeSweep : public DemolishableTest {
 protected:
  // A kinematic body carrying a horizontal blade trigger that moves along +Z through the fruit.
  GameObject* Blade(bool marked) {
    GameObject* player = CreateObject("Player");
    player->AddComponent<Rigidbody>()->isKinematic = true;
    if (marked) player->AddComponent<DemolitionBlade>();
    GameObject* edge = CreateObject("Edge", &player->transform());
    auto* box = edge->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = Vec3(3, 0.02f, 0.1f);
    player->transform().SetPosition(Vec3(0, 0.1f, -2));
    return player;
  }
  void Sweep(GameObject* player, int frames) {
    for (int f = 0; f < frames; ++f) {
      player->transform().Translate(Vec3(0, 0, 0.1f));
      app.Step();
    }
  }
};

TEST_F(BladeSweep, MarkedBladeCutsOnceAlongItsPlaneAndPiecesWaitOutTheirImmunity) {
  Fruit(Vec3(0));
  GameObject* player = Blade(true);
  Sweep(player, 40);  // from z = −2 to z = 2: through the fruit and past it
  ASSERT_EQ(events.size(), 1u);
  EXPECT_NEAR(events[0].point.y, 0.09f, 1e-3f);  // the blade's face nearest the fruit's middle
  EXPECT_NEAR(glm::length(events[0].normal - Vec3(0, 1, 0)), 0, 1e-5f);
  ASSERT_EQ(events[0].pieces.size(), 2u);
  EXPECT_TRUE(events[0].pieces[0] && events[0].pieces[1]);
}

TEST_F(BladeSweep, BladeGrazingOnlyTheColliderStillCutsASliceOfTheMesh) {
  GameObject* fruit = Fruit(Vec3(0));
  fruit->GetComponent<MeshFilter>()->mesh = primitives::Sphere(0.3f, 16, 12);  // inside a 0.5 ball
  GameObject* player = Blade(true);
  player->transform().SetPosition(Vec3(0, 0.45f, -2));  // above the mesh, within the collider
  Sweep(player, 40);
  ASSERT_EQ(events.size(), 1u);
  // Moved into the middle 60 % of the mesh's height: the upper piece is a real slice.
  EXPECT_NEAR(events[0].point.y, 0.3f * 0.6f, 1e-3f);
}

TEST_F(BladeSweep, UnmarkedTriggerDoesNotCut) {
  GameObject* fruit = Fruit(Vec3(0));
  Sweep(Blade(false), 40);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(fruit->activeSelf());
}

TEST_F(BladeSweep, PiecesCutAgainUpToTheDepthAndDisappearAfterTheirLifetime) {
  GameObject* fruit = Fruit(Vec3(0));
  fruit->GetComponent<Demolishable>()->pieceLifetime = 1;
  fruit->GetComponent<Demolishable>()->separation = 0;  // pieces stay where the second pass meets one
  GameObject* player = Blade(true);
  Sweep(player, 40);
  ASSERT_EQ(events.size(), 1u);
  // Back through the pieces, after their immunity: one more cut, of the piece the blade meets.
  player->transform().SetPosition(Vec3(0, 0.3f, -2));
  Sweep(player, 40);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].depth, 1);
  for (const auto& p : events[1].pieces) EXPECT_EQ(p->GetComponent<Demolishable>(), nullptr);  // depth 2: final
  app.Run(60);
  for (const auto& e : events)
    for (const auto& p : e.pieces) EXPECT_FALSE(p) << "pieces are gone after their lifetime";
}

TEST_F(DemolishableTest, BreaksOnAHardEnoughHit) {
  GameObject* ground = CreateObject("Ground");
  ground->transform().SetPosition(Vec3(0, -0.5f, 0));
  ground->AddComponent<BoxCollider>()->size = Vec3(20, 1, 20);
  GameObject* soft = Fruit(Vec3(-3, 0.7f, 0), true);  // a 0.2 m drop: about 2 m/s
  GameObject* hard = Fruit(Vec3(3, 5.5f, 0), true);   // a 5 m drop: about 10 m/s
  soft->GetComponent<Demolishable>()->breakSpeed = 6;
  hard->GetComponent<Demolishable>()->breakSpeed = 6;
  app.Run(80);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(sources[0], hard);
  EXPECT_TRUE(soft->activeSelf());
}

// Pieces only lie about until their lifetime ends: they sleep once settled for their short delay,
// long before a body's default two seconds, so a pile of them costs the world nothing.
TEST_F(DemolishableTest, PiecesThatSettleOnAFloorSoonSleep) {
  GameObject* floor = CreateObject("Floor");
  floor->transform().SetPosition(Vec3(0, -0.5f, 0));
  floor->AddComponent<BoxCollider>()->size = Vec3(20, 1, 20);
  GameObject* crate = CreateObject("Crate");
  crate->transform().SetPosition(Vec3(0, 0.5f, 0));
  crate->AddComponent<MeshFilter>()->mesh = primitives::Cube();
  crate->AddComponent<MeshRenderer>()->materials = {Material::Create()};
  crate->AddComponent<BoxCollider>();
  crate->AddComponent<Rigidbody>();
  crate->AddComponent<Demolishable>();
  app.Run(5);
  const auto pieces = crate->GetComponent<Demolishable>()->Demolish(Vec3(0, 0.5f, 0), Vec3(1, 0, 0));
  ASSERT_EQ(pieces.size(), 2u);
  app.Run(90);  // 1.8 s: pushed apart, slid to a stop, lain still for their delay
  for (GameObject* p : pieces) {
    EXPECT_TRUE(p->GetComponent<Rigidbody>()->IsSleeping()) << p->name;
    EXPECT_NEAR(p->transform().position().y, 0.5f, 0.03f) << "resting on the floor";
  }
}

}  // namespace
}  // namespace demolition_test
