#pragma once
// Internal to engine/anim: the system that advances animators and tweens in the frame's tween
// phase (animators first, so a tween on the same transform has the last word in a frame).
#include <vector>

#include "engine/anim/detail/tween_runner.h"
#include "engine/core/handle.h"
#include "engine/core/system.h"

namespace engine {

class Animator;

class AnimSystem final : public System {
 public:
  void OnAfterUpdate() override;

  detail::TweenRunner& tweens() { return tweens_; }
  // Animators register once, at their Awake; destroyed ones drop out by themselves.
  void Track(Animator& animator);

 private:
  detail::TweenRunner tweens_;
  std::vector<Ref<Animator>> animators_;
};

// The running app's anim system; null (after an assertion in debug builds and a log line naming
// `caller`) when InstallAnim was never called.
AnimSystem* FindAnimSystem(const char* caller);

}  // namespace engine
