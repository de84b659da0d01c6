#pragma once
// How the runner holds the blade before the run: lowered and turned out to the side, as a sword is
// carried in the hand. Pointing straight ahead, as the steering leaves it, the flat blade seen from
// behind and above reads as a white spike standing on the runner's head.
//
// On the arm's parent (the pivot the steering's arm turns under): while the game is not yet in Play
// it holds `restEuler`; in the first frame of the run it is straight again, before anything else
// of the world runs that frame (execution order kBladeRestOrder, ahead of the player), and from
// then on it leaves the pivot alone: the steering, the swept wedge (whose first Play frame still
// starts from the tip as it stood at creation) and the cuts work exactly as without it.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class BladeRest : public engine::Component {
 public:
  // The type\'s fields and methods for scene files.
  static void Describe();

  engine::Vec3 restEuler{18, 55, 0};  // degrees: tip lowered, turned out to the right

  void Update() override;
  bool resting() const { return resting_; }

 private:
  bool resting_ = true;
};

// Before the player's own order: the pivot is straight when the steering and the wedge read it.
constexpr int kBladeRestOrder = -200;

}  // namespace game
