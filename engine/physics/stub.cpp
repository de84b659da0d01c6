// Temporary: lets the headers link while the Bullet-backed world is written.
#include "engine/core/app.h"
#include "engine/core/registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {
// Internal linkage keeps this reachable only from this file, so its value changes solely through
// SetGravity and ResetSettings.
Vec3 g_gravity{0, -9.81f, 0};
}
Vec3 Physics::gravity() { return g_gravity; }
void Physics::SetGravity(const Vec3& g) { g_gravity = g; }
// Layer numbers are not range-checked, and the pair is not stored: GetIgnoreLayerCollision answers
// false even for a pair just ignored.
void Physics::IgnoreLayerCollision(int, int, bool) {}
bool Physics::GetIgnoreLayerCollision(int, int) { return false; }
void Physics::ResetSettings() { g_gravity = Vec3(0, -9.81f, 0); }
// The hit argument is left untouched, so callers must test the result before reading it.
bool Physics::Raycast(const Vec3&, const Vec3&, float, uint32_t, RaycastHit&, bool) { return false; }
std::vector<RaycastHit> Physics::RaycastAll(const Vec3&, const Vec3&, float, uint32_t, bool) { return {}; }
void RegisterPhysicsTypes() {}
void InstallPhysics(App&) { RegisterPhysicsTypes(); }

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;
void Rigidbody::AddForce(const Vec3&, ForceMode) {}
void Rigidbody::AddTorque(const Vec3&, ForceMode) {}
void Rigidbody::AddForceAtPosition(const Vec3&, const Vec3&, ForceMode) {}
void Rigidbody::MovePosition(const Vec3&) {}
void Rigidbody::MoveRotation(const Quat&) {}
// Pose is read straight from the transform, so a transform change shows here at once, without a
// physics step.
Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }
bool Rigidbody::IsSleeping() const { return false; }
void Rigidbody::WakeUp() {}
void Rigidbody::OnEnable() {}
void Rigidbody::OnDisable() {}

Collider::~Collider() = default;
// Searched anew on each call rather than cached, so reparenting needs no refresh.
Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }
// Both corners coincide: an object at (1, 2, 3) gets a zero-size box there, whatever its shape or
// scale.
Bounds Collider::bounds() const { return {transform().position(), transform().position()}; }
void Collider::OnEnable() {}
void Collider::OnDisable() {}
void Collider::RebuildNow() {}
// Returning the query point itself makes its distance to the collider 0.
Vec3 BoxCollider::ClosestPoint(const Vec3& p) const { return p; }
Vec3 SphereCollider::ClosestPoint(const Vec3& p) const { return p; }
Vec3 CapsuleCollider::ClosestPoint(const Vec3& p) const { return p; }
void MeshCollider::SetMesh(MeshPtr m) { mesh = std::move(m); }
Vec3 MeshCollider::ClosestPoint(const Vec3& p) const { return p; }
}  // namespace engine
