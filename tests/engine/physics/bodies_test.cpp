#include <cmath>

#include "engine/core/mesh.h"
#include "engine/core/time.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using BodiesTest = PhysicsTest;

TEST_F(BodiesTest, FallingBoxLandsOnGroundAndReportsOneCollision) {
  Ground()->AddComponent<ContactLog>();
  GameObject* crate = Box("Crate", Vec3(0, 3, 0));
  crate->AddComponent<ContactLog>();
  Rigidbody* rb = Body(crate);
  Frames(150);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(glm::length(rb->velocity), 0.0f, 0.05f);
  // Both sides hear of it, the earlier registered collider first.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Ground:hit:Crate", "Crate:hit:Ground"}));
  // It hit at about the speed of a 2.5 m free fall.
  EXPECT_NEAR(crate->GetComponent<ContactLog>()->lastSpeed, std::sqrt(2 * 9.81f * 2.5f), 0.5f);
}

TEST_F(BodiesTest, FreeFallFollowsTheGlobalGravityStepByStep) {
  Physics::SetGravity(Vec3(0, -4, 1));
  GameObject* ball = CreateObject("Ball");
  ball->AddComponent<SphereCollider>();
  Rigidbody* rb = Body(ball);
  GameObject* still = CreateObject("Still");
  still->AddComponent<SphereCollider>();
  still->transform().SetPosition(Vec3(10, 0, 0));
  Body(still, false, /*gravity=*/false);
  Frames(25);  // half a second
  EXPECT_NEAR(rb->velocity.y, -4 * 0.5f, 1e-4f);
  EXPECT_NEAR(rb->velocity.z, 0.5f, 1e-4f);
  // Semi-implicit Euler: x = g × dt² × n(n + 1) / 2.
  EXPECT_NEAR(ball->transform().position().y, -4 * 0.02f * 0.02f * 25 * 26 / 2, 1e-4f);
  EXPECT_EQ(still->transform().position(), Vec3(10, 0, 0));
}

TEST_F(BodiesTest, DragSlowsByOneOverOnePlusDragTimesStep) {
  GameObject* o = CreateObject("Puck");
  o->AddComponent<SphereCollider>();
  Rigidbody* rb = Body(o, false, false);
  rb->drag = 5;
  rb->velocity = Vec3(10, 0, 0);
  Frames(10);
  EXPECT_NEAR(rb->velocity.x, 10 * std::pow(1 / (1 + 5 * 0.02f), 10.0f), 1e-3f);
}

TEST_F(BodiesTest, WritingVelocityAndTeleportingTakeEffectAtTheNextStep) {
  GameObject* o = CreateObject("Puck");
  o->AddComponent<SphereCollider>();
  Rigidbody* rb = Body(o, false, false);
  Frames(1);
  o->transform().SetPosition(Vec3(5, 0, 0));
  rb->velocity = Vec3(0, 0, 2);
  Frames(1);
  EXPECT_NEAR(o->transform().position().x, 5, 1e-5f);
  EXPECT_NEAR(o->transform().position().z, 2 * 0.02f, 1e-5f);
  EXPECT_NEAR(rb->position().z, 2 * 0.02f, 1e-5f);
}

TEST_F(BodiesTest, KinematicBodyFollowsItsTransformAndPushesADynamicOne) {
  GameObject* pusher = Box("Pusher", Vec3(-2, 0.5f, 0));
  Body(pusher, true);
  GameObject* crate = Box("Crate", Vec3(0, 0.5f, 0));
  Body(crate, false, false);
  for (int i = 0; i < 60; ++i) {
    pusher->transform().SetPosition(Vec3(-2 + 0.05f * static_cast<float>(i), 0.5f, 0));
    app.Step();
  }
  EXPECT_NEAR(pusher->transform().position().x, -2 + 0.05f * 59, 1e-5f);  // never moved by physics
  EXPECT_GT(crate->transform().position().x, 0.5f);                       // pushed along
  EXPECT_GT(crate->transform().position().x, pusher->transform().position().x + 0.9f);
}

TEST_F(BodiesTest, MovePositionMovesAKinematicBodyAndItsTransform) {
  GameObject* o = Box("Lift", Vec3(0));
  Rigidbody* rb = Body(o, true);
  rb->MovePosition(Vec3(0, 2, 0));
  Frames(1);
  EXPECT_EQ(o->transform().position(), Vec3(0, 2, 0));
  EXPECT_EQ(rb->position(), Vec3(0, 2, 0));
}

