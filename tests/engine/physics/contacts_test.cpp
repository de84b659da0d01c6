#include "engine/core/mesh.h"
#include "physics_fixture.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace physics_test {
namespace {

using Strings = std::vector<std::string>;

// A player: kinematic body on the root, a trigger on a grandchild ("Arm/Blade"), no log on the arm.
class TriggerContacts : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    player = CreateObject("Player");
    player->AddComponent<ContactLog>();
    Body(player, true);
    GameObject* arm = CreateObject("Arm", &player->transform());
    blade = Box("Blade", Vec3(0), Vec3(0.2f, 0.2f, 2), true);
    blade->transform().SetParent(&arm->transform(), false);
    blade->AddComponent<ContactLog>();
    post = Box("Post", Vec3(0, 0, 10));
    post->AddComponent<ContactLog>();
  }
  void MovePlayerTo(float z) {
    player->transform().SetPosition(Vec3(0, 0, z));
    app.Step();
  }
  GameObject* player = nullptr;
  GameObject* blade = nullptr;
  GameObject* post = nullptr;
};

TEST_F(TriggerContacts, ChildTriggerReportsEnterAndExitToBothObjectsAndTheBodysOwner) {
  MovePlayerTo(5);
  EXPECT_TRUE(Journal().empty());
  MovePlayerTo(9);
  EXPECT_EQ(Journal(), (Strings{"Blade:enter:Post", "Player:enter:Post", "Post:enter:Blade"}));
  Journal().clear();
  MovePlayerTo(9.5f);  // still inside: nothing new
  EXPECT_TRUE(Journal().empty());
  MovePlayerTo(20);
  EXPECT_EQ(Journal(), (Strings{"Blade:exit:Post", "Player:exit:Post", "Post:exit:Blade"}));
}

TEST_F(TriggerContacts, TriggersMeetTriggersWhenOneSideHasABody) {
  GameObject* gain = Box("Gain", Vec3(0, 0, 4), Vec3(1), true);
  GameObject* loose = Box("Loose", Vec3(0, 0, 4), Vec3(1), true);  // two static triggers: never a pair
  gain->AddComponent<ContactLog>();
  loose->AddComponent<ContactLog>();
  MovePlayerTo(1);
  EXPECT_TRUE(Journal().empty());
  MovePlayerTo(3.5f);
  EXPECT_EQ(Journal(), (Strings{"Blade:enter:Gain", "Player:enter:Gain", "Gain:enter:Blade", "Blade:enter:Loose",
                                "Player:enter:Loose", "Loose:enter:Blade"}));
}

TEST_F(TriggerContacts, DisabledColliderLeavesWithoutExitAndReentersWhenEnabled) {
  MovePlayerTo(9);
  Journal().clear();
  post->GetComponent<BoxCollider>()->SetEnabled(false);
  MovePlayerTo(9.2f);
  EXPECT_TRUE(Journal().empty());
  post->GetComponent<BoxCollider>()->SetEnabled(true);
  MovePlayerTo(9.4f);
  EXPECT_EQ(Journal(), (Strings{"Blade:enter:Post", "Player:enter:Post", "Post:enter:Blade"}));
}

// Destroys or disables the other side on its first contact, like the player does to obstacles.
class Breaker : public Component {
 public:
  bool destroy = true;
  int calls = 0;
  void OnTriggerEnter(Collider& other) override {
    ++calls;
    if (destroy)
      Destroy(&other.gameObject());
    else
      other.SetEnabled(false);
  }
};

TEST_F(TriggerContacts, ColliderDestroyedOrDisabledByACallbackGetsNoFurtherCallbacks) {
  for (bool destroy : {true, false}) {
    SCOPED_TRACE(destroy ? "destroy" : "disable");
    Journal().clear();
    auto* breaker = player->AddComponent<Breaker>();
    breaker->destroy = destroy;
    GameObject* a = Box("A", Vec3(0, 0, 30 + 0.0f));
    GameObject* b = Box("B", Vec3(0, 0, 30.5f));
    a->AddComponent<ContactLog>();
    b->AddComponent<ContactLog>();
    MovePlayerTo(29.5f);  // the blade reaches 28.5 … 30.5: A and B at once
    // Breaker runs after the log on the player: the blade and player logs see A; A itself is
    // dropped after the breaker; B's entry still arrives until its own breaker call.
    EXPECT_EQ(breaker->calls, 2);
    EXPECT_EQ(Journal(), (Strings{"Blade:enter:A", "Player:enter:A", "Blade:enter:B", "Player:enter:B"}));
    MovePlayerTo(29.6f);
    EXPECT_EQ(breaker->calls, 2);
    if (destroy) {
      EXPECT_EQ(FindObject("A"), nullptr);
      EXPECT_EQ(FindObject("B"), nullptr);
    }
    Destroy(breaker);
    MovePlayerTo(-50);
    for (GameObject* o : {a, b})
      if (!destroy) Destroy(o);
    app.Step();
  }
}

