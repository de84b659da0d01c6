#pragma once
// Internal to engine/physics: contacts of a convex hull with an upright cylinder's top face.
//
// A hull over the face, with its lowest point in the cylinder's upper half, can only touch the
// top face, and against a flat face Bullet's convex-plane contact (the hull's lowest point, plus a
// few tilted probes for a stable resting patch) is exact at a fraction of GJK's cost. That is a
// pile of pieces on a round stage, every piece meeting the stage at every step. Anything else
// (over the rim, against the side, deep inside, a lying cylinder) goes to Bullet's convex-convex
// algorithm as before. Each mode keeps its own contact manifold and a switch releases the other's,
// so no stale point of one mode is ever solved in the other.
#include <memory>

class btCollisionDispatcher;

namespace engine::physics_detail {

// The creation functions for hull–cylinder pairs, both orders. Register them on a dispatcher that
// they outlive.
class CylinderTopAlgorithms {
 public:
  CylinderTopAlgorithms();
  ~CylinderTopAlgorithms();
  void RegisterOn(btCollisionDispatcher& dispatcher);

 private:
  struct Create;
  std::unique_ptr<Create> straight_;
  std::unique_ptr<Create> swapped_;
};

}  // namespace engine::physics_detail
