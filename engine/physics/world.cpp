// The world's bookkeeping: registering components, deciding each collider's role and shape, and
// keeping rigid bodies' compound shapes in step with their colliders.
#include "engine/physics/detail/world.h"

#include <algorithm>
#include <cassert>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/crowd_broadphase.h"
#include "engine/physics/detail/crowd_dynamics_world.h"
#include "engine/physics/detail/null_broadphase.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics_detail {

namespace {

ProxyBase* BaseOf(const btBroadphaseProxy* p) {
  auto* obj = static_cast<const btCollisionObject*>(p->m_clientObject);
  return obj ? static_cast<ProxyBase*>(obj->getUserPointer()) : nullptr;
}

// Below these speeds for two seconds a body sleeps. Bullet's defaults (0.8 m/s, 1 rad/s) would
// freeze slow slides and tumbles that a player sees.
constexpr float kSleepLinear = 0.2f;
constexpr float kSleepAngular = 0.25f;

// A trigger hull built from the shapes of several frames holds at most this many points.
constexpr size_t kMaxSweepPoints = 48;

// Bullet's filter group and mask carry the layer set and the layers it meets, so the broadphase
// filter reads them from the proxy. Filled when an object enters the world: a change of layer or
// of the matrix re-enters it (see Step's refilter).
int FilterGroup(uint32_t layers) { return static_cast<int>(layers); }
int FilterMask(uint32_t layers) { return static_cast<int>(LayerSetMask(layers)); }

uint32_t LayerBit(int layer) { return layer >= 0 && layer < Physics::kLayerCount ? 1u << layer : 0; }

template <class P> auto LowerById(std::vector<std::unique_ptr<P>>& v, uint32_t id) {
  return std::lower_bound(v.begin(), v.end(), id, [](const std::unique_ptr<P>& p, uint32_t i) { return p->id < i; });
}

}  // namespace

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  // The layers first, from the proxies' own filter bits (see FilterGroup): a crowd of bodies on a
  // layer that ignores itself (a finale's pieces) meets here once per neighbour per step, and
  // turning those away must not chase pointers to the objects.
  if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
  const ProxyBase* a = BaseOf(p0);
  const ProxyBase* b = BaseOf(p1);
  if (!a || !b) return false;
  return a->dynamic || b->dynamic;
}

World& WorldOf(Scene& scene) {
  World& w = scene.Extension<World>();
  w.Bind(scene);
  return w;
}

World* World::For(const GameObject& object) { return object.scene() ? &WorldOf(*object.scene()) : nullptr; }

World::World() {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  cylinderTop_.RegisterOn(*dispatcher_);
  broadphase_ = std::make_unique<CrowdBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ = std::make_unique<CrowdDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  dynamics_->getPairCache()->setOverlapFilterCallback(&filter_);
  dynamics_->setGravity(btVector3(0, 0, 0));  // every body gets its own, from Physics::gravity()
  driftDispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  driftBroadphase_ = std::make_unique<NullBroadphase>();
  driftSolver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  drift_ = std::make_unique<btDiscreteDynamicsWorld>(driftDispatcher_.get(), driftBroadphase_.get(), driftSolver_.get(),
                                                     config_.get());
  drift_->setGravity(btVector3(0, 0, 0));
  // Trigger tests hold one algorithm and at most one manifold at a time: Bullet's default pools (4096
  // of each, some 4 MB) would be memory that is never touched.
  btDefaultCollisionConstructionInfo queryPools;
  queryPools.m_defaultMaxPersistentManifoldPoolSize = 16;
  queryPools.m_defaultMaxCollisionAlgorithmPoolSize = 64;
  queryConfig_ = std::make_unique<btDefaultCollisionConfiguration>(queryPools);
  queryDispatcher_ = std::make_unique<btCollisionDispatcher>(queryConfig_.get());
  queryBroadphase_ = std::make_unique<btDbvtBroadphase>();
  queryWorld_ = std::make_unique<btCollisionWorld>(queryDispatcher_.get(), queryBroadphase_.get(), queryConfig_.get());
  matrixVersion_ = LayerMatrixVersion();
}

World::~World() {
  // Components still registered here belong to objects that outlived the scene without being
  // migrated; they simply leave physics (they re-register on their next enable).
  for (auto& p : colliders_) {
    if (p->component) p->component->proxy_ = nullptr;
    if (p->inWorld) dynamics_->removeCollisionObject(&p->object);
  }
  for (auto& b : bodies_) {
    if (b->component) b->component->proxy_ = nullptr;
    if (b->inWorld) SimOf(*b).removeRigidBody(b->body.get());
  }
  dynamics_.reset();
  drift_.reset();
  bodies_.clear();
  colliders_.clear();
}

