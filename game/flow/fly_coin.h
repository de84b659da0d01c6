#pragma once
// One coin of the game manager's coin flight: a record with no behaviour of its own. The flight
// gives it its start point (the flight's start plus a scatter of ±range on x and y) and moves it.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class FlyCoin : public engine::Component {
 public:
  static void Describe();
  engine::Vec3 startPos{0, 0, 0};
  float range = 100;  // half-width of the scatter, canvas units
};

}  // namespace game
