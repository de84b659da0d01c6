#pragma once
// The blade's own body as a cutter of the finale fruit. The arm's swept wedge is a sheet a few
// hundredths thick at the blade's height, while the blade a player sees is a broad flat sword: a
// fruit falling past it is inside that sheet for a frame or two, so most fruit the blade visibly
// went through came out whole. A box as long and as broad as the blade (and about as thick as it
// is broad), carried by the blade holder so it grows with the blade, slices what it touches as well
// (its object carries a DemolitionBlade).
//
// The box is swept, not stamped: at every physics step its trigger (a convex MeshCollider on the
// same object, added when missing) becomes the hull of the box turned about the arm's pivot from
// where it stood at the previous step to where it stands now, in poses at most `stepDegrees`
// apart. A box tested only where it stands would cut what lies on the spots it jumps between,
// which are far apart at a quick swing and farther at a low frame rate (the arm turns once per
// frame): the same swing cut a fifth fewer fruit at 20 frames a second than at 60.
//
// It cuts finale fruit only: at creation its layer is set to ignore every layer but the fruit's
// (Layer::CUT_OBJECT), so obstacles, gains and the finish still meet only the wedge, as the run
// expects. Its contacts reach the Player too, which ignores untagged fruit.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/mesh.h"

namespace engine {
class MeshCollider;
}

namespace game {

class BladeReach : public engine::Component {
 public:
  static void Describe();
  engine::Vec3 center{0, 0, 0.55f};  // the box, in this object's space
  engine::Vec3 size{0.14f, 0.14f, 0.9f};
  engine::Ref<engine::GameObject> pivot;  // what turns the blade (the arm); none: the box is not swept
  float stepDegrees = 8;                  // the widest turn between two poses of the hull

  void Awake() override;
  void FixedUpdate() override;

  // The box at rest where it stands (also what the trigger is before the first step).
  void Stamp();

 private:
  void Build(float turnDegrees);
  float PivotYaw() const;
  engine::MeshPtr mesh_;
  engine::Ref<engine::MeshCollider> collider_;
  float lastYaw_ = 0;
};

}  // namespace game
