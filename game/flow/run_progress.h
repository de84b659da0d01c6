#pragma once
// Fills the play screen's level progress bar with how far the runner has come along the road.
//
// Nothing else writes the bar during a run, and an empty bar that never moves reads as broken to a
// player, so this small driver feeds PlayUI::SetProgressUI once per frame while the run is on
// (Play) and fills it the moment the runner reaches the cutting point (the level's finale has
// started; the phase stays Play through the finale). It only reads: the runner's travelled distance
// on its path follower, the road's length and the finale's state. Without a game manager, play
// screen, runner or road (a scene under construction) it does nothing.
#include "engine/core/component.h"

namespace game {

class RunProgress : public engine::Component {
 public:
  static void Describe();
  // The fraction last written to the bar (0 … 1); -1 before the first write.
  float shown() const { return shown_; }

  void LateUpdate() override;

 private:
  float shown_ = -1;
};

}  // namespace game
