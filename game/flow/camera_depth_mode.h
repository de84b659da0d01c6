#pragma once
// Makes the main camera keep a depth texture for the game's shaders (soft particles, edges).
#include "engine/core/component.h"

namespace game {

class CameraDepthMode : public engine::Component {
 public:
  static void Describe();
  void Start() override;
};

}  // namespace game
