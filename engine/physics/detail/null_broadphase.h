#pragma once
// Internal to engine/physics: a broadphase that pairs nothing. The world's drifting bodies (dynamic
// bodies with no solid collider: nothing can touch them) are integrated by a Bullet world of their
// own that uses it, so they cost the solid bodies' broadphase nothing, not even a tree leaf, and
// still move by exactly Bullet's arithmetic. Proxies only remember their box.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace engine::physics_detail {

class NullBroadphase : public btBroadphaseInterface {
 public:
  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax, btDispatcher*) override;
  void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
  void rayTest(const btVector3&, const btVector3&, btBroadphaseRayCallback&, const btVector3&,
               const btVector3&) override {}
  void aabbTest(const btVector3&, const btVector3&, btBroadphaseAabbCallback&) override {}
  void calculateOverlappingPairs(btDispatcher*) override {}
  btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
  const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void printStats() override {}

 private:
  btNullPairCache pairs_;
  std::vector<std::unique_ptr<btBroadphaseProxy>> proxies_;
  std::vector<std::unique_ptr<btBroadphaseProxy>> spare_;  // destroyed proxies, reused without allocating
};

}  // namespace engine::physics_detail
