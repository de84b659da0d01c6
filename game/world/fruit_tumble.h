#pragma once
// A finale fruit's own flight: it tumbles, and it meets the air a little differently from its
// neighbours. The finale launches every fruit of a wave with the same upward push from one segment,
// so without this a wave rises and falls as one rigid row, like a wall. At its start-up (after the
// finale has given it its rigid body) the fruit gets a spin of its own and a light linear drag drawn
// from a small range, which fans a wave out in height as it rises and falls; the launch, its force
// and the counts stay the finale's.
//
// The draws come from the fruit's launch position (a hash), not from the game's random numbers, so
// a recorded run replays the same and nothing else that draws is shifted.
#include "engine/core/component.h"

namespace game {

class FruitTumble : public engine::Component {
 public:
  // The type\'s fields and methods for scene files.
  static void Describe();

  float minSpin = 3;  // radians per second
  float maxSpin = 8;
  float minDrag = 0.25f;  // the body's linear drag
  float maxDrag = 0.75f;

  void Start() override;
};

}  // namespace game
