#pragma once
// The blade's own body as a cutter of the finale fruit. The arm's swept wedge is a sheet a few
// hundredths thick at the blade's height, while the blade a player sees is a broad flat sword: a
// fruit falling past it is inside that sheet for a frame or two, so most fruit the blade visibly
// went through came out whole. A box trigger as long and as broad as the blade (and about as thick
// as it is broad), carried by the blade holder so it grows with the blade and carrying a
// DemolitionBlade, slices what it touches as well.
//
// It cuts finale fruit only: at creation its layer is set to ignore every layer but the fruit's
// (Layer::CUT_OBJECT), so obstacles, gains and the finish still meet only the wedge, as the run
// expects. The box's contacts reach the Player too, which ignores untagged fruit.
#include "engine/core/component.h"

namespace game {

class BladeReach : public engine::Component {
 public:
  // The type\'s fields and methods for scene files.
  static void Describe();

  void Awake() override;
};

}  // namespace game