// Many triggers on a layer that ignores itself (a finale's fruit) against a few colliders of
// another layer, some with box edges exactly on a sphere's: every trigger meets exactly the
// colliders it overlaps, and never a trigger of its own layer.
TEST_F(PhysicsTest, TriggersOnASelfIgnoringLayerMeetExactlyWhatTheyOverlap) {
  constexpr int kFruit = 10;
  Physics::IgnoreLayerCollision(kFruit, kFruit);
  struct Post {
    const char* name;
    Vec3 at;
    Vec3 size;
    bool trigger;
  };
  const Post posts[] = {
      {"P0", Vec3(2.3f, 0, 0), Vec3(1.2f, 1, 1), false},  // left edge at 1.7, a sphere's left edge too
      {"P1", Vec3(6.25f, 0, 0), Vec3(0.5f), true},        // a trigger: trigger pairs across layers
      {"P2", Vec3(9, 0, 0), Vec3(4, 1, 1), false},        // wide: spans several spheres
      {"P3", Vec3(4, 3, 0), Vec3(1), false},              // overlaps in x only
  };
  for (const Post& p : posts) Box(p.name, p.at, p.size, p.trigger);
  constexpr float kRadius = 0.3f;
  std::vector<std::pair<std::string, Vec3>> spheres;
  for (int i = 0; i < 24; ++i) {
    const Vec3 at(0.5f * static_cast<float>(i), 0, 0);  // neighbours overlap each other
    GameObject* o = CreateObject("S" + std::to_string(i));
    o->layer = kFruit;
    o->transform().SetPosition(at);
    auto* c = o->AddComponent<SphereCollider>();
    c->radius = kRadius;
    c->isTrigger = true;
    Body(o, true);
    o->AddComponent<ContactLog>();
    spheres.emplace_back(o->name, at);
  }
  Frames(1);
  Strings expected;
  for (const auto& [name, at] : spheres)
    for (const Post& p : posts) {
      const Vec3 nearest = glm::clamp(at, p.at - p.size * 0.5f, p.at + p.size * 0.5f);
      const float gap = glm::length(nearest - at) - kRadius;
      ASSERT_GT(std::abs(gap), 0.05f) << name << " and " << p.name << " barely touch: the layout is ambiguous";
      if (gap < 0) expected.push_back(name + ":enter:" + p.name);
    }
  Strings got;
  for (const std::string& line : Journal())
    if (line[0] == 'S') got.push_back(line);
  std::sort(expected.begin(), expected.end());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, expected);
  EXPECT_GE(expected.size(), 10u);  // the layout really has overlaps to find
}

TEST_F(PhysicsTest, SolidContactBetweenKinematicAndStaticIsNotReported) {
  GameObject* k = Box("K", Vec3(0));
  k->AddComponent<ContactLog>();
  Body(k, true);
  Box("Wall", Vec3(0.5f, 0, 0))->AddComponent<ContactLog>();
  Frames(3);
  EXPECT_TRUE(Journal().empty());
}

// Convex pairs are tested for overlap by their distance alone: each kind of solid shape meets a
// trigger box when it sinks into it (a little or wholly, when no separating distance exists) and
// not when it stands clear of it.
struct OverlapCase {
  const char* shape;
  float gap;  // from the shape's surface to the trigger's face, along x; < 0 overlaps
  bool enters;
};
class ConvexTriggerOverlap : public PhysicsTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(ConvexTriggerOverlap, EntersExactlyWhenTheShapesOverlap) {
  const OverlapCase& c = GetParam();
  GameObject* zone = Box("Zone", Vec3(0), Vec3(1), true);
  zone->AddComponent<ContactLog>();
  GameObject* thing = CreateObject("Thing");
  const std::string shape = c.shape;
  if (shape == "sphere") {
    thing->AddComponent<SphereCollider>()->radius = 0.5f;
  } else if (shape == "box") {
    thing->AddComponent<BoxCollider>()->size = Vec3(1);
  } else if (shape == "capsule") {
    auto* capsule = thing->AddComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 2;
  } else {
    auto* hull = thing->AddComponent<MeshCollider>();
    hull->convex = true;
    hull->SetMesh(primitives::Sphere(0.5f, 12, 8));
  }
  Body(thing, false, false);
  // Surface half a unit from the centre in every case; the zone's face is at x = 0.5.
  thing->transform().SetPosition(Vec3(1 + c.gap, 0, 0));
  Frames(2);
  EXPECT_EQ(Journal(), c.enters ? Strings{"Zone:enter:Thing"} : Strings{}) << c.shape << " at " << c.gap;
}

INSTANTIATE_TEST_SUITE_P(Table, ConvexTriggerOverlap,
                         ::testing::Values(OverlapCase{"sphere", 0.1f, false}, OverlapCase{"sphere", -0.1f, true},
                                           OverlapCase{"sphere", -0.9f, true}, OverlapCase{"box", 0.1f, false},
                                           OverlapCase{"box", -0.1f, true}, OverlapCase{"box", -1.0f, true},
                                           OverlapCase{"capsule", 0.1f, false}, OverlapCase{"capsule", -0.1f, true},
                                           OverlapCase{"capsule", -1.0f, true}, OverlapCase{"hull", 0.1f, false},
                                           OverlapCase{"hull", -0.1f, true}, OverlapCase{"hull", -1.0f, true}));

}  // namespace
}  // namespace physics_test
