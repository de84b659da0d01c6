// Ray casts against a world's colliders where the last step (or their enabling) placed them.
// Read-only: queries never touch the dynamics world, so they cannot change a simulation.
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/world.h"

namespace engine::physics_detail {

namespace {

// Slab test of the segment from + dir × [0, length] against a box.
bool RayHitsBox(const btVector3& from, const btVector3& dir, float length, const btVector3& lo, const btVector3& hi) {
  float t0 = 0, t1 = length;
  for (int a = 0; a < 3; ++a) {
    if (std::fabs(dir[a]) < 1e-12f) {
      if (from[a] < lo[a] || from[a] > hi[a]) return false;
      continue;
    }
    float n = (lo[a] - from[a]) / dir[a];
    float f = (hi[a] - from[a]) / dir[a];
    if (n > f) std::swap(n, f);
    t0 = std::max(t0, n);
    t1 = std::min(t1, f);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

void World::Raycast(const RayQuery& q, std::vector<RaycastHit>& hits) const {
  const btTransform from(btQuaternion::getIdentity(), q.from);
  const btTransform to(btQuaternion::getIdentity(), q.to);
  for (const auto& pp : colliders_) {
    const ColliderProxy& p = *pp;
    if (!p.shape.shape) continue;
    if (p.role == Role::Trigger && !q.hitTriggers) continue;
    if (p.layer < 0 || p.layer >= Physics::kLayerCount || !(q.layerMask & (1u << p.layer))) continue;
    if (!RayHitsBox(q.from, q.direction, q.length, p.aabbMin, p.aabbMax)) continue;
    btCollisionWorld::ClosestRayResultCallback cb(q.from, q.to);
    btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(&p.object), p.object.getCollisionShape(),
                                    p.object.getWorldTransform(), cb);
    if (!cb.hasHit()) continue;
    // A solid shape around the origin is not hit from inside (a triangle soup has no inside).
    if (p.key.kind != ShapeKind::Triangles) {
      const Vec3 origin = FromBt(q.from);
      if (glm::length(p.component->ClosestPoint(origin) - origin) < 1e-5f) continue;
    }
    RaycastHit hit;
    hit.collider = p.component;
    hit.gameObject = &p.component->gameObject();
    hit.point = FromBt(cb.m_hitPointWorld);
    btVector3 normal = cb.m_hitNormalWorld;
    if (normal.length2() > 0) normal.normalize();
    if (normal.dot(q.direction) > 0) normal = -normal;
    hit.normal = FromBt(normal);
    hit.distance = cb.m_closestHitFraction * q.length;
    hits.push_back(hit);
  }
}

}  // namespace engine::physics_detail
