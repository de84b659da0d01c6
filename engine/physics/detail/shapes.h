#pragma once
// Internal to engine/physics: building Bullet shapes from collider fields. A ShapeKey is everything
// a shape is built from; equal keys give identical shapes, so a changed key is the one signal that
// a shape must be rebuilt.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/mesh.h"

namespace engine {
class Collider;
}

namespace engine::physics_detail {

enum class ShapeKind { None, Box, Sphere, Capsule, Cylinder, Hull, Triangles };

struct ShapeKey {
  ShapeKind kind = ShapeKind::None;
  Vec3 center{0};  // collider-local, unscaled
  Vec3 dims{0};    // box: size; sphere: (radius); capsule, cylinder: (radius, height, direction)
  Vec3 scale{1};   // the object's lossy scale
  const Mesh* mesh = nullptr;
  uint64_t meshVersion = 0;
  float margin = 0;
  bool exact = false;  // hulls: keep every point (triggers); otherwise large hulls are thinned

  bool operator==(const ShapeKey&) const = default;
};

// The Bullet shape of one collider with the storage it points into.
struct ShapeData {
  std::unique_ptr<btCollisionShape> shape;
  // Triangle shapes reference these arrays; they live exactly as long as the shape.
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> triangles;
};

// `hull` asks for the convex hull even for a mesh collider that is not marked convex (triggers and
// colliders of dynamic bodies).
ShapeKey MakeShapeKey(const Collider& collider, bool hull, const Vec3& lossyScale);
// Null shape for a key of kind None (a mesh collider without usable geometry). A hull also takes
// the `extra` points (already in the object's scaled frame).
void BuildShape(const ShapeKey& key, const Mesh* mesh, ShapeData& out, const std::vector<btVector3>* extra = nullptr);
// The points of a hull shape (empty for other shapes), in the object's scaled frame.
void HullPointsOf(const ShapeData& data, std::vector<btVector3>& out);
// A hull whose point count has not changed is rewritten in place (no allocation): the arm's wedge.
// Returns false when a full rebuild is needed.
bool UpdateHullInPlace(const ShapeKey& key, const Mesh* mesh, ShapeData& data);

// Offset of the shape's centre inside the collider's (scaled) object frame.
inline Vec3 ScaledCenter(const ShapeKey& key) { return key.center * key.scale; }

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace engine::physics_detail
