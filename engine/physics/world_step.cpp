// One fixed step of a scene's world: scene → Bullet, simulate, Bullet → scene, contacts.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/world.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics_detail {

namespace {

bool NonZero(const Vec3& v) { return v.x != 0 || v.y != 0 || v.z != 0; }

// Bullet damps as v ← v × (1 − d)^dt; we want v ← v / (1 + drag × dt) per step.
float BulletDamping(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  const float perStep = 1.0f / (1.0f + drag * dt);
  return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

// Points this close count as touching; Bullet keeps manifold points a little beyond contact.
constexpr float kTouchDistance = 0.005f;

}  // namespace

void World::Step(float dt) {
  if (dt <= 0) return;
  MigrateStrays();
  Compact();
  const bool refilter = matrixVersion_ != LayerMatrixVersion();
  matrixVersion_ = LayerMatrixVersion();

  for (auto& p : colliders_) Reconcile(*p);
  for (auto& b : bodies_) SyncChildPlacement(*b);
  FlushCompounds();
  for (auto& b : bodies_) SyncBody(*b, dt, refilter);
  for (auto& p : colliders_) {
    if (p->role != Role::Static) continue;
    const uint64_t stamp = p->component->transform().ChangeStamp();
    if (stamp == p->stamp && !refilter) continue;
    p->stamp = stamp;
    PoseFromTransform(*p);
    if (p->inWorld) {
      if (refilter) {
        dynamics_->removeCollisionObject(&p->object);
        AddStatic(*p);
      } else {
        dynamics_->updateSingleAabb(&p->object);
      }
    }
  }

  dynamics_->stepSimulation(dt, 0);
  drift_->stepSimulation(dt, 0);

  WriteBack();
  for (auto& p : colliders_) {
    if (p->role == Role::BodyChild) {
      // A body asleep before and after the step has not moved (a teleport wakes it).
      if (p->body->activeBeforeStep || p->body->body->isActive()) PoseFromBody(*p);
    } else if (p->role == Role::Trigger) {
      PoseFromTransform(*p);
    }
  }
  CollectCollisions();
  CollectTriggers();
}

void World::SyncChildPlacement(BodyProxy& b) {
  // Children on descendant objects may move relative to the body (an animated part): rare, so a
  // move rebuilds the body's shape.
  for (ColliderProxy* c : b.shapes) {
    if (&c->component->transform() == &b.component->transform()) continue;
    const btTransform local = LocalInBody(*c);
    if (local.getOrigin() == c->local.getOrigin() && local.getRotation() == c->local.getRotation()) continue;
    MarkCompoundDirty(b);
    return;
  }
}

void World::SyncBody(BodyProxy& b, float dt, bool refilter) {
  Rigidbody& rb = *b.component;
  btRigidBody& body = *b.body;
  const bool kinematic = rb.isKinematic;
  uint32_t bits = 0;
  for (const ColliderProxy* c : b.children) bits |= c->layerBits;
  // A kinematic body with triggers only stays out of the world: nothing there could feel it.
  const bool wantWorld = !kinematic || !b.children.empty();
  const bool modeChanged = kinematic != b.kinematic || rb.mass != b.mass;
  const bool wrongWorld = b.inWorld && b.drifting != (b.children.empty() && !kinematic);
  if (b.inWorld && (modeChanged || bits != b.layerBits || refilter || !wantWorld || wrongWorld)) RemoveFromWorld(b);
  b.layerBits = bits;
  b.dynamic = !kinematic;
  const bool wasWritten = b.written;
  if (modeChanged) {
    const bool becameDynamic = b.kinematic && !kinematic;
    b.kinematic = kinematic;
    b.mass = rb.mass;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    UpdateMass(b);
    if (kinematic) {
      body.forceActivationState(DISABLE_DEACTIVATION);
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
      body.forceActivationState(ACTIVE_TAG);
      body.setDeactivationTime(0);
      if (becameDynamic) {
        // Starts from what the game wrote (usually rest), not from the kinematic motion.
        body.setLinearVelocity(ToBt(rb.velocity));
        body.setAngularVelocity(ToBt(rb.angularVelocity));
        b.writtenVelocity = rb.velocity;
        b.writtenAngularVelocity = rb.angularVelocity;
      }
    }
  }
  const bool added = wantWorld && !b.inWorld;
  if (added) AddToWorld(b);

  Rigidbody::Pending& P = rb.pending_;
  const Transform& t = rb.transform();
  if (kinematic) {
    btTransform target = PoseOf(t);
    if (P.hasMovePosition) target.setOrigin(ToBt(P.movePosition));
    if (P.hasMoveRotation) target.setRotation(ToBt(P.moveRotation));
    body.setWorldTransform(target * b.offset);
    // A body that just arrived has no motion to report yet.
    if (added || !wasWritten) body.setInterpolationWorldTransform(target * b.offset);
    b.written = true;
    const Rigidbody::Pending keepMoves = P;
    P = {};
    P.hasMovePosition = keepMoves.hasMovePosition;
    P.movePosition = keepMoves.movePosition;
    P.hasMoveRotation = keepMoves.hasMoveRotation;
    P.moveRotation = keepMoves.moveRotation;
    b.activeBeforeStep = true;
    return;
  }

  // Dynamic. A transform that differs from what the last step wrote was moved by the game: teleport.
  const bool moved = !wasWritten || t.position() != b.writtenPosition || t.rotation() != b.writtenRotation;
  if (moved || P.hasMovePosition || P.hasMoveRotation) {
    btTransform target = PoseOf(t);
    if (P.hasMovePosition) target.setOrigin(ToBt(P.movePosition));
    if (P.hasMoveRotation) target.setRotation(ToBt(P.moveRotation));
    body.setWorldTransform(target * b.offset);
    body.setInterpolationWorldTransform(target * b.offset);
    if (b.inWorld) SimOf(b).updateSingleAabb(&body);
    body.activate(true);
  }
  if (rb.velocity != b.writtenVelocity) {
    body.setLinearVelocity(ToBt(rb.velocity));
    body.activate(true);
  }
  if (rb.angularVelocity != b.writtenAngularVelocity) {
    body.setAngularVelocity(ToBt(rb.angularVelocity));
    body.activate(true);
  }
  ApplyForces(b);
  body.setGravity(rb.useGravity ? ToBt(Physics::gravity()) : btVector3(0, 0, 0));
  if (b.dampingFor[0] != rb.drag || b.dampingFor[1] != rb.angularDrag || b.dampingFor[2] != dt) {
    body.setDamping(BulletDamping(rb.drag, dt), BulletDamping(rb.angularDrag, dt));
    b.dampingFor[0] = rb.drag;
    b.dampingFor[1] = rb.angularDrag;
    b.dampingFor[2] = dt;
  }
  // Bullet's own delay is one for every body (gDeactivationTime, 2 s). A shorter one is reached by
  // handing Bullet a body that has already been slow for that long: the step then adds its time
  // and finds it over Bullet's delay, or resets it when the body moved.
  if (rb.sleepDelay < gDeactivationTime && body.getDeactivationTime() >= std::max(rb.sleepDelay, 0.0f))
    body.setDeactivationTime(gDeactivationTime);
  b.activeBeforeStep = body.isActive();
  b.impactVelocity = body.getLinearVelocity();
}

void World::ApplyForces(BodyProxy& b) {
  btRigidBody& body = *b.body;
  Rigidbody::Pending& P = b.component->pending_;
  const float invMass = body.getInvMass();
  const float mass = invMass > 0 ? 1.0f / invMass : 0;
  bool any = P.wake;
  if (NonZero(P.force) || NonZero(P.acceleration)) {
    // Bullet integrates the total force over the step: momentum changes by F × dt.
    body.applyCentralForce(ToBt(P.force + P.acceleration * mass));
    any = true;
  }
  if (NonZero(P.impulse)) {
    body.applyCentralImpulse(ToBt(P.impulse));
    any = true;
  }
  if (NonZero(P.velocityChange)) {
    body.setLinearVelocity(body.getLinearVelocity() + ToBt(P.velocityChange));
    any = true;
  }
  if (NonZero(P.torque) || NonZero(P.angularAcceleration)) {
    btVector3 torque = ToBt(P.torque);
    if (NonZero(P.angularAcceleration)) {
      const btMatrix3x3& invI = body.getInvInertiaTensorWorld();
      if (invI.determinant() != 0) torque += invI.inverse() * ToBt(P.angularAcceleration);
    }
    body.applyTorque(torque);
    any = true;
  }
  if (NonZero(P.angularImpulse)) {
    body.applyTorqueImpulse(ToBt(P.angularImpulse));
    any = true;
  }
  if (NonZero(P.angularVelocityChange)) {
    body.setAngularVelocity(body.getAngularVelocity() + ToBt(P.angularVelocityChange));
    any = true;
  }
  if (any) body.activate(true);
  P = {};  // a dynamic body's move targets were taken as a teleport before the forces
}

void World::WriteBack() {
  for (auto& bp : bodies_) {
    BodyProxy& b = *bp;
    Rigidbody& rb = *b.component;
    Transform& t = rb.transform();
    btRigidBody& body = *b.body;
    if (b.kinematic) {
      Rigidbody::Pending& P = rb.pending_;
      if (P.hasMovePosition || P.hasMoveRotation) {
        const btTransform w = b.ObjectPose();
        t.SetPositionAndRotation(FromBt(w.getOrigin()), FromBt(w.getRotation()));
        P.hasMovePosition = P.hasMoveRotation = false;
      }
      b.impactVelocity = body.getLinearVelocity();
      continue;
    }
    if (!b.inWorld) continue;
    if (b.activeBeforeStep || body.isActive()) {
      const btTransform w = b.ObjectPose();
      t.SetPositionAndRotation(FromBt(w.getOrigin()), FromBt(w.getRotation()));
    }
    // Read back through the transform: what the next step compares against must match what the
    // transform reports, rounding of a parent's matrix included.
    b.writtenPosition = t.position();
    b.writtenRotation = t.rotation();
    b.written = true;
    rb.velocity = FromBt(body.getLinearVelocity());
    rb.angularVelocity = FromBt(body.getAngularVelocity());
    b.writtenVelocity = rb.velocity;
    b.writtenAngularVelocity = rb.angularVelocity;
  }
}

namespace {

ColliderProxy* ColliderOf(const btCollisionObject* o, int index) {
  auto* base = static_cast<ProxyBase*>(o->getUserPointer());
  if (!base) return nullptr;
  if (base->kind == ProxyBase::Kind::Collider) return static_cast<ColliderProxy*>(base);
  auto* b = static_cast<BodyProxy*>(base);
  if (index >= 0 && index < static_cast<int>(b->shapes.size())) return b->shapes[static_cast<size_t>(index)];
  return b->shapes.size() == 1 ? b->shapes[0] : nullptr;
}

btVector3 ImpactVelocity(const ColliderProxy& p) { return p.body ? p.body->impactVelocity : btVector3(0, 0, 0); }

}  // namespace

void World::CollectCollisions() {
  struct Touch {
    PairKey key;
    float speed;
    bool operator<(const Touch& o) const { return key < o.key; }
  };
  static thread_local std::vector<Touch> touches;
  touches.clear();
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() > kTouchDistance) continue;
      ColliderProxy* a = ColliderOf(m->getBody0(), pt.m_index0);
      ColliderProxy* b = ColliderOf(m->getBody1(), pt.m_index1);
      if (!a || !b || a == b) break;
      // Bodies made of colliders on several layers pass the broadphase as a whole; the pair of
      // colliders that actually touch is held to the matrix here.
      if (!LayerSetsCollide(a->layerBits, b->layerBits)) continue;
      if (a->id > b->id) std::swap(a, b);
      touches.push_back({{a->id, b->id}, (ImpactVelocity(*a) - ImpactVelocity(*b)).length()});
    }
  }
  std::sort(touches.begin(), touches.end());
  scratchPairs_.clear();
  for (size_t i = 0; i < touches.size(); ++i) {
    if (i > 0 && touches[i].key == touches[i - 1].key) continue;
    const PairKey& k = touches[i].key;
    scratchPairs_.push_back(k);
    if (std::binary_search(contactPairs_.begin(), contactPairs_.end(), k)) continue;
    events_.push_back({PhysicsEvent::Kind::CollisionEnter, FindMutable(k.a)->component, FindMutable(k.b)->component,
                       touches[i].speed});
  }
  contactPairs_.swap(scratchPairs_);
}

}  // namespace engine::physics_detail