const ColliderProxy* World::Find(uint32_t id) const { return const_cast<World*>(this)->FindMutable(id); }

ColliderProxy* World::FindMutable(uint32_t id) {
  auto it = LowerById(colliders_, id);
  return it != colliders_.end() && (*it)->id == id && (*it)->component ? it->get() : nullptr;
}

void World::Compact() {
  assert(dirtyCompounds_.empty() && "compounds are flushed before tombstones go");
  if (removedColliders_ > 0) {
    std::erase_if(colliders_, [](const std::unique_ptr<ColliderProxy>& p) { return !p->component; });
    removedColliders_ = 0;
  }
  if (removedBodies_ > 0) {
    std::erase_if(bodies_, [](const std::unique_ptr<BodyProxy>& b) { return !b->component; });
    removedBodies_ = 0;
  }
}

// ---- registration -------------------------------------------------------------------------------

void World::Add(Collider& c) {
  assert(!c.proxy_ && "collider registered twice");
  if (c.proxy_) return;
  auto p = std::make_unique<ColliderProxy>();
  p->id = nextId_++;
  p->world = this;
  p->component = &c;
  p->object.setUserPointer(p.get());
  c.proxy_ = p.get();
  ColliderProxy& ref = *p;
  colliders_.push_back(std::move(p));
  Reconcile(ref, true, true);
  FlushCompounds();
}

void World::Remove(Collider& c) {
  ColliderProxy* p = c.proxy_;
  if (!p || p->world != this) return;
  Unplace(*p);
  SetBody(*p, nullptr);
  c.proxy_ = nullptr;
  // A tombstone until the next step's compaction: nothing can reach it, every pass skips it.
  p->component = nullptr;
  p->object.setCollisionShape(nullptr);
  p->shape = ShapeData{};
  p->builtFrom.reset();
  p->key = ShapeKey{};
  p->layerBits = 0;
  ++removedColliders_;
  FlushCompounds();  // before anything reads a compound that pointed at the freed shape
  // Without steps (time stopped) the tombstones would pile up: compact once they are most of the list.
  if (removedColliders_ > 64 && removedColliders_ * 2 > colliders_.size()) Compact();
}

void World::Add(Rigidbody& rb) {
  assert(!rb.proxy_ && "rigid body registered twice");
  if (rb.proxy_) return;
  auto b = std::make_unique<BodyProxy>();
  b->id = nextId_++;
  b->world = this;
  b->component = &rb;
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &noShape_);
  b->body = std::make_unique<btRigidBody>(info);
  b->body->setUserPointer(b.get());
  b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  const btTransform pose = PoseOf(rb.transform());
  b->body->setWorldTransform(pose);
  b->body->setInterpolationWorldTransform(pose);
  rb.proxy_ = b.get();
  bodies_.push_back(std::move(b));
  // Colliders already registered below the body start moving with it now, so queries and
  // attachedRigidbody agree with the body before the next step.
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true))
    if (c->proxy_ && c->proxy_->world == this) Reconcile(*c->proxy_, false, true);
  FlushCompounds();
}

void World::Remove(Rigidbody& rb) {
  BodyProxy* b = rb.proxy_;
  if (!b || b->world != this) return;
  b->removing = true;
  rb.proxy_ = nullptr;  // FindBody now passes over it
  // Each carried collider moves to the next body up, or becomes static; that takes it off the list.
  const std::vector<ColliderProxy*> carried = b->carried;
  for (ColliderProxy* p : carried) Reconcile(*p, false, true);
  assert(b->carried.empty());
  RemoveFromWorld(*b);
  b->component = nullptr;  // a tombstone until the next step's compaction
  ++removedBodies_;
  FlushCompounds();
  if (removedBodies_ > 64 && removedBodies_ * 2 > bodies_.size()) Compact();
}

void World::Refresh(Collider& c) {
  if (!c.proxy_ || c.proxy_->world != this) return;
  Reconcile(*c.proxy_);
  FlushCompounds();
}

