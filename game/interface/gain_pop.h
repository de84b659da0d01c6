#pragma once
// What a gain did, where the player looks: each gain the runner takes shows "+N" (its amount)
// over the runner, popping in, rising and fading, so the blade's growth reads as a reward and not
// only as a yellow bar. Reads the level's tally; paced in game time.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class Text;
}

namespace game {

class GainPop : public engine::Component {
 public:
  static void Describe();
  static constexpr float kSeconds = 0.9f;  // one showing, the fade included
  static constexpr float kRise = 90;       // canvas units it rises over a showing

  engine::Ref<engine::Text> label;  // a child of this object, hidden between showings

  void Start() override;
  void Update() override;

 private:
  int seen_ = 0;
  float age_ = 1e9f;
  engine::Vec2 rest_{0};
};

}  // namespace game
