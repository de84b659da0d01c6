#pragma once
// Colliders: the shapes physics sees. A collider belongs to the nearest Rigidbody on its object or
// an ancestor (attachedRigidbody); without one it is static. It follows its object's world
// position, rotation and scale. Enabling the component (and activating its object) adds it to its
// scene's world; disabling removes it at once, with no exit callback.
//
// isTrigger: the collider is not solid and reports overlaps instead. Triggers live outside the
// simulated world and are tested after each step against the new placement, so a trigger rebuilt
// every frame never changes how other bodies move. A pair reports only when at least one side has a
// rigid body (kinematic or dynamic) and their layers are not ignored; two colliders of one body
// never pair.
//
// Callbacks (see Component): OnTriggerEnter / OnTriggerExit(other) and OnCollisionEnter(other,
// relativeSpeed) reach every enabled component of the collider's object and, when the collider sits
// on a child, of the rigid body's object; `other` is the collider on the other side. They run after
// the step from a collected list, pair by pair (the side registered first hears first): an entry
// whose colliders were destroyed or disabled by an earlier callback of the same step is dropped.
//
// Layers: the object's layer, read at every step. A rigid body whose solid colliders sit on
// several layers meets another collider when any of its layers collides with that collider's;
// collision callbacks still hold each touching pair of colliders to the matrix.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/mesh.h"

namespace engine {

class Rigidbody;

namespace physics_detail {
struct ColliderProxy;
class World;
}  // namespace physics_detail

class Collider : public Component {
 public:
  bool isTrigger = false;

  ~Collider() override;

  // The rigid body this collider moves with: on this object or the nearest ancestor; null when static.
  Rigidbody* attachedRigidbody() const;
  // The point on or inside the collider nearest to `worldPoint` (the point itself when inside).
  // Uses the current transform. A mesh collider without a mesh returns the object's position.
  virtual Vec3 ClosestPoint(const Vec3& worldPoint) const = 0;
  // World-space bounding box of the shape as physics holds it; empty (min = max = position) while
  // the collider is not in a world.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider() = default;
  // The shape's fields changed: rebuild at once instead of at the next step.
  void RebuildNow();

 private:
  friend class physics_detail::World;
  friend struct physics_detail::ColliderProxy;
  physics_detail::ColliderProxy* proxy_ = nullptr;  // owned by the scene's world; null while disabled
};

// A box of `size` (local units, scaled by the object) centred on `center`.
class BoxCollider final : public Collider {
 public:
  static void Describe();  // its listing in the component registry
  Vec3 center{0};
  Vec3 size{1};
  Vec3 ClosestPoint(const Vec3& worldPoint) const override;
};

// A sphere; the radius scales with the largest axis of the object's scale.
class SphereCollider final : public Collider {
 public:
  static void Describe();  // its listing in the component registry
  Vec3 center{0};
  float radius = 0.5f;
  Vec3 ClosestPoint(const Vec3& worldPoint) const override;
};

// A capsule along local axis `direction` (0 = X, 1 = Y, 2 = Z); `height` is the whole length, caps
// included (never less than 2 × radius).
class CapsuleCollider final : public Collider {
 public:
  static void Describe();  // its listing in the component registry
  Vec3 center{0};
  float radius = 0.5f;
  float height = 2;
  int direction = 1;
  Vec3 ClosestPoint(const Vec3& worldPoint) const override;
};

// A cylinder along local axis `direction` (0 = X, 1 = Y, 2 = Z) with flat ends: `height` is the whole
// length. The radius scales with the larger of the other two axes' scales, the height with its own.
// Exact where a hull of the same round shape would be a prism of many faces, and cheaper to collide
// with. Scene files must give a positive radius and height and a direction of 0, 1 or 2.
class CylinderCollider final : public Collider {
 public:
  static void Describe();  // its listing in the component registry
  Vec3 center{0};
  float radius = 0.5f;
  float height = 1;
  int direction = 1;
  Vec3 ClosestPoint(const Vec3& worldPoint) const override;
};

// A triangle mesh in the object's local space. Convex (or any trigger, or any collider on a
// dynamic body): the convex hull of the vertices; a solid hull of more than 64 vertices keeps
// only its 64 extreme points along evenly spread directions (slightly inside the full hull), 32 for
// a small one (under 1 m across its box), a trigger's hull is exact. Otherwise the triangles themselves (static and
// kinematic use; the road).
//
// SetMesh takes effect at once, for the same mesh edited in place too (its version is compared):
// the next step's triggers see the new shape and no shape that an earlier step already tested.
// A trigger given several meshes between two steps (frames shorter than the step run none) is
// tested at the next step against the hull of all of them, so a blade's sweep of such a frame
// still counts. Assigning `mesh` directly is picked up at the next step.
class MeshCollider final : public Collider {
 public:
  static void Describe();  // its listing in the component registry
  MeshPtr mesh;
  bool convex = false;

  void SetMesh(MeshPtr newMesh);
  Vec3 ClosestPoint(const Vec3& worldPoint) const override;
};

}  // namespace engine
