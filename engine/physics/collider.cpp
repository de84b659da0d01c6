/*
 * Keeps colliders registered with a physics world and finds the nearest point of each shape in
 * world space. proxy_ is the link: enabling a collider asks the world to add it, disabling or
 * destroying it removes it, and without a proxy a rebuild does nothing. The box, sphere, capsule
 * and cylinder queries skip the proxy and work from the transform and the authored fields at the
 * time of the call, so they also answer for a disabled collider.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/physics/detail/closest.h"
#include "engine/physics/detail/world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

Vec3 Abs(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Nearest point of a ball; the point itself when inside.
Vec3 ClosestOnBall(const Vec3& p, const Vec3& centre, float radius) {
  const Vec3 d = p - centre;
  const float len = glm::length(d);
  if (len <= radius) return p;
  return centre + d * (radius / len);
}

// Checks of authored shape values: a shape with no extent or an axis that does not exist is a data
// mistake to name at load, not to clamp silently.
const char* PositiveLength(const float& v) {
  return v > 0 && std::isfinite(v) ? nullptr : "must be a positive, finite length";
}
const char* AxisIndex(const int& v) { return v >= 0 && v <= 2 ? nullptr : "must be 0 (X), 1 (Y) or 2 (Z)"; }

}  // namespace

Collider::~Collider() {
  if (proxy_) proxy_->world->Remove(*this);
}

void Collider::OnEnable() {
  if (proxy_) return;
  if (physics_detail::World* w = physics_detail::World::For(gameObject())) w->Add(*this);
}

void Collider::OnDisable() {
  if (proxy_) proxy_->world->Remove(*this);
}

void Collider::RebuildNow() {
  if (proxy_) proxy_->world->Refresh(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // A registered collider reports the body the world paired it with, which may be none; otherwise
  // the hierarchy is searched.
  if (proxy_) return proxy_->body ? proxy_->body->component : nullptr;
  return GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
  // Without a proxy there is no world shape to measure, so the result is a zero-size box at the
  // object's position.
  if (!proxy_) {
    const Vec3 at = transform().position();
    return {at, at};
  }
  return physics_detail::World::BoundsOf(*proxy_);
}

Vec3 BoxCollider::ClosestPoint(const Vec3& p) const {
  const Transform& t = transform();
  const Vec3 s = t.lossyScale();
  const Quat r = t.rotation();
  const Vec3 origin = t.position();
  // Only position and rotation are undone; scale goes into the box instead, so the clamp works in
  // world units. With the centre at 0, a size of 2 scaled by 3 gives a half extent of 3, and a
  // point at 5 along that axis lands on 3. A point inside comes back as itself.
  const Vec3 local = glm::inverse(r) * (p - origin);
  const Vec3 c = center * s;
  const Vec3 h = Abs(size * s) * 0.5f;
  return origin + r * glm::clamp(local, c - h, c + h);
}

Vec3 SphereCollider::ClosestPoint(const Vec3& p) const {
  const Transform& t = transform();
  const Vec3 s = Abs(t.lossyScale());
  // The shape stays a ball under uneven scale, so the largest axis wins: radius 0.5 under scale
  // (1, 2, 3) becomes 1.5.
  return ClosestOnBall(p, t.TransformPoint(center), std::fabs(radius) * std::max({s.x, s.y, s.z}));
}

Vec3 CapsuleCollider::ClosestPoint(const Vec3& p) const {
  const Transform& t = transform();
  const Vec3 s = Abs(t.lossyScale());
  const int axis = std::clamp(direction, 0, 2);
  const float r = std::fabs(radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  // Half the straight part between the cap centres: height 2 and radius 0.5 leave 0.5. When the
  // caps take up the whole height it is 0 and the capsule acts as a ball.
  const float half = std::max(std::fabs(height) * s[axis] * 0.5f - r, 0.0f);
  Vec3 localAxis(0);
  localAxis[axis] = 1;
  const Vec3 dir = t.rotation() * localAxis;
  const Vec3 centre = t.TransformPoint(center);
  const Vec3 onSegment = centre + dir * std::clamp(glm::dot(p - centre, dir), -half, half);
  return ClosestOnBall(p, onSegment, r);
}

Vec3 CylinderCollider::ClosestPoint(const Vec3& p) const {
  const Transform& t = transform();
  const Vec3 s = Abs(t.lossyScale());
  const int axis = std::clamp(direction, 0, 2);
  const float r = std::fabs(radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  const float half = std::fabs(height) * s[axis] * 0.5f;
  Vec3 localAxis(0);
  localAxis[axis] = 1;
  const Vec3 dir = t.rotation() * localAxis;
  const Vec3 centre = t.TransformPoint(center);
  const float along = glm::dot(p - centre, dir);
  Vec3 radial = (p - centre) - dir * along;
  const float out = glm::length(radial);
  // The distances from the axis and along it are limited separately: with radius 1 and height 2, a
  // point 3 out and 5 up goes to the rim, 1 out and 1 up. The division cannot hit zero, since out
  // exceeds r and r is not negative.
  if (out > r) radial *= r / out;
  return centre + dir * std::clamp(along, -half, half) + radial;
}

// Assigning the mesh field directly would skip the refresh that a registered collider gets here.
void MeshCollider::SetMesh(MeshPtr newMesh) {
  mesh = std::move(newMesh);
  RebuildNow();
}

Vec3 MeshCollider::ClosestPoint(const Vec3& p) const {
  if (!mesh || mesh->positions.empty()) return transform().position();
  const Rigidbody* rb = attachedRigidbody();
  // A concave mesh is queried as non-solid only when it is neither a trigger nor attached to a
  // non-kinematic body.
  const bool solid = convex || isTrigger || (rb && !rb->isKinematic);
  return physics_detail::ClosestOnMesh(*mesh, transform().localToWorldMatrix(), p, solid);
}

// ---- registry listings ----------------------------------------------------------------------------

void BoxCollider::Describe() {
  ComponentRegistry::Get()
      .Register<BoxCollider>("BoxCollider")
      .Field("isTrigger", &Collider::isTrigger)
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size);
}

void SphereCollider::Describe() {
  ComponentRegistry::Get()
      .Register<SphereCollider>("SphereCollider")
      .Field("isTrigger", &Collider::isTrigger)
      .Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius);
}

void CapsuleCollider::Describe() {
  ComponentRegistry::Get()
      .Register<CapsuleCollider>("CapsuleCollider")
      .Field("isTrigger", &Collider::isTrigger)
      .Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

void CylinderCollider::Describe() {
  // Unlike the other listings here, this one attaches checks to its lengths and axis.
  ComponentRegistry::Get()
      .Register<CylinderCollider>("CylinderCollider")
      .Field("isTrigger", &Collider::isTrigger)
      .Field("center", &CylinderCollider::center)
      .Field("radius", &CylinderCollider::radius, &PositiveLength)
      .Field("height", &CylinderCollider::height, &PositiveLength)
      .Field("direction", &CylinderCollider::direction, &AxisIndex);
}

void MeshCollider::Describe() {
  ComponentRegistry::Get()
      .Register<MeshCollider>("MeshCollider")
      .Field("isTrigger", &Collider::isTrigger)
      .Field("mesh", &MeshCollider::mesh)
      .Field("convex", &MeshCollider::convex);
}

}  // namespace engine
