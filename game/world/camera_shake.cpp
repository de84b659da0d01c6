#include "game/world/camera_shake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

void CameraShake::Shake(float amplitude, float seconds) {
  if (!(amplitude > 0) || !(seconds > 0)) return;
  if (left_ <= 0) rest_ = transform().localPosition();
  amplitude_ = std::min(amplitude, maxAmplitude);
  total_ = std::min(seconds, maxSeconds);
  left_ = total_;
}

void CameraShake::LateUpdate() {
  if (left_ <= 0) return;
  left_ -= engine::Time::DeltaTime();
  if (left_ <= 0) {
    left_ = 0;
    transform().SetLocalPosition(rest_);
    return;
  }
  // Two incommensurate wobbles, fading linearly: the same shake every time (no random draws, so a
  // replay stays frame-exact), never a drift.
  const float t = total_ - left_;
  const float fade = left_ / total_;
  const engine::Vec3 offset(std::sin(t * 71.0f), std::sin(t * 53.0f + 1.3f) * 0.8f, 0);
  transform().SetLocalPosition(rest_ + offset * (amplitude_ * fade));
}

void CameraShake::Describe() {
  engine::ComponentRegistry::Get()
      .Register<CameraShake>("CameraShake")
      .Field("maxAmplitude", &CameraShake::maxAmplitude)
      .Field("maxSeconds", &CameraShake::maxSeconds);
}

}  // namespace game
