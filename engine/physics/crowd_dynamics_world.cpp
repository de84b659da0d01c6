#include "engine/physics/detail/crowd_dynamics_world.h"

#include <cassert>

namespace engine::physics_detail {

namespace {

// Names the sweeper for the length of one body's step and forgets it after, so a query made
// outside a step (a ray from the game) searches everything.
class SweepBy {
 public:
  SweepBy(CrowdBroadphase& broadphase, const btRigidBody& body) : broadphase_(broadphase) {
    broadphase_.SetSweeper(body.getBroadphaseHandle());
  }
  ~SweepBy() { broadphase_.SetSweeper(nullptr); }
  SweepBy(const SweepBy&) = delete;
  SweepBy& operator=(const SweepBy&) = delete;

 private:
  CrowdBroadphase& broadphase_;
};

}  // namespace

CrowdDynamicsWorld::CrowdDynamicsWorld(btDispatcher* dispatcher, CrowdBroadphase* broadphase,
                                       btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), crowd_(*broadphase) {}

void CrowdDynamicsWorld::integrateTransforms(btScalar timeStep) {
  // Bullet's own version adds a pass for speculative restitution, which this engine never turns on.
  assert(!getApplySpeculativeContactRestitution());
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    SweepBy sweep(crowd_, *m_nonStaticRigidBodies[i]);
    integrateTransformsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
  }
}

void CrowdDynamicsWorld::createPredictiveContacts(btScalar timeStep) {
  releasePredictiveContacts();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    SweepBy sweep(crowd_, *m_nonStaticRigidBodies[i]);
    createPredictiveContactsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
  }
}

}  // namespace engine::physics_detail
