// Dynamic bodies with triggers only (launched fruit) move outside the solid bodies' broadphase:
// their motion must be Bullet's own, their triggers must still pair, and a solid collider added
// later must make them land.
#include "physics_fixture.h"

namespace physics_test {
namespace {

GameObject* Thrown(const std::string& name, Vec3 at, bool solid) {
  GameObject* o = CreateObject(name);
  o->transform().SetPosition(at);
  o->transform().SetEulerAngles(Vec3(10, 20, 30));
  // A body without solid colliders gets the inertia of a solid ball of radius 0.5, so the solid
  // twin is that ball: both must then turn alike too.
  auto* s = o->AddComponent<SphereCollider>();
  s->radius = solid ? 0.5f : 0.3f;
  s->isTrigger = !solid;
  auto* rb = o->AddComponent<Rigidbody>();
  rb->drag = 0.3f;
  rb->angularDrag = 0.7f;
  rb->velocity = Vec3(1, 6, -2);
  rb->angularVelocity = Vec3(3, -1, 5);
  rb->AddForce(Vec3(0, 40, 0));
  return o;
}

TEST_F(PhysicsTest, ATriggerOnlyBodyMovesExactlyAsTheSameSolidBodyInFreeFlight) {
  GameObject* fruit = Thrown("Fruit", Vec3(0, 0, 0), /*solid=*/false);
  // In one place: a trigger changes nothing about how a solid body moves.
  GameObject* ball = Thrown("Ball", Vec3(0, 0, 0), /*solid=*/true);
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    ASSERT_EQ(fruit->transform().position(), ball->transform().position()) << "frame " << i;
    ASSERT_EQ(fruit->transform().rotation(), ball->transform().rotation()) << "frame " << i;
    ASSERT_EQ(fruit->GetComponent<Rigidbody>()->angularVelocity, ball->GetComponent<Rigidbody>()->angularVelocity);
  }
  EXPECT_LT(fruit->transform().position().y, -1.0f);  // it did fly and fall
}

TEST_F(PhysicsTest, ATriggerOnlyBodyPassesSolidsMeetsTriggersAndLandsOnceItGainsASolidCollider) {
  Ground();
  GameObject* blade = Box("Blade", Vec3(0, -3, 0), Vec3(4, 0.2f, 4), /*trigger=*/true);
  blade->AddComponent<ContactLog>();
  GameObject* fruit = Thrown("Fruit", Vec3(0, 1, 0), /*solid=*/false);
  fruit->GetComponent<Rigidbody>()->velocity = Vec3(0);
  fruit->GetComponent<Rigidbody>()->angularVelocity = Vec3(0);
  Frames(60);
  // Through the ground, into the blade's trigger and out of it.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Blade:enter:Fruit", "Blade:exit:Fruit"}));
  EXPECT_LT(fruit->transform().position().y, -3.5f);

  // A solid collider now: it moves into the solid world and lands on the ground.
  fruit->transform().SetPosition(Vec3(0, 1, 0));
  fruit->GetComponent<Rigidbody>()->velocity = Vec3(0);
  fruit->AddComponent<SphereCollider>()->radius = 0.5f;
  Frames(60);
  EXPECT_NEAR(fruit->transform().position().y, 0.5f, 0.03f);
}

}  // namespace
}  // namespace physics_test
