/*
 * Implements what a component does for itself: switching on and off, and forwarding routines and
 * delayed calls to the running app's scheduler with itself as the owner. Enabling one for the
 * first time also puts it in the app's start queue, which the next RunStarts empties. Apart from
 * the checks for a missing owner, the code relies on owner and type having been set.
 */
#include "engine/core/component.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::TypeName() const { return type_->name; }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake, or under an inactive object, only the flag changes and no callback runs.
  if (!awoken_ || !owner_->activeInHierarchy()) return;
  if (enabled && !enabledCalled_) {
    // Set before the callback, so OnEnable and OnDisable stay paired even if OnEnable disables the
    // component again.
    enabledCalled_ = true;
    OnEnable();
    // startQueued_ keeps one entry per component however often it is toggled before its Start.
    // RunStarts clears it even when it skips a disabled component, so enabling can queue it again.
    if (!started_ && !startQueued_) {
      startQueued_ = true;
      App::Current().pendingStart_.push_back(this);
    }
  } else if (!enabled && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!owner_ || !owner_->activeInHierarchy()) {
    LogErrorF("StartRoutine on \"{}\" ({}): the object is inactive, so the routine was not started; activate it first",
              owner_ ? owner_->name : std::string("?"), type_ ? type_->name : std::string("?"));
    return {};
  }
  return App::Current().scheduler().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { App::Current().scheduler().Stop(handle); }

void Component::StopAllRoutines() { App::Current().scheduler().StopAll(this); }

void Component::Invoke(std::string_view method, float delaySeconds) { InvokeRepeating(method, delaySeconds, -1); }

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
  // Checked when the call is made, so a misspelt name is logged here and nothing is scheduled.
  if (!type_->FindMethod(method)) {
    LogErrorF("Invoke(\"{}\") on {}: no such method is registered for the type; add it with Method() in its listing",
              method, type_->name);
    return;
  }
  App::Current().scheduler().Invoke(*this, std::string(method), delaySeconds, repeatSeconds);
}

void Component::CancelInvoke() { App::Current().scheduler().CancelInvoke(this, {}); }
void Component::CancelInvoke(std::string_view method) { App::Current().scheduler().CancelInvoke(this, method); }
bool Component::IsInvoking(std::string_view method) const {
  return App::Current().scheduler().IsInvoking(this, method);
}

}  // namespace engine
