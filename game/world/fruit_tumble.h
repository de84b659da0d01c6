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
  // The body's linear drag. It lowers a fruit's peak below the finale's push alone (16.5 units):
  // 0.25 gives 12.6, the top of what the finale's camera frames, and 0.5 about 10.5; less would
  // throw the wave out of the picture, and a wider range is not needed to fan it out (see
  // game/README.md, "Departures").
  float minDrag = 0.25f;
  float maxDrag = 0.5f;

  void Start() override;
};

}  // namespace game
