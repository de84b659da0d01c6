/*
 * Checks the nearest point that box, sphere, capsule and mesh colliders report for a world-space
 * query. Each parameterised suite builds one collider, runs a table of queries against it and
 * compares the answers within a small distance. Boxes, spheres and convex meshes share a moved,
 * turned and unevenly scaled placement, so a mistake in any of those transforms shifts the result.
 * No frame is stepped: the colliders are queried straight after setup. Solid shapes return an
 * inside query unchanged, while a concave mesh returns its surface.
 */
#include "engine/core/mesh.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

// Query and expected point are both in world space; the name becomes the suffix of the generated
// test's name.
struct ClosestCase {
  const char* name;
  Vec3 query;
  Vec3 expected;
};

// Each shape sits at (10, 0, 0), turned 90° about Y (local +X is world −Z) and scaled 2 × 1 × 1.
Transform& Place(GameObject* o) {
  o->transform().SetPosition(Vec3(10, 0, 0));
  o->transform().SetEulerAngles(Vec3(0, 90, 0));
  o->transform().SetLocalScale(Vec3(2, 1, 1));
  return o->transform();
}

void ExpectNear(const Vec3& got, const Vec3& want) {
  EXPECT_NEAR(glm::length(got - want), 0, 1e-4f) << "got (" << got.x << ", " << got.y << ", " << got.z << ")";
}

class BoxClosest : public PhysicsTest, public ::testing::WithParamInterface<ClosestCase> {};
TEST_P(BoxClosest, NearestPointOnAScaledTurnedBox) {
  GameObject* o = CreateObject("Box");
  Place(o);
  auto* box = o->AddComponent<BoxCollider>();
  // The local centre offset 0.5 doubles to 1 and points along world −Z, putting the middle at z =
  // −1; the doubled width then reaches 1 to either side.
  box->center = Vec3(0.5f, 0, 0);  // local, scaled: the box spans world z −2 … 0 (x: 9.5 … 10.5)
  ExpectNear(box->ClosestPoint(GetParam().query), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Table, BoxClosest,
                         ::testing::Values(ClosestCase{"Inside", Vec3(10, 0, -1), Vec3(10, 0, -1)},
                                           ClosestCase{"Front", Vec3(10, 0, 5), Vec3(10, 0, 0)},
                                           ClosestCase{"Corner", Vec3(20, 9, -9), Vec3(10.5f, 0.5f, -2)},
                                           ClosestCase{"Side", Vec3(0, 0.2f, -1.5f), Vec3(9.5f, 0.2f, -1.5f)}),
                         [](const auto& info) { return std::string(info.param.name); });

class SphereClosest : public PhysicsTest, public ::testing::WithParamInterface<ClosestCase> {};
TEST_P(SphereClosest, NearestPointOnASphereScaledByItsLargestAxis) {
  GameObject* o = CreateObject("Sphere");
  Place(o);
  auto* s = o->AddComponent<SphereCollider>();
  // A sphere stays round under uneven scale by taking the largest factor, so its radius is 1 × 2 =
  // 2 even along Y, where the scale is 1.
  s->radius = 1;  // scaled by 2
  ExpectNear(s->ClosestPoint(GetParam().query), GetParam().expected);
}
// Diagonal is offset (3, 4, 0) from the centre, 5 units away; shortening that to the radius 2
// gives (1.2, 1.6, 0), hence (11.2, 1.6, 0).
INSTANTIATE_TEST_SUITE_P(Table, SphereClosest,
                         ::testing::Values(ClosestCase{"Inside", Vec3(11, 0, 0), Vec3(11, 0, 0)},
                                           ClosestCase{"Above", Vec3(10, 7, 0), Vec3(10, 2, 0)},
                                           ClosestCase{"Diagonal", Vec3(13, 4, 0), Vec3(11.2f, 1.6f, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

class CapsuleClosest : public PhysicsTest, public ::testing::WithParamInterface<ClosestCase> {};
TEST_P(CapsuleClosest, NearestPointOnACapsuleAlongItsAxis) {
  GameObject* o = CreateObject("Capsule");
  o->transform().SetPosition(Vec3(0, 1, 0));
  auto* c = o->AddComponent<CapsuleCollider>();
  c->radius = 0.5f;
  // The height includes both caps, so the segment reaches 3 / 2 − 0.5 = 1 either side of the
  // centre at y = 1.
  c->height = 3;  // spans y −0.5 … 2.5 in the world; its axis segment y 0 … 2
  ExpectNear(c->ClosestPoint(GetParam().query), GetParam().expected);
}
// InsideCap lies beyond the segment's end at y = 2 but only about 0.32 from it, less than the
// radius, so it comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Table, CapsuleClosest,
                         ::testing::Values(ClosestCase{"Side", Vec3(3, 1.5f, 0), Vec3(0.5f, 1.5f, 0)},
                                           ClosestCase{"TopCap", Vec3(0, 9, 0), Vec3(0, 2.5f, 0)},
                                           ClosestCase{"InsideCap", Vec3(0.1f, 2.3f, 0), Vec3(0.1f, 2.3f, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

class MeshClosest : public PhysicsTest, public ::testing::WithParamInterface<ClosestCase> {};
TEST_P(MeshClosest, NearestPointOnAMeshsSurfaceOrInsideWhenConvex) {
  GameObject* o = CreateObject("Mesh");
  Place(o);
  auto* m = o->AddComponent<MeshCollider>();
  m->convex = true;
  m->SetMesh(primitives::Cube(Vec3(1)));  // world x 9.5 … 10.5, y −0.5 … 0.5, z −1 … 1
  ExpectNear(m->ClosestPoint(GetParam().query), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Table, MeshClosest,
                         ::testing::Values(ClosestCase{"Inside", Vec3(10, 0.1f, 0.5f), Vec3(10, 0.1f, 0.5f)},
                                           ClosestCase{"Front", Vec3(10, 0, 4), Vec3(10, 0, 1)},
                                           ClosestCase{"Edge", Vec3(12, 3, 0), Vec3(10.5f, 0.5f, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ConcaveMeshGivesItsSurfaceEvenFromInside) {
  GameObject* o = CreateObject("Shell");
  auto* m = o->AddComponent<MeshCollider>();
  m->SetMesh(primitives::Cube(Vec3(2)));
  // The query is inside the cube, 0.1 from the face at x = 1; a convex collider would return the
  // query itself.
  ExpectNear(m->ClosestPoint(Vec3(0.9f, 0, 0)), Vec3(1, 0, 0));
  m->SetMesh(nullptr);
  // Without a mesh the answer is the zero vector, however far away the query is.
  ExpectNear(m->ClosestPoint(Vec3(5, 5, 5)), Vec3(0));
}

}  // namespace
}  // namespace physics_test
