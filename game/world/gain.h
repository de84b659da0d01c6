#pragma once
// A spinning pickup that grows the player's blade by `amount` when collected.
#include "engine/core/component.h"

namespace game {

class Gain : public engine::Component {
 public:
  static void Describe();
  int amount = 0;
  float angle = 0;  // degrees; grows without wrapping, 100 per second

  void Update() override;
  // Hides the gain now and destroys it a second later.
  void DestroyGain();
};

}  // namespace game
