/*
 * Pins down the rotation convention and the rules of the object hierarchy: how angles turn
 * vectors, how a new parent affects local and world placement, and which objects the lookups
 * reach. Rotations are compared by their effect on a vector, because different angle triples, and
 * a quaternion and its negative, can stand for the same turn. The hierarchy tests never step the
 * app, so each change must be visible to the next call.
 */
#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/objects.h"

using namespace engine;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Euler, AppliesZThenXThenY) {
  // Yaw 90 turns forward (+Z) to +X; pitch 90 turns forward to down (-Y); roll 90 turns right to up.
  ExpectNear(EulerToQuat({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});
  ExpectNear(EulerToQuat({90, 0, 0}) * Vec3(0, 0, 1), {0, -1, 0});
  ExpectNear(EulerToQuat({0, 0, 90}) * Vec3(1, 0, 0), {0, 1, 0});
  // Z first, then X, then Y: equals the product of single-axis turns in that order.
  Quat composed = EulerToQuat({0, 30, 0}) * EulerToQuat({20, 0, 0}) * EulerToQuat({0, 0, 10});
  // The vector has three different non-zero parts, so a wrong order of turns changes the result.
  // In the product the rightmost turn acts first.
  ExpectNear(EulerToQuat({20, 30, 10}) * Vec3(0.3f, 0.5f, 0.8f), composed * Vec3(0.3f, 0.5f, 0.8f));
}

TEST(Euler, RoundTripsInTheZxyOrder) {
  const Vec3 cases[] = {{10, 20, 30}, {350, 5, 0}, {45, 270, 180}, {0, 0, 359}, {80, 190, 60}, {300, 123, 321}};
  for (const Vec3& e : cases) {
    Vec3 back = QuatToEuler(EulerToQuat(e));
    // Either the same angles, or an equivalent triple: compare rotations and the range 0 … 360.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    ExpectNear(EulerToQuat(back) * Vec3(1, 2, 3), EulerToQuat(e) * Vec3(1, 2, 3), 1e-3f);
    // A pitch of 350 means -10 and 300 means -60, so these too lie within 90 degrees of level.
    if (e.x < 90 || e.x > 270) ExpectNear(back, e, 1e-2f);  // away from the pole the triple is unique
  }
}

class Transforms : public ::testing::Test {
 protected:
  void SetUp() override { app.NewScene("T"); }
  App app{AppConfig{.fixedFrameTime = 1.0f / 60.0f}};
};

TEST_F(Transforms, ReparentingKeepsWorldPlacementOrLocalValuesOnRequest) {
  GameObject* parent = CreateObject("parent");
  parent->transform().SetLocal({10, 0, 0}, EulerToQuat({0, 90, 0}), Vec3(2));
  GameObject* a = CreateObject("a");
  a->transform().SetLocalPosition({1, 2, 3});
  a->transform().SetParent(&parent->transform(), true);
  ExpectNear(a->transform().position(), {1, 2, 3});
  // The local position has become (-1.5, 1, -4.5): scaling by 2 gives (-3, 2, -9), yaw 90 turns
  // that to (-9, 2, 3), and the parent's offset of 10 leads back to (1, 2, 3).
  ExpectNear(parent->transform().TransformPoint(a->transform().localPosition()), {1, 2, 3});

  GameObject* b = CreateObject("b");
  b->transform().SetLocalPosition({1, 0, 0});
  b->transform().SetParent(&parent->transform(), false);
  ExpectNear(b->transform().localPosition(), {1, 0, 0});
  // Yaw 90 maps +X to -Z, scale 2, then the parent's offset.
  ExpectNear(b->transform().position(), {10, 0, -2});
  // With no rotation of its own, b faces where the parent does; the scale of 2 does not lengthen
  // the direction.
  ExpectNear(b->transform().forward(), {1, 0, 0});
  ExpectNear(b->transform().InverseTransformPoint(b->transform().position()), {0, 0, 0});
}

TEST_F(Transforms, SiblingOrderIsClampedAndFindWalksPathsThroughInactiveChildren) {
  GameObject* root = CreateObject("root");
  GameObject* plane = CreateObject("plane", &root->transform());
  GameObject* a = CreateObject("A", &root->transform());
  GameObject* b = CreateObject("B", &root->transform());
  GameObject* path = CreateObject("PathCreate", &plane->transform());
  plane->SetActive(false);

  EXPECT_EQ(root->transform().Find("plane/PathCreate"), &path->transform());
  EXPECT_EQ(root->transform().Find("plane/Missing"), nullptr);
  // Children are numbered from 0 in the order they were created: plane, A, B.
  EXPECT_EQ(b->transform().GetSiblingIndex(), 2);
  b->transform().SetSiblingIndex(-5);
  EXPECT_EQ(b->transform().GetSiblingIndex(), 0);
  b->transform().SetSiblingIndex(99);
  EXPECT_EQ(b->transform().GetSiblingIndex(), 2);
  a->transform().SetAsLastSibling();
  // B went back to the end just before, so moving A last gives plane, B, A.
  EXPECT_EQ(root->transform().GetChild(2), &a->transform());
  EXPECT_EQ(root->transform().GetChild(3), nullptr);
}

TEST_F(Transforms, LookupsFindComponentsInChildrenParentsAndScenes) {
  struct Marker : Component {};
  GameObject* root = CreateObject("root");
  GameObject* hidden = CreateObject("hidden", &root->transform());
  GameObject* deep = CreateObject("deep", &hidden->transform());
  auto* m = deep->AddComponent<Marker>();
  hidden->SetActive(false);

  // The marker's own object was never switched off; its inactive parent is enough to hide it
  // unless inactive objects are asked for.
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), m);
  EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Marker>(true), m);
  EXPECT_EQ(FindObject("deep"), nullptr);  // only active objects by name
  hidden->SetActive(true);
  EXPECT_EQ(FindObject("deep"), deep);
  EXPECT_EQ(FindObject("root/hidden/deep"), deep);
  root->AddComponent<Marker>();
  // The search begins at the object itself, so deep finds its own marker before the one on root.
  // The object hidden has none and goes on up to root.
  EXPECT_EQ(deep->GetComponentInParent<Marker>(), m);
  EXPECT_EQ(hidden->GetComponentInParent<Marker>(), root->GetComponent<Marker>());
}

}  // namespace