void World::MigrateStrays() {
  std::vector<Ref<Rigidbody>> bodies;
  std::vector<Ref<Collider>> colliders;
  for (auto& b : bodies_)
    if (b->component && b->component->gameObject().scene() != scene_) bodies.emplace_back(b->component);
  for (auto& p : colliders_)
    if (p->component && p->component->gameObject().scene() != scene_) colliders.emplace_back(p->component);
  if (bodies.empty() && colliders.empty()) return;
  for (auto& c : colliders) Remove(*c);
  for (auto& rb : bodies) Remove(*rb);
  // Bodies first, so that the colliders find them in their new world.
  for (auto& rb : bodies)
    if (rb && rb->isActiveAndEnabled())
      if (World* w = For(rb->gameObject())) w->Add(*rb);
  for (auto& c : colliders)
    if (c && c->isActiveAndEnabled())
      if (World* w = For(c->gameObject())) w->Add(*c);
}

// ---- roles and shapes ---------------------------------------------------------------------------

BodyProxy* World::FindBody(const Collider& c) const {
  // Run for every collider at every step, up through every ancestor's components: Rigidbody is
  // final, so comparing the exact type replaces a dynamic_cast per component.
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (const auto& owned : t->gameObject().components()) {
      const Component& comp = *owned;
      if (typeid(comp) != typeid(Rigidbody)) continue;
      const auto& rb = static_cast<const Rigidbody&>(comp);
      if (rb.proxy_ && rb.proxy_->world == this && !rb.proxy_->removing) return rb.proxy_;
    }
  return nullptr;
}

void World::Reconcile(ColliderProxy& p, bool forceShape, bool lookUp) {
  Collider& c = *p.component;
  const Transform& t = c.transform();
  const uint64_t stamp = t.ChangeStamp();
  BodyProxy* body = p.body;
  if (lookUp || stamp != p.foundAt) {
    body = FindBody(c);
    p.scale = t.lossyScale();
    p.foundAt = stamp;
  }
  const Role role = c.isTrigger ? Role::Trigger : (body ? Role::BodyChild : Role::Static);
  // Bullet cannot simulate a moving triangle soup, and triggers are tested as convex shapes.
  const bool hull = c.isTrigger || (body && !body->component->isKinematic);
  const ShapeKey key = MakeShapeKey(c, hull, p.scale);
  const int layer = c.gameObject().layer;
  const bool moved = role != p.role || body != p.body;
  const bool reshaped = forceShape || !(key == p.key);
  if (!moved && !reshaped) {
    if (layer != p.layer) {
      p.layer = layer;
      p.layerBits = LayerBit(layer);
      if (p.role == Role::Static && p.inWorld) {
        // Re-inserting is what makes the broadphase filter the object's pairs again.
        dynamics_->removeCollisionObject(&p.object);
        AddStatic(p);
      }
    }
    return;
  }
  Unplace(p);
  p.role = role;
  SetBody(p, body);
  p.layer = layer;
  p.layerBits = LayerBit(layer);
  p.dynamic = false;
  if (reshaped) {
    MeshPtr mesh;
    if (auto* mc = dynamic_cast<MeshCollider*>(&c)) mesh = mc->mesh;
    // The wedge trigger arrives with a new mesh version every frame and the same point count:
    // rewriting its points in place keeps the per-frame cost free of allocations.
    const bool sameSource = p.key.kind == key.kind && p.key.mesh == key.mesh;
    // A trigger hull replaced again before a step tested it (a frame without a physics step):
    // the next test covers both, so a blade's sweep of that frame is not lost.
    const bool sweeping = role == Role::Trigger && key.kind == ShapeKind::Hull && p.role == Role::Trigger &&
                          p.key.kind == ShapeKind::Hull && p.untested && !forceShape;
    if (sweeping) {
      p.sweep.clear();
      HullPointsOf(p.shape, p.sweep);  // everything the untested hull covers
      // Without steps for long (time stopped) only the newest shape counts, so hulls stay small.
      if (p.sweep.size() + (mesh ? mesh->positions.size() : 0) > kMaxSweepPoints) p.sweep.clear();
      BuildShape(key, mesh.get(), p.shape, &p.sweep);
    } else if (!(sameSource && !forceShape && UpdateHullInPlace(key, mesh.get(), p.shape))) {
      BuildShape(key, mesh.get(), p.shape);
    }
    p.untested = role == Role::Trigger;
    p.key = key;
    p.builtFrom = std::move(mesh);
    p.object.setCollisionShape(p.shape.shape.get());
  }
  Place(p);
}

