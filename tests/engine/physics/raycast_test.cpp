/*
 * Casts rays from the world origin along +Z at boxes and checks which collider is reported, where
 * and in what order. Each test places its boxes, then runs one frame so that the physics step
 * picks up the new objects and edited fields, and only then casts. A box of size 1 has its near
 * face half a unit before its centre, which gives the expected distances.
 */
#include "physics_fixture.h"

namespace physics_test {
namespace {

using RaycastTest = PhysicsTest;

TEST_F(RaycastTest, HitReportsColliderObjectPointNormalAndDistance) {
  GameObject* wall = Box("Wall", Vec3(1, 0, 5), Vec3(4, 4, 1));
  Frames(1);
  RaycastHit hit;
  // The direction has length 2, yet the distance comes back as 4.5, the wall's near face (5 -
  // 0.5): it is in world units, not multiples of the direction.
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 2), 100, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.collider.get(), wall->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.gameObject.get(), wall);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(glm::length(hit.point - Vec3(0, 0, 4.5f)), 0, 1e-3f);
  EXPECT_NEAR(glm::length(hit.normal - Vec3(0, 0, -1)), 0, 1e-3f);
}

// The body is on the root, but the hit names the child that carries the collider.
TEST_F(RaycastTest, ChildColliderOfABodyReportsItsOwnObject) {
  GameObject* root = CreateObject("Root");
  Body(root, true);
  GameObject* part = Box("Part", Vec3(0, 0, 3));
  part->transform().SetParent(&root->transform());
  Frames(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 10, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.gameObject.get(), part);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

struct RayCase {
  const char* name;
  float length;
  uint32_t mask;
  bool hitTriggers;
  const char* expected;  // "" for no hit
};

class RayTable : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

// Along +Z: a trigger at 2 (layer 0), a box at 4 on layer 3, a box at 8 on layer 0, a box on
// layer 2 ("Ignore Raycast") at 6.
TEST_P(RayTable, LengthMaskAndTriggersDecideWhatIsHit) {
  const RayCase& c = GetParam();
  Box("Trigger", Vec3(0, 0, 2), Vec3(1), true);
  Box("Near", Vec3(0, 0, 4))->layer = 3;
  Box("Hidden", Vec3(0, 0, 6))->layer = 2;
  Box("Far", Vec3(0, 0, 8));
  Frames(1);
  RaycastHit hit;
  const bool any = Physics::Raycast(Vec3(0), Vec3(0, 0, 1), c.length, c.mask, hit, c.hitTriggers);
  // The hit is read only after a success; a miss becomes the empty string that the table expects.
  EXPECT_EQ(any ? hit.gameObject->name : std::string(), c.expected);
}

// The near face of "Near" is at 3.5, so length 3.4 misses and 3.6 hits. With layer 3 masked out,
// the explicit mask still includes layer 2 and finds "Hidden", while the default mask leaves that
// layer out and reaches "Far".
INSTANTIATE_TEST_SUITE_P(Table, RayTable,
                         ::testing::Values(RayCase{"Everything", 100, Physics::kAllLayers, false, "Near"},
                                           RayCase{"WithTriggers", 100, Physics::kAllLayers, true, "Trigger"},
                                           RayCase{"TooShort", 3.4f, Physics::kAllLayers, false, ""},
                                           RayCase{"JustLongEnough", 3.6f, Physics::kAllLayers, false, "Near"},
                                           RayCase{"MaskSkipsLayer3", 100, ~(1u << 3), false, "Hidden"},
                                           RayCase{"DefaultMask", 100, Physics::kDefaultRaycastLayers & ~(1u << 3),
                                                   false, "Far"},
                                           RayCase{"OnlyLayer3", 100, 1u << 3, false, "Near"},
                                           RayCase{"NothingOnLayer10", 100, 1u << 10, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The box spans -1 to 1 around the origin, and its far side at z = 1 is not reported either.
TEST_F(RaycastTest, OriginInsideAColliderDoesNotHitIt) {
  Box("Around", Vec3(0), Vec3(2));
  Box("Ahead", Vec3(0, 0, 5));
  Frames(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 100, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.gameObject->name, "Ahead");
}

// The boxes are created out of order, so creation order cannot pass for distance order.
TEST_F(RaycastTest, RaycastAllReturnsEveryColliderNearestFirst) {
  Box("C", Vec3(0, 0, 9));
  Box("A", Vec3(0, 0, 3));
  Box("B", Vec3(0, 0, 6));
  Frames(1);
  std::vector<std::string> names;
  for (const RaycastHit& h : Physics::RaycastAll(Vec3(0), Vec3(0, 0, 1), 100)) names.push_back(h.gameObject->name);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(RaycastTest, DegenerateRaysHitNothing) {
  Box("A", Vec3(0, 0, 3));
  Frames(1);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0), 100, Physics::kAllLayers, hit));
  EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), -1, Physics::kAllLayers, hit));
}

}  // namespace
}  // namespace physics_test
