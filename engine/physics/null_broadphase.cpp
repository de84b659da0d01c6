/*
 * Stores one box per object and hands it back on request, but compares no two boxes and produces
 * no pairs. Live proxies are owned by proxies_; destroyed ones move to spare_, which creation
 * empties before it allocates. Callers hold raw pointers, which stay valid as the vectors grow
 * because each proxy has its own heap allocation.
 */
#include "engine/physics/detail/null_broadphase.h"

#include <algorithm>

namespace engine::physics_detail {

btBroadphaseProxy* NullBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int, void* userPtr,
                                               int collisionFilterGroup, int collisionFilterMask, btDispatcher*) {
  std::unique_ptr<btBroadphaseProxy> proxy;
  if (spare_.empty()) {
    proxy = std::make_unique<btBroadphaseProxy>();
  } else {
    proxy = std::move(spare_.back());
    spare_.pop_back();
  }
  *proxy = btBroadphaseProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
  proxies_.push_back(std::move(proxy));
  return proxies_.back().get();
}

void NullBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher*) {
  // A linear search; an unknown pointer is ignored. The last entry fills the gap, so order is not
  // kept: removing B from [A, B, C] leaves [A, C].
  auto it = std::find_if(proxies_.begin(), proxies_.end(), [proxy](const auto& p) { return p.get() == proxy; });
  if (it == proxies_.end()) return;
  spare_.push_back(std::move(*it));
  *it = std::move(proxies_.back());
  proxies_.pop_back();
}

void NullBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                             btDispatcher*) {
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
}

void NullBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

void NullBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  // The widest box Bullet can express, not a union of the stored ones.
  aabbMin.setValue(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
  aabbMax.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
}

}  // namespace engine::physics_detail
