/*
 * Checks how pushes given to a rigidbody turn into velocity and spin. AddForce and
 * AddForceAtPosition queue a push, and the next Frames call runs the 0.02 s step that applies it,
 * so velocities are read only after stepping. Gravity is off for these bodies, which leaves the
 * pushes as the only source of motion. The cases cover the force modes, the sum of several pushes,
 * kinematic bodies and off-centre pushes.
 */
#include "physics_fixture.h"

namespace physics_test {
namespace {

// No case uses a mass of 1, so a mode that wrongly used or ignored mass would miss its expected
// value.
struct ForceCase {
  const char* name;
  ForceMode mode;
  float mass;
  Vec3 push;
  Vec3 velocityChange;  // after exactly one 0.02 s step
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, OneStepChangesVelocityAsTheModeSays) {
  const ForceCase& c = GetParam();
  GameObject* o = CreateObject("Body");
  o->AddComponent<SphereCollider>();
  Rigidbody* rb = Body(o, false, false);
  rb->mass = c.mass;
  rb->angularDrag = 0;
  rb->AddForce(c.push, c.mode);
  Frames(1);
  EXPECT_NEAR(rb->velocity.x, c.velocityChange.x, 1e-5f);
  EXPECT_NEAR(rb->velocity.y, c.velocityChange.y, 1e-5f);
  EXPECT_NEAR(rb->velocity.z, c.velocityChange.z, 1e-5f);
  // Queued forces act in one step only.
  Frames(3);
  // Four steps have run by now. A force of 900 on mass 2 acting in all of them would give 36
  // instead of 9.
  EXPECT_NEAR(glm::length(rb->velocity - c.velocityChange), 0, 1e-5f);
}

// GoogleTest builds the test names from these strings, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Table, ForceModes,
                         ::testing::Values(
                             // Force: momentum changes by F × dt, so Δv = F × 0.02 / m.
                             ForceCase{"Force", ForceMode::Force, 2, Vec3(900, 0, 0), Vec3(9, 0, 0)},
                             ForceCase{"ForceLight", ForceMode::Force, 0.5f, Vec3(0, 10, -5), Vec3(0, 0.4f, -0.2f)},
                             // Acceleration ignores mass: Δv = a × 0.02.
                             ForceCase{"Acceleration", ForceMode::Acceleration, 7, Vec3(0, 50, 0), Vec3(0, 1, 0)},
                             // Impulse: Δv = J / m, whole in one step.
                             ForceCase{"Impulse", ForceMode::Impulse, 4, Vec3(2, 0, 8), Vec3(0.5f, 0, 2)},
                             // VelocityChange: Δv = the vector itself.
                             ForceCase{"VelocityChange", ForceMode::VelocityChange, 9, Vec3(1, -2, 3), Vec3(1, -2, 3)}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both pushes act in the same step: 150 × 0.02 = 3 units of momentum, which is a velocity of 1 at
// mass 3.
TEST_F(PhysicsTest, ForcesAddUpAndMomentumChangesByForceTimesStep) {
  GameObject* o = CreateObject("Body");
  o->AddComponent<BoxCollider>();
  Rigidbody* rb = Body(o, false, false);
  rb->mass = 3;
  rb->AddForce(Vec3(100, 0, 0));
  rb->AddForce(Vec3(50, 0, 0));
  Frames(1);
  EXPECT_NEAR(rb->mass * rb->velocity.x, 150 * 0.02f, 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodyIgnoresForcesUnlessMadeDynamicInTheSameFrame) {
  GameObject* a = CreateObject("Stays");
  a->AddComponent<BoxCollider>();
  Rigidbody* kept = Body(a, true, false);
  GameObject* b = Box("Released", Vec3(5, 0, 0));
  Rigidbody* released = Body(b, true, false);
  // One step with both bodies kinematic, so the release below changes a body that has already been
  // simulated.
  Frames(1);
  kept->AddForce(Vec3(100, 0, 0), ForceMode::Impulse);
  released->isKinematic = false;
  released->AddForce(Vec3(100, 0, 0), ForceMode::Impulse);
  Frames(1);
  EXPECT_EQ(a->transform().position(), Vec3(0));
  EXPECT_NEAR(released->velocity.x, 100, 1e-3f);
  // The queued impulse was not kept for later either.
  kept->isKinematic = false;
  Frames(1);
  // Exact zero is expected: with gravity off, only a leftover impulse could move the body.
  EXPECT_EQ(kept->velocity, Vec3(0));
}

TEST_F(PhysicsTest, TorqueImpulseSpinsAndForceAtPositionAddsTorque) {
  GameObject* o = CreateObject("Wheel");
  o->AddComponent<SphereCollider>();
  Rigidbody* rb = Body(o, false, false);
  // Without angular drag, the step does not damp the spin checked below.
  rb->angularDrag = 0;
  rb->AddForceAtPosition(Vec3(0, 0, 10), Vec3(1, 0, 0), ForceMode::Impulse);
  Frames(1);
  // The push is off-centre, yet the body still gains the full linear change: 10 / mass 1.
  EXPECT_NEAR(rb->velocity.z, 10, 1e-4f);
  // (1, 0, 0) × (0, 0, 10) = (0, −10, 0): it turns about −Y.
  EXPECT_LT(rb->angularVelocity.y, -1);
  EXPECT_NEAR(rb->angularVelocity.x, 0, 1e-4f);
}

}  // namespace
}  // namespace physics_test