void World::Unplace(ColliderProxy& p) {
  switch (p.role) {
    case Role::Static:
      if (p.inWorld) dynamics_->removeCollisionObject(&p.object);
      p.inWorld = false;
      break;
    case Role::BodyChild:
      if (p.body) {
        auto& v = p.body->children;
        v.erase(std::remove(v.begin(), v.end(), &p), v.end());
        MarkCompoundDirty(*p.body);
        // The body may be using this collider's shape itself, which is about to change or go:
        // point it at no shape until the rebuild settles which shape it uses.
        if (p.body->body->getCollisionShape() == p.shape.shape.get()) p.body->body->setCollisionShape(&noShape_);
      }
      break;
    case Role::Trigger: break;
  }
}

void World::Place(ColliderProxy& p) {
  switch (p.role) {
    case Role::Static:
      PoseFromTransform(p);
      p.stamp = p.component->transform().ChangeStamp();
      if (p.shape.shape) {
        AddStatic(p);
        p.inWorld = true;
      }
      break;
    case Role::BodyChild: {
      auto& v = p.body->children;
      v.insert(std::upper_bound(v.begin(), v.end(), &p,
                                [](const ColliderProxy* a, const ColliderProxy* b) { return a->id < b->id; }),
               &p);
      MarkCompoundDirty(*p.body);
      break;
    }
    case Role::Trigger: PoseFromTransform(p); break;
  }
}

void World::SetBody(ColliderProxy& p, BodyProxy* body) {
  if (p.body == body) return;
  auto byId = [](const ColliderProxy* a, const ColliderProxy* b) { return a->id < b->id; };
  if (p.body) {
    auto& v = p.body->carried;
    auto it = std::lower_bound(v.begin(), v.end(), &p, byId);
    if (it != v.end() && *it == &p) v.erase(it);
  }
  p.body = body;
  if (body) {
    auto& v = body->carried;
    v.insert(std::upper_bound(v.begin(), v.end(), &p, byId), &p);
  }
}

void World::PoseFromTransform(ColliderProxy& p) {
  btTransform pose = PoseOf(p.component->transform());
  pose.setOrigin(pose * ToBt(ScaledCenter(p.key)));
  p.object.setWorldTransform(pose);
  if (const btCollisionShape* s = p.shape.shape.get()) s->getAabb(pose, p.aabbMin, p.aabbMax);
}

void World::PoseFromBody(ColliderProxy& p) {
  const btTransform pose = p.body->ObjectPose() * p.local;
  p.object.setWorldTransform(pose);
  if (const btCollisionShape* s = p.shape.shape.get()) s->getAabb(pose, p.aabbMin, p.aabbMax);
}

btTransform World::LocalInBody(const ColliderProxy& p) const {
  const Transform& bt = p.body->component->transform();
  const Transform& ct = p.component->transform();
  const Vec3 offset = ScaledCenter(p.key);
  if (&bt == &ct) return btTransform(btQuaternion::getIdentity(), ToBt(offset));
  const Quat inv = glm::inverse(bt.rotation());
  const Quat rel = glm::normalize(inv * ct.rotation());
  const Vec3 pos = inv * (ct.position() - bt.position()) + rel * offset;
  return btTransform(ToBt(rel), ToBt(pos));
}

// ---- compounds ----------------------------------------------------------------------------------

