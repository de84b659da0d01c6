#include "engine/core/mesh.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

struct LayerCase {
  int crateLayer;
  int groundLayer;
  std::vector<std::pair<int, int>> ignored;
  bool lands;
};

class LayerMatrix : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMatrix, IgnoredPairsNeitherCollideNorTrigger) {
  const LayerCase& c = GetParam();
  for (auto [a, b] : c.ignored) Physics::IgnoreLayerCollision(a, b);
  GameObject* ground = Ground();
  ground->layer = c.groundLayer;
  GameObject* crate = Box("Crate", Vec3(0, 1, 0));
  crate->layer = c.crateLayer;
  Body(crate);
  // A trigger on the ground's layer where the crate falls through (or lands).
  GameObject* zone = Box("Zone", Vec3(0, 0.5f, 0), Vec3(3, 1, 3), true);
  zone->layer = c.groundLayer;
  zone->AddComponent<ContactLog>();
  Frames(60);
  if (c.lands) {
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Zone:enter:Crate"}));
  } else {
    EXPECT_LT(crate->transform().position().y, -2);
    EXPECT_TRUE(Journal().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Table, LayerMatrix,
                         ::testing::Values(LayerCase{0, 0, {}, true},           //
                                           LayerCase{10, 9, {{9, 10}}, false},  // the pair itself
                                           LayerCase{10, 9, {{10, 9}}, false},  // symmetric
                                           LayerCase{10, 9, {{10, 10}, {9, 9}, {0, 9}}, true},
                                           LayerCase{31, 0, {{0, 31}}, false}));

TEST_F(PhysicsTest, LayerMatrixIsSymmetricAndResettable) {
  Physics::IgnoreLayerCollision(3, 7);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(7, 3));
  Physics::IgnoreLayerCollision(7, 3, false);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 7));
  Physics::IgnoreLayerCollision(1, 2);
  Physics::ResetSettings();
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(1, 2));
}

TEST_F(PhysicsTest, ChangingAnObjectsLayerAtRunTimeRefiltersItsPairs) {
  Physics::IgnoreLayerCollision(0, 10);
  Ground();
  GameObject* crate = Box("Crate", Vec3(0, 2, 0));
  crate->layer = 10;
  Body(crate);
  Frames(40);
  EXPECT_LT(crate->transform().position().y, -0.5f);  // passing through
  crate->layer = 0;
  crate->transform().SetPosition(Vec3(0, 2, 0));
  Frames(80);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
}

// Objects already in the world keep the filter they entered with until the next step re-files
// them: both directions of a change must reach pairs that exist (resting) and pairs that do not.
TEST_F(PhysicsTest, ChangingTheMatrixAtRunTimeRefiltersObjectsAlreadyInTheWorld) {
  Ground();
  GameObject* crate = Box("Crate", Vec3(0, 1, 0));
  crate->layer = 10;
  Body(crate);
  Frames(60);
  ASSERT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
  Physics::IgnoreLayerCollision(0, 10);
  Frames(40);
  EXPECT_LT(crate->transform().position().y, -0.5f);
  Physics::IgnoreLayerCollision(0, 10, false);
  crate->transform().SetPosition(Vec3(0, 2, 0));
  Frames(80);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
}

// Bodies on a layer that ignores itself are kept out of one another's search: they must still
// meet everything else, both ways, and become ordinary bodies again when the matrix changes.
TEST_F(PhysicsTest, ACrowdOnASelfIgnoringLayerPassesThroughItselfAndMeetsEverythingElse) {
  Physics::IgnoreLayerCollision(10, 10);
  Ground();
  auto crowd = [&](const char* name, Vec3 at) {
    GameObject* o = Box(name, at, Vec3(1));
    o->layer = 10;
    Body(o);
    return o;
  };
  GameObject* low = crowd("Low", Vec3(0, 0.5f, 0));
  GameObject* high = crowd("High", Vec3(0, 2, 0));
  GameObject* shelf = Box("Shelf", Vec3(5, 0.5f, 0), Vec3(1));  // a plain body the crowd lands on
  Body(shelf);
  Frames(60);
  GameObject* onShelf = crowd("OnShelf", Vec3(5, 2.5f, 0));
  GameObject* ball = CreateObject("Ball");  // a plain body landing on the crowd
  ball->transform().SetPosition(Vec3(0, 4, 0));
  ball->AddComponent<SphereCollider>()->radius = 0.25f;
  Body(ball);
  Frames(80);
  EXPECT_NEAR(low->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(high->transform().position().y, 0.5f, 0.03f) << "through its own layer, onto the ground";
  EXPECT_NEAR(onShelf->transform().position().y, 1.5f, 0.03f);
  EXPECT_NEAR(ball->transform().position().y, 1.25f, 0.03f);

  Destroy(ball);
  Physics::IgnoreLayerCollision(10, 10, false);
  high->transform().SetPosition(Vec3(0, 2, 0));
  Frames(80);
  EXPECT_NEAR(high->transform().position().y, 1.5f, 0.03f) << "an ordinary body again: it lands on Low";
}

// Continuous collision sweeps a fast body through the crowd's search too: a crowd piece's sweep
// passes the crowd by and still stops at a road with no thickness; anyone else's sweep still
// stops at a thin crowd slab it would otherwise jump over in one step.
TEST_F(PhysicsTest, FastSweepsSkipTheCrowdOnlyForTheCrowdItself) {
  Physics::IgnoreLayerCollision(10, 10);
  GameObject* road = CreateObject("Road");
  road->AddComponent<MeshCollider>()->SetMesh(primitives::Plane(Vec2(20), 2));
  GameObject* slab = Box("Slab", Vec3(0, 0.05f, 0), Vec3(4, 0.1f, 4));
  slab->layer = 10;
  Body(slab)->mass = 1000;  // the ball's blow must not drive it through the road
  Frames(30);
  auto pip = [&](const char* name, int layer, Vec3 at) {
    GameObject* o = CreateObject(name);
    o->layer = layer;
    o->transform().SetPosition(at);
    o->AddComponent<SphereCollider>()->radius = 0.05f;
    Body(o)->velocity = Vec3(0, -40, 0);  // 0.8 m per step against a 0.1 m ball and slab
    return o;
  };
  GameObject* piece = pip("Piece", 10, Vec3(0.5f, 3, 0.5f));
  GameObject* ball = pip("Ball", 0, Vec3(-0.5f, 3, -0.5f));
  Frames(60);
  EXPECT_NEAR(piece->transform().position().y, 0.05f, 0.01f) << "through its own crowd, onto the road";
  EXPECT_NEAR(ball->transform().position().y, 0.15f, 0.01f) << "on the slab, not through it";
  EXPECT_NEAR(slab->transform().position().y, 0.05f, 0.01f);
}

}  // namespace
}  // namespace physics_test