TEST_F(BodiesTest, DisabledRigidbodyLeavesItsCollidersStatic) {
  Ground();
  GameObject* crate = Box("Crate", Vec3(0, 3, 0));
  Rigidbody* rb = Body(crate);
  Frames(5);
  const float y = crate->transform().position().y;
  rb->SetEnabled(false);
  EXPECT_EQ(crate->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  Frames(20);
  EXPECT_EQ(crate->transform().position().y, y);
  rb->SetEnabled(true);
  Frames(100);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
}

TEST_F(BodiesTest, ChildCollidersMoveWithTheirBody) {
  GameObject* root = CreateObject("Dumbbell");
  root->transform().SetPosition(Vec3(0, 5, 0));
  Rigidbody* rb = Body(root);
  for (float x : {-1.0f, 1.0f}) {
    GameObject* end = CreateObject("End", &root->transform());
    end->transform().SetLocalPosition(Vec3(x, 0, 0));
    end->AddComponent<SphereCollider>();
  }
  Ground();
  Frames(150);
  EXPECT_EQ(root->GetComponentInChildren<SphereCollider>()->attachedRigidbody(), rb);
  // Rests on its two balls: the root's origin sits one radius above the floor.
  EXPECT_NEAR(root->transform().position().y, 0.5f, 0.03f);
}

class FastBall : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(FastBall, DoesNotPassThroughAThinRoadMeshAndRestsOnItsCentre) {
  const float centreY = GetParam();  // the collider's centre above its object's origin
  GameObject* road = CreateObject("Road");
  road->AddComponent<MeshCollider>()->SetMesh(primitives::Plane(Vec2(10), 2));
  GameObject* pip = CreateObject("Pip");
  pip->transform().SetPosition(Vec3(0.3f, 2, 0.2f));
  auto* ball = pip->AddComponent<SphereCollider>();
  ball->radius = 0.05f;
  ball->center = Vec3(0, centreY, 0);
  Rigidbody* rb = Body(pip);
  rb->velocity = Vec3(0, -40, 0);  // 0.8 m per step against a 0.1 m ball
  Frames(60);
  EXPECT_NEAR(pip->transform().position().y, 0.05f - centreY, 0.01f);
  EXPECT_NEAR(rb->worldCenterOfMass().y, 0.05f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Centres, FastBall, ::testing::Values(0.0f, 0.3f, -0.2f));

TEST_F(BodiesTest, OffCentreColliderTurnsAboutItsOwnCentre) {
  GameObject* o = CreateObject("Wheel");
  auto* s = o->AddComponent<SphereCollider>();
  s->center = Vec3(2, 0, 0);
  Rigidbody* rb = Body(o, false, false);
  rb->angularDrag = 0;
  rb->angularVelocity = Vec3(0, 3, 0);
  Frames(40);
  // Spinning in place: the ball's centre stays put while the object's origin circles it.
  EXPECT_NEAR(glm::length(rb->worldCenterOfMass() - Vec3(2, 0, 0)), 0, 1e-3f);
  EXPECT_NEAR(glm::length(o->transform().position() - Vec3(2, 0, 0)), 2, 1e-3f);
  EXPECT_GT(glm::length(o->transform().position()), 0.5f);
}

// Two crates set down at rest side by side: the one with the short delay sleeps once that delay
// has passed, the default one only after its two seconds; a push wakes the sleeper and the delay
// counts again from the new rest.
TEST_F(BodiesTest, ABodySleepsAfterItsOwnDelayOfRest) {
  Ground();
  Rigidbody* quick = Body(Box("Quick", Vec3(-2, 0.5f, 0)));
  quick->sleepDelay = 0.5f;
  Rigidbody* slow = Body(Box("Slow", Vec3(2, 0.5f, 0)));
  Frames(15);  // 0.3 s
  EXPECT_FALSE(quick->IsSleeping());
  Frames(25);  // 0.8 s
  EXPECT_TRUE(quick->IsSleeping());
  EXPECT_FALSE(slow->IsSleeping());
  Frames(75);  // 2.3 s
  EXPECT_TRUE(slow->IsSleeping());

  quick->AddForce(Vec3(0, 4, 0), ForceMode::VelocityChange);
  Frames(5);
  EXPECT_FALSE(quick->IsSleeping());
  EXPECT_GT(quick->transform().position().y, 0.6f);
  Frames(50);  // 1.1 s: up for 0.4 s, down again, at rest for less than its delay
  EXPECT_FALSE(quick->IsSleeping());
  Frames(35);  // 1.8 s
  EXPECT_TRUE(quick->IsSleeping());
  EXPECT_NEAR(quick->transform().position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace physics_test
