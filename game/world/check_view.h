#pragma once
// A watcher's view check: the first time `checkObj` stands within `distance`, inside the horizontal
// view cone of `angle` degrees and in clear line of sight (a ray from the watcher at a height of
// 0.1 that first hits an object tagged "Player"), it logs "追击" once and stops watching.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace game {

class CheckView : public engine::Component {
 public:
  static void Describe();
  engine::Ref<engine::GameObject> checkObj;  // unassigned: the object tagged "Player"
  float angle = 70;                          // the full horizontal view angle, degrees
  float distance = 5;                        // view distance, units
  bool isCheck = true;                       // watching

  void Start() override;
  void Update() override;

  // Direction from p1 to p2 in degrees, −180 … 180.
  static float PointToAngle(engine::Vec2 p1, engine::Vec2 p2);
};

}  // namespace game
