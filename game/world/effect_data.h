#pragma once
// An authored effect that an animation event spawns under the animated object.
#include "engine/core/math.h"
#include "engine/core/resources.h"

namespace game {

struct EffectData {
  int id = 0;                  // the animation event's integer argument
  engine::TemplatePtr effect;  // the template to copy, by resource path
  engine::Vec3 pos{0};         // local position of the copy
  engine::Vec3 rotation{0};    // local Euler angles, degrees
  engine::Vec3 scale{1};       // local scale
};

}  // namespace game
