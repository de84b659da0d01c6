#pragma once
// A rigid body: makes the colliders on its object and on its descendants (down to the next
// Rigidbody) move as one body. Without a Rigidbody a collider is static.
//
// Dynamic (isKinematic false): gravity, forces and contacts move it; after every physics step the
// object's transform is written from the body. Moving the transform by hand teleports the body at
// the next step. A body of one convex collider turns about that collider's centre and is swept
// continuously when fast, so it does not pass through thin meshes; a body of several colliders
// turns about its object's origin. Bodies slower than 0.2 m/s (0.25 rad/s) for `sleepDelay`
// seconds (2 unless set lower) fall asleep until something touches them, a force reaches them or
// WakeUp is called.
// Kinematic (isKinematic true): the body follows its object's transform, read at every step (or the
// pose given to MovePosition / MoveRotation); it pushes dynamic bodies and reports triggers.
//
// The fields are authored (scene JSON "Rigidbody": {"mass": 1, "isKinematic": true}) and may be
// changed at any time: every change takes effect at the next physics step.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics.h"

namespace engine {

namespace physics_detail {
struct BodyProxy;
class World;
}  // namespace physics_detail

class Rigidbody final : public Component {
 public:
  static void Describe();     // its listing in the component registry
  float mass = 1;             // kilograms; values ≤ 0 are taken as 1e-4
  float drag = 0;             // linear: v ← v / (1 + drag × dt) per step
  float angularDrag = 0.05f;  // the same on the angular velocity
  bool useGravity = true;
  bool isKinematic = false;
  // Seconds below the sleep speeds before the body sleeps, at most 2 (longer is taken as 2).
  // Debris that only has to settle can sleep sooner: a sleeping body costs its world nothing.
  float sleepDelay = 2;
  // World units per second. Reading gives the value after the last step; writing sets the body's
  // velocity at the next step. Kinematic bodies keep what was written (they move by transform).
  Vec3 velocity{0};
  Vec3 angularVelocity{0};  // radians per second, world axes

  Rigidbody();
  ~Rigidbody() override;

  // Queued for the next physics step; several calls add up. Force / Acceleration: momentum change
  // F × dt (Acceleration ignores mass); Impulse: momentum change F; VelocityChange: velocity
  // change F. Kinematic bodies ignore forces (a body made dynamic in the same frame receives them).
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  // A force at a world point: the force plus the torque (point − body position) × force.
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);

  // Target pose for the next step. Kinematic: moves there during the step (pushing what is in the
  // way) and the transform is set to it. Dynamic: a teleport at the next step.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  // The body's pose in the world as of the last step (the transform when not yet simulated).
  Vec3 position() const;
  Quat rotation() const;
  // Where forces act and the body turns about: the centre of its one convex collider, or its
  // object's origin for a body of several colliders.
  Vec3 worldCenterOfMass() const;
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_detail::World;
  friend struct physics_detail::BodyProxy;

  struct Pending {
    Vec3 force{0};         // newtons for the next step
    Vec3 acceleration{0};  // scaled by the mass at the step, so a mass edited meanwhile counts
    Vec3 torque{0};
    Vec3 angularAcceleration{0};
    Vec3 impulse{0};  // N·s, applied whole
    Vec3 angularImpulse{0};
    Vec3 velocityChange{0};
    Vec3 angularVelocityChange{0};
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vec3 movePosition{0};
    Quat moveRotation{1, 0, 0, 0};
    bool wake = false;
  };
  Pending pending_;
  physics_detail::BodyProxy* proxy_ = nullptr;  // owned by the scene's world; null while disabled
};

}  // namespace engine
