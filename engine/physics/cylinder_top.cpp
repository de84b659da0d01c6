#include "engine/physics/detail/cylinder_top.h"

#include <btBulletCollisionCommon.h>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexPlaneCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <algorithm>
#include <cmath>
#include <memory>

namespace engine::physics_detail {

namespace {

// Tilted probes per step while the manifold holds fewer points than this: enough for a flat
// face to rest on three or four points instead of rocking on one.
constexpr int kProbes = 3;
constexpr int kProbesBelow = 3;

class CylinderTop final : public btCollisionAlgorithm {
 public:
  CylinderTop(const btCollisionAlgorithmConstructionInfo& ci, bool swapped)
      : btCollisionAlgorithm(ci), swapped_(swapped) {}

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* out) override {
    const btCollisionObjectWrapper* hull = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* cyl = swapped_ ? body0 : body1;
    const auto* cylinder = static_cast<const btCylinderShape*>(cyl->getCollisionShape());
    btCollisionAlgorithmConstructionInfo ci(m_dispatcher, 0);
    if (!OnTop(*hull, *cyl, *cylinder)) {
      plane_.reset();  // its manifold goes with it
      if (!gjk_) gjk_ = std::make_unique<btConvexConvexAlgorithm>(nullptr, ci, body0, body1, &solver_, 0, 3);
      gjk_->processCollision(body0, body1, info, out);
      return;
    }
    gjk_.reset();
    // The top face as a plane, placed where the cylinder is: same object, same transform. The
    // plane algorithm reads the shape from the wrapper at every call and keeps nothing of it.
    const btStaticPlaneShape top(btVector3(0, 1, 0), cylinder->getHalfExtentsWithMargin().y());
    const btCollisionObjectWrapper face(cyl, &top, cyl->getCollisionObject(), cyl->getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper* a = swapped_ ? &face : hull;
    const btCollisionObjectWrapper* b = swapped_ ? hull : &face;
    if (!plane_)
      plane_ = std::make_unique<btConvexPlaneCollisionAlgorithm>(nullptr, ci, a, b, swapped_, kProbes, kProbesBelow);
    plane_->processCollision(a, b, info, out);
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;  // the world sweeps fast bodies itself
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (plane_) plane_->getAllContactManifolds(manifolds);
    if (gjk_) gjk_->getAllContactManifolds(manifolds);
  }

 private:
  // Wholly over the top disc, reaching above the top face, and nowhere below the cylinder's middle:
  // the top face is then the nearest surface of every point of the hull.
  static bool OnTop(const btCollisionObjectWrapper& hull, const btCollisionObjectWrapper& cyl,
                    const btCylinderShape& cylinder) {
    if (cylinder.getUpAxis() != 1) return false;
    const btTransform inCylinder = cyl.getWorldTransform().inverseTimes(hull.getWorldTransform());
    btVector3 lo, hi;
    hull.getCollisionShape()->getAabb(inCylinder, lo, hi);
    const btVector3 half = cylinder.getHalfExtentsWithMargin();
    const btScalar fx = std::max(std::fabs(lo.x()), std::fabs(hi.x()));
    const btScalar fz = std::max(std::fabs(lo.z()), std::fabs(hi.z()));
    return lo.y() > 0 && hi.y() > half.y() && fx * fx + fz * fz <= half.x() * half.x();
  }

  bool swapped_;
  btGjkEpaPenetrationDepthSolver solver_;
  std::unique_ptr<btConvexPlaneCollisionAlgorithm> plane_;
  std::unique_ptr<btConvexConvexAlgorithm> gjk_;
};

}  // namespace

struct CylinderTopAlgorithms::Create : btCollisionAlgorithmCreateFunc {
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper*,
                                                 const btCollisionObjectWrapper*) override {
    // Outside the dispatcher's pool, whose blocks are sized for Bullet's own algorithms; the
    // dispatcher frees memory that is not from its pool with btAlignedFree.
    void* mem = btAlignedAlloc(sizeof(CylinderTop), 16);
    return new (mem) CylinderTop(ci, m_swapped);
  }
};

CylinderTopAlgorithms::CylinderTopAlgorithms()
    : straight_(std::make_unique<Create>()), swapped_(std::make_unique<Create>()) {
  swapped_->m_swapped = true;
}

CylinderTopAlgorithms::~CylinderTopAlgorithms() = default;

void CylinderTopAlgorithms::RegisterOn(btCollisionDispatcher& dispatcher) {
  dispatcher.registerCollisionCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE, straight_.get());
  dispatcher.registerCollisionCreateFunc(CYLINDER_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE, swapped_.get());
}

}  // namespace engine::physics_detail
