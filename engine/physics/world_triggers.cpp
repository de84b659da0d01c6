// Trigger overlaps and event delivery. Triggers are tested after the step, one pair at a time,
// through the query world: nothing here touches the dynamics world.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/world.h"
#include "engine/physics/rigidbody.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace engine::physics_detail {

namespace {

struct AnyContact : btCollisionWorld::ContactResultCallback {
  bool hit = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() <= 0) hit = true;
    return 0;
  }
};

bool AabbOverlap(const ColliderProxy& a, const ColliderProxy& b) {
  return TestAabbAgainstAabb2(a.aabbMin, a.aabbMax, b.aabbMin, b.aabbMax);
}

bool Live(const Collider* c) { return c && c->isActiveAndEnabled() && !c->gameObject().IsDestroyPending(); }

// Every enabled component of the collider's object and, when the collider sits below its rigid
// body, of the body's object. Taken as references first: a callback may add or remove components.
// `receivers` is the caller's scratch, so a step's thousands of events do not allocate one each.
void Deliver(Collider& self, Collider& other, const PhysicsEvent& e, std::vector<Ref<Component>>& receivers) {
  receivers.clear();
  auto gather = [&](const GameObject& o) {
    for (const auto& c : o.components()) receivers.emplace_back(c.get());
  };
  gather(self.gameObject());
  if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &self.gameObject()) gather(rb->gameObject());
  for (auto& r : receivers) {
    Component* c = r.get();
    if (!c || !c->isActiveAndEnabled() || !Live(&other)) continue;
    switch (e.kind) {
      case PhysicsEvent::Kind::TriggerEnter: c->OnTriggerEnter(other); break;
      case PhysicsEvent::Kind::TriggerExit: c->OnTriggerExit(other); break;
      case PhysicsEvent::Kind::CollisionEnter: c->OnCollisionEnter(other, e.relativeSpeed); break;
    }
  }
}

// Whether two convex shapes, margins included, touch: GJK on their cores, then the core distance
// against the two margins. The full contact test (the fallback below) gives the same answer but
// also measures how deep the two are, with EPA, and makes and frees an algorithm per call: in a
// finale the swept blade overlaps a thousand resting pieces a step, and those depths were the
// largest part of the step.
bool ConvexTouching(const btCollisionObject& a, const btCollisionObject& b) {
  const auto* sa = static_cast<const btConvexShape*>(a.getCollisionShape());
  const auto* sb = static_cast<const btConvexShape*>(b.getCollisionShape());
  const btTransform& ta = a.getWorldTransform();
  const btTransform& tb = b.getWorldTransform();
  btVector3 guess = tb.getOrigin() - ta.getOrigin();
  if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
  btGjkEpaSolver2::sResults r;
  if (btGjkEpaSolver2::Distance(sa, ta, sb, tb, guess, r)) return r.distance <= sa->getMargin() + sb->getMargin();
  return r.status == btGjkEpaSolver2::sResults::Penetrating;
}

}  // namespace

bool World::Touching(ColliderProxy& a, ColliderProxy& b) {
  if (a.object.getCollisionShape()->isConvex() && b.object.getCollisionShape()->isConvex())
    return ConvexTouching(a.object, b.object);
  AnyContact cb;
  cb.m_closestDistanceThreshold = 0;
  queryWorld_->contactPairTest(&a.object, &b.object, cb);
  return cb.hit;
}

