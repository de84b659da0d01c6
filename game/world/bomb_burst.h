#pragma once
// A bomb that is cut goes off: where it stood, a burst (flash, fireball, smoke, embers) is copied
// from its template and removed after a few seconds, and the camera gives a short shake. It rides
// on the bomb's template beside its Obstacle, whose own reaction (the halves flying, the knife
// sparks of its kind) stays as it is: the burst comes on top, in the first late step after the
// obstacle has reacted. It goes off once.
#include "engine/core/component.h"
#include "engine/core/resources.h"

namespace game {

class BombBurst : public engine::Component {
 public:
  // The type\'s fields and methods for scene files.
  static void Describe();

  engine::TemplatePtr burst;  // the effect, by resource path ("Effect/BombBurst")
  float height = 0.95f;       // above the bomb's origin, where the blade met it
  float shake = 0.18f;        // camera shake amplitude, units
  float shakeSeconds = 0.3f;
  float lifetime = 3.0f;  // seconds until the burst's copy is destroyed

  bool fired() const { return fired_; }

  void LateUpdate() override;

 private:
  bool fired_ = false;
};

}  // namespace game
