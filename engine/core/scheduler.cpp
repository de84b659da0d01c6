/*
 * Runs routines and delayed method calls against the frame clock. Start runs a routine up to its
 * first suspension, where a Suspend function notes in its RoutineState what it waits for; the
 * frame passes test those notes and resume whatever is ready. Ending a routine destroys its
 * coroutine frame but leaves the entry, marked done, for Collect to erase after a pass. Delayed
 * calls are likewise marked first and erased when RunDelayedCalls finishes its walk.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace engine {

namespace {
// Slack in seconds for rounding in summed frame times: a wake time of 1.0 counts as reached at
// 0.9999995.
constexpr double kTimeEpsilon = 1e-6;
}

// ---- awaitables -----------------------------------------------------------------------------------

void NextFrame::Suspend(RoutineState* s) {
  s->wait = WaitKind::NextFrame;
  // A routine that suspends in frame 10 is ready from frame 11 on, even if RunFrameWaits comes
  // later in frame 10.
  s->suspendFrame = App::Current().time().frameCount;
}

void EndOfFrame::Suspend(RoutineState* s) { s->wait = WaitKind::EndOfFrame; }

void WaitSeconds::Suspend(RoutineState* s, float seconds, bool real) {
  const TimeState& t = App::Current().time();
  s->wait = real ? WaitKind::RealSeconds : WaitKind::Seconds;
  s->wakeTime = (real ? t.unscaledTime : t.time) + static_cast<double>(seconds);
  s->suspendFrame = t.frameCount;
}

void WaitRoutine::Suspend(RoutineState* s, const RoutineHandle& other) {
  s->wait = WaitKind::Routine;
  s->waitingFor = other.state();
}

bool RoutineHandle::IsRunning() const {
  auto s = state_.lock();
  return s && !s->done;
}

void Routine::promise_type::unhandled_exception() noexcept {
  LogError("a routine threw an exception; it has been ended");
}

WaitRoutine Routine::promise_type::await_transform(Routine&& child) {
  Component* owner = state ? state->owner.get() : nullptr;
  if (!owner) return WaitRoutine{};
  return WaitRoutine{owner->StartRoutine(std::move(child))};
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// ---- scheduler ------------------------------------------------------------------------------------

Scheduler::~Scheduler() { StopEverything(); }

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
  auto h = routine.Release();
  if (!h) return {};
  auto s = std::make_shared<RoutineState>();
  s->handle = h;
  s->owner = &owner;
  s->ownerKey = &owner;
  // Set before the first resume, as await_transform finds the owner through it.
  h.promise().state = s.get();
  routines_.push_back(s);
  Resume(s);
  return RoutineHandle(s);
}

// Needs a suspended routine, since destroying a running coroutine is undefined; callers test or
// clear running first.
void Scheduler::Finish(RoutineState& s) {
  if (s.handle) {
    s.handle.destroy();
    s.handle = {};
  }
  s.done = true;
  dirty_ = true;
}

// Takes a shared_ptr the caller holds locally, because the body may start routines and so
// reallocate routines_ while it runs.
void Scheduler::Resume(const std::shared_ptr<RoutineState>& s) {
  if (s->done || s->running || !s->handle) return;
  s->wait = WaitKind::None;
  s->running = true;
  s->handle.resume();
  s->running = false;
  if (s->cancelled || s->handle.done()) Finish(*s);
}

void Scheduler::Stop(const RoutineHandle& handle) {
  auto s = handle.state().lock();
  if (!s || s->done) return;
  if (s->running) {
    s->cancelled = true;  // ended by its resumer once it suspends
    return;
  }
  Finish(*s);
}

void Scheduler::StopAll(const Component* owner) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    auto s = routines_[i];  // a copy: finishing may run destructors that start routines
    // ownerKey still matches once the owner reference has expired.
    if (s->ownerKey != owner || s->done) continue;
    if (s->running)
      s->cancelled = true;
    else
      Finish(*s);
  }
}

void Scheduler::StopEverything() {
  for (size_t i = 0; i < routines_.size(); ++i) {
    auto s = routines_[i];
    if (!s->done && !s->running) Finish(*s);
  }
  routines_.clear();
  invocations_.clear();
}

void Scheduler::RunFrameWaits() {
  const TimeState& t = App::Current().time();
  // Taken once: routines started during the pass have already run to their first wait and are
  // looked at in a later pass.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    auto s = routines_[i];
    if (s->done || s->running) continue;
    bool ready = false;
    switch (s->wait) {
      case WaitKind::NextFrame: ready = t.frameCount > s->suspendFrame; break;
      // The frame test keeps a wait of zero seconds from resuming in the frame it began.
      case WaitKind::Seconds: ready = t.frameCount > s->suspendFrame && t.time + kTimeEpsilon >= s->wakeTime; break;
      case WaitKind::RealSeconds:
        ready = t.frameCount > s->suspendFrame && t.unscaledTime + kTimeEpsilon >= s->wakeTime;
        break;
      case WaitKind::Routine: {
        auto other = s->waitingFor.lock();
        // With no frame test, a waiter listed after the finished routine resumes in this pass, one
        // listed before it in the next.
        ready = !other || other->done;
        break;
      }
      default: break;
    }
    if (ready) Resume(s);
  }
  Collect();
}

void Scheduler::RunEndOfFrame() {
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    auto s = routines_[i];
    if (!s->done && !s->running && s->wait == WaitKind::EndOfFrame) Resume(s);
  }
  Collect();
}

void Scheduler::Collect() {
  if (!dirty_) return;
  dirty_ = false;
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& s) { return s->done; }),
                  routines_.end());
}

void Scheduler::Invoke(Component& target, std::string method, float delay, float repeat) {
  Invocation inv;
  inv.target = &target;
  inv.key = &target;
  inv.method = std::move(method);
  // Due on the scaled clock, with a negative delay taken as 0: at time 10, delay 2 and repeat 0.5
  // make calls due at 12, 12.5 and so on.
  inv.due = App::Current().time().time + static_cast<double>(std::max(0.0f, delay));
  inv.repeat = repeat;
  invocations_.push_back(std::move(inv));
}

// Only marks entries, since a method called by RunDelayedCalls may cancel while the list is being
// walked.
void Scheduler::CancelInvoke(const Component* target, std::string_view method) {
  for (auto& inv : invocations_)
    if (inv.key == target && (method.empty() || inv.method == method)) inv.cancelled = true;
}

bool Scheduler::IsInvoking(const Component* target, std::string_view method) const {
  return std::any_of(invocations_.begin(), invocations_.end(), [&](const Invocation& inv) {
    return !inv.cancelled && inv.key == target && inv.target && (method.empty() || inv.method == method);
  });
}

void Scheduler::RunDelayedCalls() {
  const double now = App::Current().time().time;
  // Calls scheduled by a call run in a later pass (index walk over a growing list).
  for (size_t i = 0; i < invocations_.size(); ++i) {
    if (invocations_[i].cancelled || invocations_[i].due > now + kTimeEpsilon) continue;
    Component* c = invocations_[i].target.get();
    // Copied, because the call may append to invocations_ and move its entries.
    std::string method = invocations_[i].method;
    // Updated before the call, so a CancelInvoke made inside it holds. An entry runs at most once
    // per pass: with due 1.0, repeat 0.1 and now 1.35 it runs once and is due again at 1.1, which
    // the next pass picks up.
    if (invocations_[i].repeat > 0)
      invocations_[i].due += invocations_[i].repeat;
    else
      invocations_[i].cancelled = true;
    if (!c) {
      invocations_[i].cancelled = true;
      continue;
    }
    if (const MethodInfo* m = c->type().FindMethod(method)) m->call(*c);
  }
  invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(),
                                    [](const Invocation& inv) { return inv.cancelled || !inv.target; }),
                     invocations_.end());
}

}  // namespace engine