void World::RebuildCompound(BodyProxy& b) {
  b.compoundDirty = false;
  b.shapes.clear();
  for (ColliderProxy* c : b.children) {
    c->local = LocalInBody(*c);
    if (c->shape.shape) b.shapes.push_back(c);
  }
  // A body of one convex collider (a ball, a fruit, a demolition piece) uses that shape itself,
  // its Bullet frame moved to the collider's centre: Bullet's continuous collision only sweeps
  // convex bodies, it is cheaper, and the body turns about the shape's own centre. A body without
  // a shape uses the world's empty one. Only the rest get a compound, made when first needed.
  const bool direct = b.shapes.size() == 1 && b.shapes[0]->shape.shape->isConvex();
  btCollisionShape* use = &noShape_;
  if (direct) {
    use = b.shapes[0]->shape.shape.get();
  } else if (!b.shapes.empty() || b.compound) {
    if (!b.compound) b.compound = std::make_unique<btCompoundShape>();
    btCompoundShape& cs = *b.compound;
    // Removing children never touches the shapes they point to, some of which may be gone already.
    while (cs.getNumChildShapes() > 0) cs.removeChildShapeByIndex(cs.getNumChildShapes() - 1);
    for (ColliderProxy* c : b.shapes) cs.addChildShape(c->local, c->shape.shape.get());
    cs.recalculateLocalAabb();
    if (!b.shapes.empty()) use = &cs;
  }
  const btTransform offset = direct ? b.shapes[0]->local : btTransform::getIdentity();
  const btTransform objectPose = b.ObjectPose();
  const btTransform objectBefore = b.body->getInterpolationWorldTransform() * b.offset.inverse();
  b.offset = offset;
  b.body->setWorldTransform(objectPose * offset);
  b.body->setInterpolationWorldTransform(objectBefore * offset);
  // Bullet wants a body out of the world while its shape changes; that also drops its pairs,
  // whose cached algorithms were made for the old shape.
  const bool wasIn = b.inWorld;
  RemoveFromWorld(b);
  b.body->setCollisionShape(use);
  UpdateMass(b);
  // A body asleep on a collider it has just lost (or in a place its new one overlaps) must move:
  // only a sleeping one is woken, an awake one keeps its rest timer.
  if (!b.kinematic && !b.body->isActive()) b.body->activate(true);
  for (ColliderProxy* c : b.children) PoseFromBody(*c);
  if (wasIn) AddToWorld(b);
}

void World::MarkCompoundDirty(BodyProxy& b) {
  if (b.compoundDirty) return;
  b.compoundDirty = true;
  dirtyCompounds_.push_back(&b);
}

void World::FlushCompounds() {
  if (dirtyCompounds_.empty()) return;
  // In id order, as every pass that adds bodies to Bullet's world: its insertion order is the
  // simulation's order.
  std::vector<BodyProxy*> dirty;
  dirty.swap(dirtyCompounds_);
  std::sort(dirty.begin(), dirty.end(), [](const BodyProxy* a, const BodyProxy* b) { return a->id < b->id; });
  for (BodyProxy* b : dirty)
    if (b->compoundDirty && !b->removing) RebuildCompound(*b);
}

void World::UpdateMass(BodyProxy& b) {
  btRigidBody& body = *b.body;
  if (b.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    const float m = b.component->mass > 0 ? b.component->mass : 1e-4f;
    btVector3 inertia(0, 0, 0);
    if (!b.shapes.empty())
      body.getCollisionShape()->calculateLocalInertia(m, inertia);
    else
      inertia.setValue(0.1f * m, 0.1f * m, 0.1f * m);  // a solid ball of radius 0.5
    body.setMassProps(m, inertia);
  }
  body.updateInertiaTensor();
  // Continuous collision for anything that can move more than its own half thickness in a step:
  // falling pieces would otherwise pass through the road, whose mesh has no thickness at all.
  if (!b.shapes.empty()) {
    btVector3 lo, hi;
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    const float thinnest = std::max(std::min({half.x(), half.y(), half.z()}), 1e-3f);
    body.setCcdMotionThreshold(thinnest);
    body.setCcdSweptSphereRadius(0.8f * thinnest);
  } else {
    body.setCcdMotionThreshold(0);
  }
  body.setSleepingThresholds(kSleepLinear, kSleepAngular);
}

void World::AddStatic(ColliderProxy& p) {
  dynamics_->addCollisionObject(&p.object, FilterGroup(p.layerBits), FilterMask(p.layerBits));
  // Asleep, like Bullet's own static bodies: pairs of a static object and a sleeping body are
  // then skipped, so a settled pile costs almost nothing.
  p.object.setActivationState(ISLAND_SLEEPING);
}

void World::AddToWorld(BodyProxy& b) {
  if (b.inWorld) return;
  b.drifting = b.children.empty() && !b.kinematic;
  SimOf(b).addRigidBody(b.body.get(), FilterGroup(b.layerBits), FilterMask(b.layerBits));
  b.inWorld = true;
}

void World::RemoveFromWorld(BodyProxy& b) {
  if (!b.inWorld) return;
  SimOf(b).removeRigidBody(b.body.get());
  b.inWorld = false;
  b.drifting = false;
}

Bounds World::BoundsOf(const ColliderProxy& p) {
  if (!p.shape.shape) {
    const Vec3 at = FromBt(p.object.getWorldTransform().getOrigin());
    return {at, at};
  }
  return {FromBt(p.aabbMin), FromBt(p.aabbMax)};
}

}  // namespace engine::physics_detail
