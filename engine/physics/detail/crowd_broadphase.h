#pragma once
// Internal to engine/physics: the solid bodies' broadphase, Bullet's bounding-volume trees kept in
// three sets so that a crowd never searches itself.
//
// A crowd proxy is a dynamic body whose layers all ignore themselves (a finale's pieces). Such
// bodies can never pair with one another, yet in one tree every moving piece of a dense pile
// would meet each neighbour at every step only to be turned away by the filter: a cost that grows
// with the square of the pile. Here the sets are:
//   fixed   static colliders          pair with movers and the crowd
//   movers  other bodies (kinematic)  pair with everything
//   crowd                             pair with fixed and movers, never with the crowd
// A proxy is filed when it is created; the world re-creates a proxy whose layer, mode or matrix
// changed, so a changed layer or matrix re-files it. Every pair still passes the world's filter.
//
// A crowd proxy's own sweep (Bullet's continuous collision, see crowd_dynamics_world.h) skips the
// crowd too: the world names the sweeping proxy with SetSweeper for the length of the sweep.
//
// Boxes are kept fattened by a margin: a proxy searches the other sets only when its box leaves
// its fat box, and a pair is dropped once the two fat boxes part. Ray and box queries report every
// proxy whose fat box meets the query's box; callers test the shapes exactly.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace engine::physics_detail {

class CrowdBroadphase final : public btBroadphaseInterface {
 public:
  enum Set { kFixed = 0, kMovers = 1, kCrowd = 2, kSets = 3 };

  CrowdBroadphase();
  ~CrowdBroadphase() override;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax, btDispatcher*) override;
  void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
  void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
  const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void printStats() override {}

  // Ray and box queries until the next call are a sweep by `sweeper`'s body (null: anyone's).
  // Must be a proxy of this broadphase.
  void SetSweeper(const btBroadphaseProxy* sweeper) { sweeper_ = sweeper; }

 private:
  struct Proxy;
  void Query(const btDbvtVolume& box, Set set, Proxy* self);
  template <class F> void VisitBox(const btDbvtVolume& box, F&& f);

  btHashedOverlappingPairCache pairs_;
  btDbvt trees_[kSets];
  std::vector<std::unique_ptr<Proxy>> proxies_;  // index = Proxy::slot
  std::vector<Proxy*> moved_;
  int nextId_ = 1;
  const btBroadphaseProxy* sweeper_ = nullptr;
};

}  // namespace engine::physics_detail
