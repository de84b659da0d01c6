#pragma once
// Internal to engine/physics: the physics world of one scene (a scene extension) and the proxies
// that tie components to Bullet objects.
//
// Roles of a registered collider:
//   Static    its own btCollisionObject in the dynamics world.
//   BodyChild a child shape of its rigid body's compound shape (a body of one convex collider
//             uses that shape itself, with no compound at all); its `object` is a query copy kept
//             outside every world, placed after each step.
//   Trigger   its `object` outside every world, tested after the step through a separate query
//             world (own dispatcher and pools), so the dynamics world never sees a trigger and a
//             run is bit-identical with or without them.
//
// Rigid bodies: a dynamic body with at least one solid collider is in the dynamics world; one with
// none (triggers only: a launched fruit) drifts in a world of its own whose broadphase pairs
// nothing, so it never enters the solid bodies' broadphase yet moves by the same integration; it
// moves over as soon as it gains a solid collider. A kinematic body with triggers only is in no world.
//
// Ids come from one counter per world in registration order; every list that decides an order
// (compound children, world insertion, events) follows them, so runs are reproducible.
//
// Removal costs O(1) plus the proxy's own few links: a removed proxy stays in its list as a
// tombstone (no component, no shape) and the lists are compacted once at the start of the next
// step, so a frame that removes hundreds of pieces pays one pass, not one per piece.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/detail/cylinder_top.h"
#include "engine/physics/detail/shapes.h"
#include "engine/physics/physics.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace engine::physics_detail {

class CrowdBroadphase;

class World;
struct BodyProxy;

inline btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

// What a collision object's user pointer points to; read by the broadphase filter.
struct ProxyBase {
  enum class Kind { Collider, Body } kind;
  uint32_t id = 0;
  World* world = nullptr;
  uint32_t layerBits = 0;  // static collider: its layer; body: the layers of its solid colliders
  bool dynamic = false;
  explicit ProxyBase(Kind k) : kind(k) {}
};

enum class Role { Static, BodyChild, Trigger };

struct ColliderProxy : ProxyBase {
  ColliderProxy() : ProxyBase(Kind::Collider) {}
  Collider* component = nullptr;
  Role role = Role::Static;
  BodyProxy* body = nullptr;  // the rigid body it moves with (BodyChild, and carried triggers)
  int layer = 0;
  ShapeKey key;
  ShapeData shape;
  MeshPtr builtFrom;  // keeps the mesh a shape was built from alive, so its address stays unique
  // The transform stamp at which `body` was looked up and `scale` read: while the transform (and
  // so every ancestor) is unchanged, neither can have changed, except by a rigid body arriving or
  // leaving, which reconciles the colliders it concerns itself.
  uint64_t foundAt = 0;
  Vec3 scale{1};
  // Declared after `shape`: destroyed first, while the shape it points to still exists.
  btCollisionObject object;
  bool inWorld = false;
  btTransform local = btTransform::getIdentity();  // BodyChild: placement in the body's frame
  uint64_t stamp = 0;                              // Static: the transform stamp its pose was read at
  // Trigger hulls: set since the last trigger test, and the points of shapes replaced before any
  // test saw them (frames without a physics step), which the next test still covers.
  bool untested = false;
  std::vector<btVector3> sweep;
  btVector3 aabbMin{0, 0, 0}, aabbMax{0, 0, 0};
};

struct BodyProxy : ProxyBase {
  BodyProxy() : ProxyBase(Kind::Body) {}
  Rigidbody* component = nullptr;
  std::unique_ptr<btCompoundShape> compound;  // only for several shapes, or one that is not convex
  std::unique_ptr<btRigidBody> body;          // after `compound`: destroyed first
  std::vector<ColliderProxy*> children;       // solid colliders, by id
  std::vector<ColliderProxy*> shapes;         // compound child index → collider (children with a shape)
  std::vector<ColliderProxy*> carried;        // every collider whose `body` is this one, by id
  // Object frame → Bullet body frame. Identity for a compound; for a body of one convex collider
  // the body sits at that collider's centre, which then is its centre of mass.
  btTransform offset = btTransform::getIdentity();
  btTransform ObjectPose() const { return body->getWorldTransform() * offset.inverse(); }
  bool compoundDirty = false;
  bool inWorld = false;
  bool drifting = false;  // while inWorld: in the drift world, not the dynamics world
  bool removing = false;
  // What was last given to Bullet, to notice edits of the component's fields.
  bool kinematic = false;
  float mass = -1;
  float dampingFor[3] = {-1, -1, -1};  // drag, angularDrag, dt the damping was computed for
  // The pose and velocity last written to the component; a difference means the game changed them.
  Vec3 writtenPosition{0};
  Quat writtenRotation{1, 0, 0, 0};
  bool written = false;
  Vec3 writtenVelocity{0}, writtenAngularVelocity{0};
  bool activeBeforeStep = false;
  // Velocity that closes on what it hits: before the step for dynamic bodies (after the solver has
  // resolved a contact it is near zero), during the step for kinematic ones.
  btVector3 impactVelocity{0, 0, 0};
};

struct PhysicsEvent {
  enum class Kind { TriggerEnter, TriggerExit, CollisionEnter } kind;
  Ref<Collider> a, b;
  float relativeSpeed = 0;
};

