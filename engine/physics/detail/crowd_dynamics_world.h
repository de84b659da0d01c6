#pragma once
// Internal to engine/physics: Bullet's discrete world, with each continuous-collision sweep told
// whose it is, so that a crowd body's sweep never searches the crowd it can never hit (see
// crowd_broadphase.h). Every body thrown fast enough sweeps twice a step (once for its predictive
// contacts, once to clamp its motion), and in a finale hundreds of pieces fly over a pile of
// hundreds more. Bodies are still integrated in Bullet's own order, one at a time, with Bullet's
// own code, so a step's result is the same as the plain world's.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/crowd_broadphase.h"

namespace engine::physics_detail {

ATTRIBUTE_ALIGNED16(class) CrowdDynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  BT_DECLARE_ALIGNED_ALLOCATOR();
  // `broadphase` must outlive the world, as Bullet requires of every broadphase.
  CrowdDynamicsWorld(btDispatcher * dispatcher, CrowdBroadphase * broadphase, btConstraintSolver * solver,
                     btCollisionConfiguration * config);

 protected:
  void integrateTransforms(btScalar timeStep) override;
  void createPredictiveContacts(btScalar timeStep) override;

 private:
  CrowdBroadphase& crowd_;
};

}  // namespace engine::physics_detail
