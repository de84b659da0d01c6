#pragma once
// A short shake of the camera for a blast close by. Only the camera's own local position moves, about
// where it rests under its parent, and it is put back exactly when the shake is over: the rig above
// it (the parent's glide back as the blade grows, the root's cut to the finale view) is never
// touched, so the camera's framing rules hold throughout. Runs on game time, so it waits while the
// run is held.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class CameraShake : public engine::Component {
 public:
  // The type\'s fields and methods for scene files.
  static void Describe();

  float maxAmplitude = 0.3f;  // units; larger requests are clamped
  float maxSeconds = 0.5f;

  // Starts (or restarts, keeping the rest position) a shake that fades out over `seconds`.
  void Shake(float amplitude, float seconds);
  bool shaking() const { return left_ > 0; }

  void LateUpdate() override;

 private:
  engine::Vec3 rest_{0};
  float amplitude_ = 0;
  float total_ = 0;
  float left_ = 0;
};

}  // namespace game
