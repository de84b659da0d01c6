/*
 * Queues what game code asks of a body and registers the body with the physics world of its scene.
 * Forces, torques and target poses only collect in `pending_`; nothing here moves the body.
 * Enabling hands the component to the world, while disabling or destroying it takes it out again
 * through `proxy_`. Pose queries read the Bullet body once a pose has been written, and the
 * transform before that.
 */
#include "engine/physics/rigidbody.h"

#include <cassert>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/physics/detail/world.h"

namespace engine {

namespace {

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Each mode keeps its own sum because mass and time step enter differently, and both may still
// change before the step.
void Accumulate(const Vec3& v, ForceMode mode, Vec3& force, Vec3& acceleration, Vec3& impulse, Vec3& velocityChange) {
  switch (mode) {
    case ForceMode::Force: force += v; break;
    case ForceMode::Acceleration: acceleration += v; break;
    case ForceMode::Impulse: impulse += v; break;
    case ForceMode::VelocityChange: velocityChange += v; break;
  }
}

// Asserts in debug builds; with asserts off it logs and the caller drops the vector. The queues
// are sums, so one NaN would spoil everything added after it.
bool CheckFinite(const Vec3& v, const char* what) {
  assert(Finite(v) && "a force, torque or target must be finite");
  if (Finite(v)) return true;
  LogErrorF("Rigidbody::{}: ignored a non-finite vector (check the value computed before the call)", what);
  return false;
}

}  // namespace

void Rigidbody::Describe() {
  ComponentRegistry::Get()
      .Register<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("sleepDelay", &Rigidbody::sleepDelay);
}

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  if (proxy_) proxy_->world->Remove(*this);
}

void Rigidbody::OnEnable() {
  if (proxy_) return;
  if (physics_detail::World* w = physics_detail::World::For(gameObject())) w->Add(*this);
}

void Rigidbody::OnDisable() {
  if (proxy_) proxy_->world->Remove(*this);
  // Forces queued before disabling must not act when the body is enabled again.
  pending_ = {};
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (!CheckFinite(force, "AddForce")) return;
  Accumulate(force, mode, pending_.force, pending_.acceleration, pending_.impulse, pending_.velocityChange);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (!CheckFinite(torque, "AddTorque")) return;
  Accumulate(torque, mode, pending_.torque, pending_.angularAcceleration, pending_.angularImpulse,
             pending_.angularVelocityChange);
}

// Both vectors are checked first, so a bad point does not leave the force queued without its
// torque. Example: force (0, 0, 10) applied 2 units along +x from the centre adds torque (0, -20,
// 0).
void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  if (!CheckFinite(force, "AddForceAtPosition") || !CheckFinite(worldPoint, "AddForceAtPosition")) return;
  AddForce(force, mode);
  AddTorque(glm::cross(worldPoint - worldCenterOfMass(), force), mode);
}

void Rigidbody::MovePosition(const Vec3& p) {
  if (!CheckFinite(p, "MovePosition")) return;
  pending_.hasMovePosition = true;
  pending_.movePosition = p;
}

void Rigidbody::MoveRotation(const Quat& q) {
  pending_.hasMoveRotation = true;
  pending_.moveRotation = glm::normalize(q);
}

Vec3 Rigidbody::position() const {
  if (!proxy_ || !proxy_->written) return transform().position();
  return physics_detail::FromBt(proxy_->ObjectPose().getOrigin());
}

Quat Rigidbody::rotation() const {
  if (!proxy_ || !proxy_->written) return transform().rotation();
  return physics_detail::FromBt(proxy_->ObjectPose().getRotation());
}

Vec3 Rigidbody::worldCenterOfMass() const {
  if (!proxy_) return transform().position();
  // Through the object's current transform: forces queued after a teleport act about the new place.
  const btTransform object(physics_detail::ToBt(transform().rotation()), physics_detail::ToBt(transform().position()));
  // With an unrotated object at (5, 0, 0) and an offset of (0, 1, 0), this gives (5, 1, 0).
  return physics_detail::FromBt((object * proxy_->offset).getOrigin());
}

bool Rigidbody::IsSleeping() const {
  return proxy_ && proxy_->inWorld && proxy_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  // Recorded even without a proxy, when there is no Bullet body to activate yet.
  pending_.wake = true;
  if (proxy_) proxy_->body->activate(true);
}

}  // namespace engine
