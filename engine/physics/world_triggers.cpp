// Trigger overlaps and event delivery. Triggers are tested after the step, one pair at a time,
// through the query world: nothing here touches the dynamics world.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world.h"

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
void Deliver(Collider& self, Collider& other, const PhysicsEvent& e) {
  std::vector<Ref<Component>> receivers;
  auto gather = [&](const GameObject& o) {
    for (const auto& c : o.components()) receivers.emplace_back(c.get());
  };
  gather(self.gameObject());
  if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &self.gameObject()) gather(rb->gameObject());
  for (auto& r : receivers) {
    Component* c = r.get();
    if (!c || !c->isActiveAndEnabled() || !Live(&other)) continue;
    switch (e.kind) {
      case PhysicsEvent::Kind::TriggerEnter:
        c->OnTriggerEnter(other);
        break;
      case PhysicsEvent::Kind::TriggerExit:
        c->OnTriggerExit(other);
        break;
      case PhysicsEvent::Kind::CollisionEnter:
        c->OnCollisionEnter(other, e.relativeSpeed);
        break;
    }
  }
}

}  // namespace

bool World::Touching(ColliderProxy& a, ColliderProxy& b) {
  AnyContact cb;
  cb.m_closestDistanceThreshold = 0;
  queryWorld_->contactPairTest(&a.object, &b.object, cb);
  return cb.hit;
}

void World::CollectTriggers() {
  scratchPairs_.clear();
  const size_t n = colliders_.size();
  for (size_t i = 0; i < n; ++i) {
    ColliderProxy& t = *colliders_[i];
    if (t.role != Role::Trigger || !t.shape.shape) continue;
    for (size_t j = 0; j < n; ++j) {
      ColliderProxy& c = *colliders_[j];
      if (&c == &t || !c.shape.shape) continue;
      if (c.role == Role::Trigger && c.id < t.id) continue;  // that pair is tested from c's side
      if (t.body && t.body == c.body) continue;               // two colliders of one body never pair
      if (!t.body && !c.body) continue;                       // someone must carry a rigid body
      if (!LayerSetsCollide(t.layerBits, c.layerBits)) continue;
      if (!AabbOverlap(t, c) || !Touching(t, c)) continue;
      scratchPairs_.push_back(t.id < c.id ? PairKey{t.id, c.id} : PairKey{c.id, t.id});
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
      events_.push_back({PhysicsEvent::Kind::TriggerEnter, FindMutable(k.a)->component, FindMutable(k.b)->component, 0});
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
  for (const PhysicsEvent& e : events) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!Live(a) || !Live(b)) continue;
    Deliver(*a, *b, e);
    if (!Live(a) || !Live(b)) continue;
    Deliver(*b, *a, e);
  }
}

}  // namespace engine::physics_detail