// A pair of colliders by id, lower first; ids outlive nothing, so a removed collider's pairs simply
// stop resolving.
struct PairKey {
  uint32_t a = 0, b = 0;
  auto operator<=>(const PairKey&) const = default;
};

struct RayQuery {
  btVector3 from, to;
  btVector3 direction;  // unit
  float length = 0;
  uint32_t layerMask = 0;
  bool hitTriggers = false;
};

// Rejects pairs without a dynamic side and pairs of ignored layers.
struct LayerFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

class World : public SceneExtension {
 public:
  World();
  ~World() override;

  void Bind(Scene& scene) { scene_ = &scene; }
  Scene* scene() const { return scene_; }
  // The world of the scene `object` is in (null outside scenes: templates).
  static World* For(const GameObject& object);

  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb);
  // The collider's fields changed: bring its shape and placement up to date now.
  void Refresh(Collider& c);

  // One fixed step: sync from the scene, simulate, write back, test triggers, collect events.
  void Step(float dt);
  // Runs the events collected by the last Step (after every world has stepped).
  void Dispatch();
  // Hands components whose objects moved to another scene over to that scene's world.
  void MigrateStrays();

  void Raycast(const RayQuery& q, std::vector<RaycastHit>& hits) const;
  static Bounds BoundsOf(const ColliderProxy& p);
  const ColliderProxy* Find(uint32_t id) const;

 private:
  BodyProxy* FindBody(const Collider& c) const;
  // `lookUp` finds the collider's body and scale again even when its transform has not changed.
  void Reconcile(ColliderProxy& p, bool forceShape = false, bool lookUp = false);
  void SetBody(ColliderProxy& p, BodyProxy* body);
  void MarkCompoundDirty(BodyProxy& b);
  // Drops the tombstones of removed colliders and bodies (see the top of this file).
  void Compact();
  void Unplace(ColliderProxy& p);
  void Place(ColliderProxy& p);
  void PoseFromTransform(ColliderProxy& p);
  void PoseFromBody(ColliderProxy& p);
  btTransform LocalInBody(const ColliderProxy& p) const;
  void RebuildCompound(BodyProxy& b);
  void FlushCompounds();
  void UpdateMass(BodyProxy& b);
  void SyncBody(BodyProxy& b, float dt, bool refilter);
  void ApplyForces(BodyProxy& b);
  void SyncChildPlacement(BodyProxy& b);
  void AddStatic(ColliderProxy& p);
  void AddToWorld(BodyProxy& b);
  void RemoveFromWorld(BodyProxy& b);
  btDiscreteDynamicsWorld& SimOf(const BodyProxy& b) const { return b.drifting ? *drift_ : *dynamics_; }
  void WriteBack();
  void CollectCollisions();
  void CollectTriggers();
  bool Touching(ColliderProxy& a, ColliderProxy& b);
  ColliderProxy* FindMutable(uint32_t id);

  Scene* scene_ = nullptr;
  uint32_t nextId_ = 1;
  // The shape of every body that has none of its own (triggers only: a launched fruit). Never
  // given a child; declared before the lists, so it outlives every body pointing at it.
  btCompoundShape noShape_;
  uint64_t matrixVersion_ = 0;
  LayerFilter filter_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  CylinderTopAlgorithms cylinderTop_;  // registered on dispatcher_, so declared before it
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<CrowdBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
  // Dynamic bodies without a solid collider: integrated only (see the top of this file).
  std::unique_ptr<btCollisionDispatcher> driftDispatcher_;
  std::unique_ptr<btBroadphaseInterface> driftBroadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> driftSolver_;
  std::unique_ptr<btDiscreteDynamicsWorld> drift_;
  // Trigger tests: an empty world of their own, only for its dispatcher and pools.
  std::unique_ptr<btDefaultCollisionConfiguration> queryConfig_;
  std::unique_ptr<btCollisionDispatcher> queryDispatcher_;
  std::unique_ptr<btBroadphaseInterface> queryBroadphase_;
  std::unique_ptr<btCollisionWorld> queryWorld_;

  std::vector<std::unique_ptr<ColliderProxy>> colliders_;  // sorted by id; removed ones have no component
  std::vector<std::unique_ptr<BodyProxy>> bodies_;         // sorted by id; removed ones have no component
  size_t removedColliders_ = 0, removedBodies_ = 0;        // tombstones in the two lists
  std::vector<BodyProxy*> dirtyCompounds_;                 // bodies with compoundDirty set

  std::vector<PairKey> triggerPairs_;  // overlapping after the last step, sorted
  std::vector<PairKey> contactPairs_;  // touching after the last step, sorted
  std::vector<PairKey> scratchPairs_;
  // Trigger pairing's scratch: the colliders of each layer, sorted by the left edge of their box.
  struct LayerBucket {
    std::vector<ColliderProxy*> items;
    bool hasTrigger = false;
  };
  std::array<LayerBucket, Physics::kLayerCount> buckets_;
  std::vector<PhysicsEvent> events_;
};

// The scene's world, bound to it (created on first use).
World& WorldOf(Scene& scene);

// Process-wide settings (settings.cpp).
uint32_t LayerCollisionMask(int layer);
uint64_t LayerMatrixVersion();
bool LayerSetsCollide(uint32_t a, uint32_t b);
// Every layer that some layer of the set collides with (the matrix is symmetric, so a set meets
// another exactly when either's mask holds a bit of the other).
uint32_t LayerSetMask(uint32_t layers);

}  // namespace engine::physics_detail
