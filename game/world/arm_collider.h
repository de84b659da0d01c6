#pragma once
// The arm's swept collider: every Play frame its mesh becomes a thin wedge from the arm's pivot (the
// component's origin) to the blade tip's previous and current positions, so whatever the blade
// passed over since the last frame is touched, even at a fast swing. Contacts reach the Player
// through its rigid body.
//
// The wedge never collapses: the previous tip is shifted 0.1 units against the tip's right axis,
// so with the arm at rest it is a sliver 0.1 wide at the tip. Outside Play the last shape stays.
//
// Physics tests the wedge only at fixed steps, and some frames run none (60 frames a second over
// 50 steps). A wedge rebuilt before any step saw the previous one keeps that one's starting tip, so
// the sweep of a frame without a step is still covered instead of being lost. A wide turn in one
// frame gets an outer side that follows the tip's arc (points every 10°), not the chord.
#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/mesh.h"

namespace engine {
class MeshCollider;
class MeshFilter;
}  // namespace engine

namespace game {

class ArmCollider : public engine::Component {
 public:
  static void Describe();
  engine::Ref<engine::GameObject> knifeTop;  // the blade's tip
  engine::Vec3 lastPoint{0};                 // world space
  engine::MeshPtr mesh;                      // "ArmCollider"
  engine::Ref<engine::MeshCollider> meshCollider;
  engine::Ref<engine::MeshFilter> meshFilter;
  std::array<engine::Vec3, 6> vector3s{};
  std::array<uint32_t, 24> triangles{};
  engine::Vec3 height{0, 0.02f, 0};

  // The start-up of the wedge, run at creation: every component's creation comes before any
  // start-up, so the wedge's first previous tip is where the blade stood before the game manager's
  // start-up put the player on the road, whatever the order of start-ups. (Its per-frame step must
  // come after the steering, so its execution order cannot put its start-up first.)
  void Awake() override;
  void Update() override;

  // Rebuilds the wedge from the tip where it is now (what each Play frame does).
  void Rebuild();

 private:
  engine::Vec3 ShiftedTip() const;
  void AddArc();
  engine::Vec3 wedgeStart_{0};  // the previous tip the last wedge was built from
  double builtAtStep_ = -1;     // fixed-step time when the last wedge was built
};

}  // namespace game