// The candidate pairs: colliders bucketed by layer, and only buckets whose layers collide and that
// hold a trigger are swept against each other along x. A finale's hundreds of fruit triggers share
// one layer that ignores itself, so they are swept only against the few colliders of the layers
// they meet: linear in their number, where testing every trigger against every collider was not.
void World::CollectTriggers() {
  scratchPairs_.clear();
  for (LayerBucket& b : buckets_) {
    b.items.clear();
    b.hasTrigger = false;
  }
  for (auto& p : colliders_) {
    if (!p->shape.shape || !p->layerBits) continue;
    LayerBucket& b = buckets_[static_cast<size_t>(__builtin_ctz(p->layerBits))];
    b.items.push_back(p.get());
    b.hasTrigger = b.hasTrigger || p->role == Role::Trigger;
  }
  auto byMinX = [](const ColliderProxy* a, const ColliderProxy* b) { return a->aabbMin.x() < b->aabbMin.x(); };
  for (LayerBucket& b : buckets_)
    if (!b.items.empty()) std::sort(b.items.begin(), b.items.end(), byMinX);

  // The same tests, in the same roles, as a trigger tried against every collider.
  auto consider = [this](ColliderProxy* p, ColliderProxy* q) {
    const bool pt = p->role == Role::Trigger, qt = q->role == Role::Trigger;
    if (!pt && !qt) return;
    // Two triggers are tested from the side of the lower id.
    ColliderProxy& t = pt && (!qt || p->id < q->id) ? *p : *q;
    ColliderProxy& c = &t == p ? *q : *p;
    if (t.body && t.body == c.body) return;  // two colliders of one body never pair
    if (!t.body && !c.body) return;          // someone must carry a rigid body
    if (!LayerSetsCollide(t.layerBits, c.layerBits)) return;
    if (!AabbOverlap(t, c) || !Touching(t, c)) return;
    scratchPairs_.push_back(t.id < c.id ? PairKey{t.id, c.id} : PairKey{c.id, t.id});
  };
  for (size_t la = 0; la < buckets_.size(); ++la) {
    std::vector<ColliderProxy*>& a = buckets_[la].items;
    if (a.empty()) continue;
    for (size_t lb = la; lb < buckets_.size(); ++lb) {
      std::vector<ColliderProxy*>& b = buckets_[lb].items;
      if (b.empty() || !(buckets_[la].hasTrigger || buckets_[lb].hasTrigger)) continue;
      const uint32_t bitA = 1u << la, bitB = 1u << lb;
      if (!LayerSetsCollide(bitA, bitB) && !LayerSetsCollide(bitB, bitA)) continue;
      if (la == lb) {
        for (size_t i = 0; i < a.size(); ++i)
          for (size_t j = i + 1; j < a.size() && a[j]->aabbMin.x() <= a[i]->aabbMax.x(); ++j) consider(a[i], a[j]);
        continue;
      }
      // Every pair overlapping in x has b's left edge inside a's span or a's left edge inside b's
      // (strictly right of b's, so a tie is counted once).
      for (ColliderProxy* p : a) {
        auto it = std::lower_bound(b.begin(), b.end(), p->aabbMin.x(),
                                   [](const ColliderProxy* q, btScalar x) { return q->aabbMin.x() < x; });
        for (; it != b.end() && (*it)->aabbMin.x() <= p->aabbMax.x(); ++it) consider(p, *it);
      }
      for (ColliderProxy* q : b) {
        auto it = std::upper_bound(a.begin(), a.end(), q->aabbMin.x(),
                                   [](btScalar x, const ColliderProxy* p) { return x < p->aabbMin.x(); });
        for (; it != a.end() && (*it)->aabbMin.x() <= q->aabbMax.x(); ++it) consider(*it, q);
      }
    }
  }
  std::sort(scratchPairs_.begin(), scratchPairs_.end());
  scratchPairs_.erase(std::unique(scratchPairs_.begin(), scratchPairs_.end()), scratchPairs_.end());
  // Both lists are sorted: one merge gives the enters and the exits in pair order.
  size_t i = 0, j = 0;
  while (i < triggerPairs_.size() || j < scratchPairs_.size()) {
    if (j == scratchPairs_.size() || (i < triggerPairs_.size() && triggerPairs_[i] < scratchPairs_[j])) {
      const PairKey& k = triggerPairs_[i++];
      // A side removed since (disabled or destroyed) leaves without an exit.
      ColliderProxy* a = FindMutable(k.a);
      ColliderProxy* b = FindMutable(k.b);
      if (a && b) events_.push_back({PhysicsEvent::Kind::TriggerExit, a->component, b->component, 0});
    } else if (i == triggerPairs_.size() || scratchPairs_[j] < triggerPairs_[i]) {
      const PairKey& k = scratchPairs_[j++];
      events_.push_back(
          {PhysicsEvent::Kind::TriggerEnter, FindMutable(k.a)->component, FindMutable(k.b)->component, 0});
    } else {
      ++i;
      ++j;
    }
  }
  triggerPairs_.swap(scratchPairs_);
  for (auto& p : colliders_) {
    p->untested = false;
    p->sweep.clear();
  }
}

void World::Dispatch() {
  if (events_.empty()) return;
  std::vector<PhysicsEvent> events;
  events.swap(events_);
  std::vector<Ref<Component>> receivers;
  for (const PhysicsEvent& e : events) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!Live(a) || !Live(b)) continue;
    Deliver(*a, *b, e, receivers);
    if (!Live(a) || !Live(b)) continue;
    Deliver(*b, *a, e, receivers);
  }
}

}  // namespace engine::physics_detail
