/*
 * Feeds Bullet with candidate pairs by searching only around boxes that changed. Creating a proxy,
 * or moving one out of its fat box, queues it in moved_; calculateOverlappingPairs drains that
 * queue, searches the trees for new partners, then drops pairs whose fat boxes no longer meet. Ray
 * and box queries walk the same trees, and sweeper_ decides whether the crowd's tree is left out.
 * Pairs, trees, queue and sweeper hold raw proxy pointers, so destroyProxy clears them before
 * freeing the proxy.
 */
#include "engine/physics/detail/crowd_broadphase.h"

#include <algorithm>

namespace engine::physics_detail {

namespace {

// How far a box may move inside its fat box before the proxy searches again (Bullet's trees use
// the same margin).
constexpr btScalar kMargin = 0.05f;

btDbvtVolume Fat(const btVector3& lo, const btVector3& hi) {
  const btVector3 m(kMargin, kMargin, kMargin);
  return btDbvtVolume::FromMM(lo - m, hi + m);
}

template <class F> struct Visit : btDbvt::ICollide {
  explicit Visit(F f) : f(f) {}
  void Process(const btDbvtNode* leaf) override { f(leaf); }
  F f;
};
template <class F> Visit(F) -> Visit<F>;

}  // namespace

// leaf is this proxy's node in trees_[set], slot its own index in proxies_, and moved is true
// exactly while it waits in moved_.
struct CrowdBroadphase::Proxy : btBroadphaseProxy {
  Proxy(const btVector3& lo, const btVector3& hi, void* user, int group, int mask)
      : btBroadphaseProxy(lo, hi, user, group, mask) {}
  btDbvtNode* leaf = nullptr;
  Set set = kMovers;
  size_t slot = 0;
  bool moved = false;
};

CrowdBroadphase::CrowdBroadphase() = default;

CrowdBroadphase::~CrowdBroadphase() {
  for (auto& p : proxies_) trees_[p->set].remove(p->leaf);
}

btBroadphaseProxy* CrowdBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int, void* userPtr,
                                                int group, int mask, btDispatcher*) {
  auto proxy = std::make_unique<Proxy>(aabbMin, aabbMax, userPtr, group, mask);
  proxy->m_uniqueId = nextId_++;
  const auto* object = static_cast<const btCollisionObject*>(userPtr);
  if (object && object->isStaticObject())
    proxy->set = kFixed;
  else if (object && !object->isStaticOrKinematicObject() && group != 0 && (group & mask) == 0)
    proxy->set = kCrowd;
  else
    proxy->set = kMovers;
  proxy->leaf = trees_[proxy->set].insert(Fat(aabbMin, aabbMax), proxy.get());
  proxy->slot = proxies_.size();
  // Queued from birth, so the next pair update finds its first partners.
  proxy->moved = true;
  moved_.push_back(proxy.get());
  proxies_.push_back(std::move(proxy));
  return proxies_.back().get();
}

void CrowdBroadphase::destroyProxy(btBroadphaseProxy* base, btDispatcher* dispatcher) {
  auto* proxy = static_cast<Proxy*>(base);
  if (sweeper_ == proxy) sweeper_ = nullptr;
  pairs_.removeOverlappingPairsContainingProxy(proxy, dispatcher);
  trees_[proxy->set].remove(proxy->leaf);
  if (proxy->moved) moved_.erase(std::find(moved_.begin(), moved_.end(), proxy));
  const size_t slot = proxy->slot;
  // The last proxy fills the hole and takes over its index: of five, removing slot 1 moves slot 4
  // there.
  if (slot + 1 != proxies_.size()) {
    std::swap(proxies_[slot], proxies_.back());
    proxies_[slot]->slot = slot;
  }
  proxies_.pop_back();  // destroys it
}

void CrowdBroadphase::setAabb(btBroadphaseProxy* base, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher*) {
  auto* proxy = static_cast<Proxy*>(base);
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
  // The exact box is already stored, but tree and pairs stay as they are. A box 0 to 1 has the fat
  // box -0.05 to 1.05: a shift of 0.04 ends here, one of 0.06 goes on.
  if (proxy->leaf->volume.Contain(btDbvtVolume::FromMM(aabbMin, aabbMax))) return;
  btDbvtVolume fat = Fat(aabbMin, aabbMax);
  trees_[proxy->set].update(proxy->leaf, fat);
  if (!proxy->moved) {
    proxy->moved = true;
    moved_.push_back(proxy);
  }
}

void CrowdBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

void CrowdBroadphase::Query(const btDbvtVolume& box, Set set, Proxy* self) {
  Visit visit([&](const btDbvtNode* leaf) {
    auto* other = static_cast<Proxy*>(leaf->data);
    // A mover meets its own leaf in its own tree. When both sides moved, the pair is added twice
    // and the cache keeps one.
    if (other != self) pairs_.addOverlappingPair(self, other);
  });
  trees_[set].collideTV(trees_[set].m_root, box, visit);
}

void CrowdBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  if (moved_.empty()) return;
  for (Proxy* p : moved_) {
    p->moved = false;
    const btDbvtVolume& box = p->leaf->volume;
    if (p->set != kFixed) Query(box, kFixed, p);
    Query(box, kMovers, p);
    if (p->set != kCrowd) Query(box, kCrowd, p);
  }
  moved_.clear();
  // Pairs whose fat boxes parted. Removing swaps the last pair into the removed one's place.
  btBroadphasePairArray& all = pairs_.getOverlappingPairArray();
  for (int i = 0; i < all.size();) {
    auto* a = static_cast<Proxy*>(all[i].m_pProxy0);
    auto* b = static_cast<Proxy*>(all[i].m_pProxy1);
    // Freshly fattened boxes stay paired across a gap of 0.08 and part at 0.12.
    if (Intersect(a->leaf->volume, b->leaf->volume)) {
      ++i;
      continue;
    }
    pairs_.removeOverlappingPair(a, b, dispatcher);
  }
  for (btDbvt& tree : trees_) tree.optimizeIncremental(1);
}

template <class F> void CrowdBroadphase::VisitBox(const btDbvtVolume& box, F&& f) {
  const bool skipCrowd = sweeper_ && static_cast<const Proxy*>(sweeper_)->set == kCrowd;
  Visit visit([&](const btDbvtNode* leaf) { f(static_cast<const Proxy*>(leaf->data)); });
  for (int set = 0; set < kSets; ++set)
    if (!(skipCrowd && set == kCrowd)) trees_[set].collideTV(trees_[set].m_root, box, visit);
}

void CrowdBroadphase::rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
  // The box spans the whole segment, so a diagonal ray also reports proxies far from its line.
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  VisitBox(btDbvtVolume::FromMM(lo + aabbMin, hi + aabbMax), [&](const Proxy* p) { callback.process(p); });
}

void CrowdBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
  VisitBox(btDbvtVolume::FromMM(aabbMin, aabbMax), [&](const Proxy* p) { callback.process(p); });
}

void CrowdBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  bool any = false;
  btDbvtVolume all;
  for (const btDbvt& tree : trees_) {
    if (!tree.m_root) continue;
    if (any)
      Merge(all, tree.m_root->volume, all);
    else
      all = tree.m_root->volume;
    any = true;
  }
  // With no proxies the result is a point at the origin.
  if (!any) all = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
  aabbMin = all.Mins();
  aabbMax = all.Maxs();
}

}  // namespace engine::physics_detail
