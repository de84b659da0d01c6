/*
 * Drives animation once per frame: it advances the tracked animators, drops the entries of those
 * that are gone, then advances the tweens. Animators enter the list through Track when they awake.
 */
#include "engine/anim/detail/anim_system.h"

#include <algorithm>
#include <cassert>

#include "engine/anim/animator.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

void AnimSystem::Track(Animator& animator) { animators_.emplace_back(&animator); }

void AnimSystem::OnAfterUpdate() {
  // Index loop: an animation event may create objects whose animators register during the walk.
  for (size_t i = 0; i < animators_.size(); ++i) {
    Animator* a = animators_[i].get();
    // An entry turns null when its animator is destroyed; it is skipped here and erased only after
    // the walk, so indices stay valid meanwhile.
    if (!a || !a->started() || !a->isActiveAndEnabled()) continue;
    a->Advance(a->unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
  }
  animators_.erase(std::remove_if(animators_.begin(), animators_.end(), [](const auto& r) { return !r; }),
                   animators_.end());
  tweens_.Advance(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

// Returns null, after logging, when asserts are compiled out, so callers must check the result.
AnimSystem* FindAnimSystem(const char* caller) {
  App* app = App::TryCurrent();
  AnimSystem* system = app ? app->GetSystem<AnimSystem>() : nullptr;
  if (!system) {
    assert(false && "engine::InstallAnim(app) must run before tweens or animators are used");
    LogErrorF("{}: the anim system is not installed; call engine::InstallAnim(app) at start-up", caller);
  }
  return system;
}

}  // namespace engine
