// Bodies and colliders leaving the world in numbers, and bodies whose shapes come and go: the
// rest of the world must carry on exactly as if they had never been there.
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using RemovalTest = PhysicsTest;

// The name of the object a downward ray from high above (x, z) hits first, or "" for none.
std::string HitBelow(float x, float z = 0) {
  RaycastHit hit;
  if (!Physics::Raycast(Vec3(x, 20, z), Vec3(0, -1, 0), hit, 40)) return "";
  return hit.gameObject->name;
}

TEST_F(RemovalTest, HalfACrowdRemovedInOneFrameLeavesTheOtherHalfFallingAndFound) {
  Ground();
  std::vector<GameObject*> crates;
  for (int i = 0; i < 36; ++i) {
    GameObject* o = Box("Crate" + std::to_string(i), Vec3(-17.5f + static_cast<float>(i), 3, 0), Vec3(0.8f));
    Body(o);
    crates.push_back(o);
  }
  Frames(5);
  for (size_t i = 0; i < crates.size(); i += 2) Destroy(crates[i]);
  Frames(1);
  for (size_t i = 0; i < crates.size(); ++i) {
    const float x = -17.5f + static_cast<float>(i);
    EXPECT_EQ(HitBelow(x), i % 2 == 0 ? "Ground" : crates[i]->name) << "at x = " << x;
  }
  Frames(100);
  for (size_t i = 1; i < crates.size(); i += 2)
    EXPECT_NEAR(crates[i]->transform().position().y, 0.4f, 0.03f) << crates[i]->name;
}

TEST_F(RemovalTest, ASleepingBodyMovedByTheGameIsFoundWhereItWasPut) {
  Ground();
  GameObject* crate = Box("Crate", Vec3(0, 0.5f, 0));
  Rigidbody* rb = Body(crate);
  rb->sleepDelay = 0.2f;
  Frames(30);
  ASSERT_TRUE(rb->IsSleeping());
  EXPECT_EQ(HitBelow(0), "Crate");
  crate->transform().SetPosition(Vec3(10, 0.5f, 0));
  Frames(1);
  EXPECT_EQ(HitBelow(10), "Crate");
  EXPECT_EQ(HitBelow(0), "Ground");
}

TEST_F(RemovalTest, ABodyStandsOnTheCollidersItHasAtEachMoment) {
  Ground();
  GameObject* root = Box("Root", Vec3(0, 4, 0));
  Body(root);
  GameObject* leg = CreateObject("Leg", &root->transform());
  leg->transform().SetLocalPosition(Vec3(0, -1, 0));
  auto* legBox = leg->AddComponent<BoxCollider>();
  Frames(150);
  // Two boxes, one on the other: the root's box is the upper one.
  EXPECT_NEAR(root->transform().position().y, 1.5f, 0.03f);
  EXPECT_EQ(HitBelow(0), "Root");
  // Asleep by now: losing a collider must wake it, or it would float where the leg held it.
  legBox->SetEnabled(false);
  Frames(150);
  EXPECT_NEAR(root->transform().position().y, 0.5f, 0.03f);
  EXPECT_EQ(HitBelow(0), "Root");
}

TEST_F(RemovalTest, ARemovedBodyHandsItsCollidersToTheBodyAboveIt) {
  GameObject* cart = CreateObject("Cart");
  Rigidbody* outer = Body(cart, true);
  GameObject* crate = Box("Crate", Vec3(0, 1, 0));
  crate->transform().SetParent(&cart->transform(), true);
  Rigidbody* inner = Body(crate);
  Frames(1);
  auto* box = crate->GetComponent<BoxCollider>();
  EXPECT_EQ(box->attachedRigidbody(), inner);
  inner->SetEnabled(false);
  EXPECT_EQ(box->attachedRigidbody(), outer);
  outer->SetEnabled(false);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  // Static now: it stays where it is.
  const float y = crate->transform().position().y;
  Frames(20);
  EXPECT_EQ(crate->transform().position().y, y);
  EXPECT_EQ(HitBelow(0), "Crate");
}

}  // namespace
}  // namespace physics_test
