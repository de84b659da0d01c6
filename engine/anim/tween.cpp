/*
 * Creates tweens and advances them each frame. A DO function fills a TweenState, which the anim
 * system's runner owns; the returned Tween only observes it through a weak pointer, so its calls
 * do nothing once the state is gone. TweenRunner::Advance steps each tween: the delay runs out,
 * the start value is captured, time is counted in cycles, and the eased value is written to the
 * target. Killing or finishing only sets done, and the next sweep in Advance removes the entry.
 */
#include "engine/anim/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/detail/anim_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

using detail::TweenKind;
using detail::TweenRunner;
using detail::TweenState;

namespace {

// Summed float frame times drift from an exact multiple by a few ulps; the tolerance keeps a
// tween from needing an extra frame for the last billionth of its duration.
double Tolerance(double duration) { return 1e-6 * std::max(1.0, duration); }

Vec3 Mix(const Vec3& a, const Vec3& b, float e) { return a * (1 - e) + b * e; }  // exact at 0 and 1

// The ends come back untouched, so the last step stores exactly what setting the target directly
// would (the transform normalises on its own).
Quat ShortestSlerp(const Quat& a, const Quat& target, float e) {
  // Exact comparison is enough, since Eased returns exactly 0 and 1 at the ends for the built-in
  // eases.
  if (e == 0) return a;
  if (e == 1) return target;
  Quat b = glm::normalize(target);
  float d = glm::dot(a, b);
  // A quaternion and its negative are the same rotation; a negative dot means the long way round,
  // so one is flipped.
  if (d < 0) {
    b = -b;
    d = -d;
  }
  // For nearly equal rotations sin(theta) approaches 0 and the division below loses precision. A
  // normalised linear blend is indistinguishable at this size, below about 4 degrees of turn.
  if (d > 0.9995f) return glm::normalize(a * (1 - e) + b * e);
  float theta = std::acos(std::min(d, 1.0f));
  float s = std::sin(theta);
  return glm::normalize(a * (std::sin((1 - e) * theta) / s) + b * (std::sin(e * theta) / s));
}

float Eased(const TweenState& s, float t) {
  // A curve is taken as it is, ends included: one whose value at 1 is 0 brings the target back to
  // where it started.
  if (s.easeCurve) return s.easeCurve->Evaluate(t);
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return EvaluateEase(s.ease, t);
}

// Cycles count from 0, so with Yoyo the odd ones run from end to start.
bool Backwards(const TweenState& s) { return s.loopType == LoopType::Yoyo && s.cyclesDone % 2 == 1; }

// Called on the first step after the delay, not at creation, so the tween starts from wherever the
// target is by then.
void Capture(TweenState& s, GameObject& o) {
  Transform& t = o.transform();
  switch (s.kind) {
    case TweenKind::Move: s.from = t.position(); break;
    case TweenKind::LocalMove: s.from = t.localPosition(); break;
    case TweenKind::Scale: s.from = t.localScale(); break;
    case TweenKind::Rotate: s.fromQ = t.rotation(); break;
    case TweenKind::LocalRotate: s.fromQ = t.localRotation(); break;
    case TweenKind::Float: break;  // given at creation
  }
  s.started = true;
}

void Write(TweenState& s, GameObject& o, float e) {
  Transform& t = o.transform();
  switch (s.kind) {
    case TweenKind::Move: t.SetPosition(Mix(s.from, s.to, e)); break;
    case TweenKind::LocalMove: t.SetLocalPosition(Mix(s.from, s.to, e)); break;
    case TweenKind::Scale: t.SetLocalScale(Mix(s.from, s.to, e)); break;
    case TweenKind::Rotate: t.SetRotation(ShortestSlerp(s.fromQ, s.toQ, e)); break;
    case TweenKind::LocalRotate: t.SetLocalRotation(ShortestSlerp(s.fromQ, s.toQ, e)); break;
    case TweenKind::Float:
      if (s.apply) s.apply(s.from.x * (1 - e) + s.to.x * e);
      break;
  }
}

}  // namespace

// ---- runner ---------------------------------------------------------------------------------------

namespace detail {

// A callback run by Advance may start tweens; pushing them into active_ there would lengthen the
// list being walked.
void TweenRunner::Add(std::shared_ptr<TweenState> state) {
  (advancing_ ? added_ : active_).push_back(std::move(state));
}

void TweenRunner::Finish(TweenState& s) {
  if (s.done) return;
  GameObject* o = s.target.get();
  // Set before the write and the callback, so that if either kills this tween again, the call
  // returns at the check above. A tween whose target is gone ends without calling onComplete.
  s.done = true;
  if (!o) return;
  // A tween completed during its delay has no start value yet.
  if (!s.started) Capture(s, *o);
  // A Yoyo tween finishing on a backward run ends at its start value: with 2 loops, cyclesDone is
  // 1 and the progress written is 0.
  Write(s, *o, Eased(s, Backwards(s) ? 0.0f : 1.0f));
  // Moved out first: the callback may start new tweens or kill this one, and must run only once.
  if (auto callback = std::move(s.onComplete)) callback();
}

void TweenRunner::Step(TweenState& s, double dt) {
  if (s.done) return;
  GameObject* o = s.target.get();
  if (!o) {
    s.done = true;
    return;
  }
  if (s.delayLeft > 0) {
    s.delayLeft -= dt;
    if (s.delayLeft > Tolerance(0)) return;
    // Time left over from the delay goes into the motion: 0.01 s of delay and a step of 0.016 s
    // leave 0.006 s.
    dt = std::max(0.0, -s.delayLeft);
    s.delayLeft = 0;
  }
  if (!s.started) Capture(s, *o);
  s.elapsed += dt;
  const double duration = std::max(0.0f, s.duration);
  // One long step may cover several cycles. With duration 0.1, endless loops and a step of 0.25,
  // two cycles are counted, 0.05 remains and t is 0.5.
  while (s.elapsed + Tolerance(duration) >= duration) {
    bool last = s.loops >= 0 && s.cyclesDone + 1 >= s.loops;
    if (last) {
      Finish(s);
      return;
    }
    ++s.cyclesDone;
    // Subtracting a zero duration would never end this loop, so such a tween counts one cycle per
    // step.
    if (duration <= 0) {
      s.elapsed = 0;
      break;
    }
    // The tolerance can end a cycle slightly early, which would leave a tiny negative remainder.
    s.elapsed = std::max(0.0, s.elapsed - duration);
  }
  float t = duration > 0 ? static_cast<float>(s.elapsed / duration) : 1.0f;
  Write(s, *o, Eased(s, Backwards(s) ? 1 - t : t));
}

void TweenRunner::Advance(float scaledDt, float unscaledDt) {
  advancing_ = true;
  // Index loop: nothing is added to active_ while advancing (new tweens wait in added_).
  for (size_t i = 0; i < active_.size(); ++i) {
    // Callbacks can kill tweens but never erase from active_, so the index stays valid until the
    // sweep below.
    std::shared_ptr<TweenState> s = active_[i];
    Step(*s, s->unscaled ? unscaledDt : scaledDt);
  }
  advancing_ = false;
  active_.erase(std::remove_if(active_.begin(), active_.end(), [](const auto& s) { return s->done; }), active_.end());
  // Appended after the sweep, so new tweens take their first step in the next Advance, even those
  // killed meanwhile, which that one drops.
  for (auto& s : added_) active_.push_back(std::move(s));
  added_.clear();
}

int TweenRunner::KillTarget(const GameObject* target, bool complete) {
  // A tween whose target was destroyed also yields null, so a null argument would match all of
  // those.
  if (!target) return 0;
  // A snapshot: completing a tween runs its callback, which may add tweens.
  std::vector<std::shared_ptr<TweenState>> hits;
  for (const auto* list : {&active_, &added_})
    for (const auto& s : *list)
      if (!s->done && s->target.get() == target) hits.push_back(s);
  // A callback may finish or kill a later entry of the snapshot; Finish then skips it, yet it
  // still counts in the result.
  for (auto& s : hits) {
    if (complete)
      Finish(*s);
    else
      s->done = true;
  }
  return static_cast<int>(hits.size());
}

bool TweenRunner::HasTarget(const GameObject* target) const {
  for (const auto* list : {&active_, &added_})
    for (const auto& s : *list)
      if (!s->done && s->target.get() == target) return true;
  return false;
}

int TweenRunner::Count() const {
  int n = 0;
  // Tweens whose target is gone are left out here even before a step has marked them done.
  for (const auto* list : {&active_, &added_})
    for (const auto& s : *list)
      if (!s->done && s->target) ++n;
  return n;
}

}  // namespace detail

// ---- public API -----------------------------------------------------------------------------------

struct TweenFactory {
  template <class Setup>
  static Tween Make(GameObject& owner, TweenKind kind, const char* caller, float duration, Setup&& setup) {
    AnimSystem* system = FindAnimSystem(caller);
    // The empty Tween accepts the usual chain of setters, each of which finds no state and does
    // nothing.
    if (!system) return {};
    auto s = std::make_shared<TweenState>();
    s->kind = kind;
    s->target = &owner;
    s->duration = duration;
    // Written as a negation so that NaN is caught along with negative values.
    if (!(duration >= 0)) {
      LogErrorF("{} on \"{}\": duration {} is not a length of time; the tween completes on its first step", caller,
                owner.name, duration);
      s->duration = 0;
    }
    // Runs before Add and before Make returns, so the callers' lambdas can capture their arguments
    // by reference.
    setup(*s);
    system->tweens().Add(s);
    return Tween(s);
  }
};

Tween& Tween::SetEase(Ease ease) {
  if (auto s = state_.lock()) {
    s->ease = ease;
    // Eased prefers a curve over the enum, so a leftover curve would hide the new ease.
    s->easeCurve.reset();
  }
  return *this;
}

Tween& Tween::SetEase(AnimationCurvePtr curve) {
  // A null curve makes Eased fall back to the ease set before.
  if (auto s = state_.lock()) s->easeCurve = std::move(curve);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Ignored once the start value has been captured, because a delay in mid-motion would freeze the
  // tween. Negative delays become 0.
  if (auto s = state_.lock(); s && !s->started) s->delayLeft = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaledTime) {
  if (auto s = state_.lock()) s->unscaled = unscaledTime;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto s = state_.lock()) {
    // Any negative count means endless, and 0 is raised to 1.
    s->loops = loops < 0 ? -1 : std::max(1, loops);
    s->loopType = type;
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  // Holds one callback: a second call replaces the first.
  if (auto s = state_.lock(); s && !s->done) s->onComplete = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  auto s = state_.lock();
  if (!s || s->done) return;
  // Completing writes the end value and runs the callback; otherwise the target stays as last
  // written and no callback runs.
  if (complete)
    TweenRunner::Finish(*s);
  else
    s->done = true;
}

bool Tween::IsActive() const {
  auto s = state_.lock();
  return s && !s->done && s->target;
}

float Tween::Elapsed() const {
  auto s = state_.lock();
  // Counts within the current cycle and leaves out the delay, so it drops back at each loop.
  return s ? static_cast<float>(s->elapsed) : 0.0f;
}

int Tween::Kill(Transform& target, bool complete) {
  AnimSystem* system = FindAnimSystem("Tween::Kill");
  return system ? system->tweens().KillTarget(&target.gameObject(), complete) : 0;
}

bool Tween::IsTweening(const Transform& target) {
  AnimSystem* system = FindAnimSystem("Tween::IsTweening");
  return system && system->tweens().HasTarget(&target.gameObject());
}

int Tween::ActiveCount() {
  AnimSystem* system = FindAnimSystem("Tween::ActiveCount");
  return system ? system->tweens().Count() : 0;
}

Tween DOMove(Transform& target, const Vec3& position, float duration) {
  return TweenFactory::Make(target.gameObject(), TweenKind::Move, "DOMove", duration,
                            [&](TweenState& s) { s.to = position; });
}

Tween DOLocalMove(Transform& target, const Vec3& localPosition, float duration) {
  return TweenFactory::Make(target.gameObject(), TweenKind::LocalMove, "DOLocalMove", duration,
                            [&](TweenState& s) { s.to = localPosition; });
}

Tween DOScale(Transform& target, const Vec3& scale, float duration) {
  return TweenFactory::Make(target.gameObject(), TweenKind::Scale, "DOScale", duration,
                            [&](TweenState& s) { s.to = scale; });
}

Tween DOScale(Transform& target, float uniformScale, float duration) {
  return DOScale(target, Vec3(uniformScale), duration);
}

Tween DORotateQuaternion(Transform& target, const Quat& rotation, float duration) {
  return TweenFactory::Make(target.gameObject(), TweenKind::Rotate, "DORotate", duration,
                            [&](TweenState& s) { s.toQ = rotation; });
}

// The angles become a quaternion, so only the final orientation counts: from 0 to 270 degrees
// about one axis turns 90 degrees backwards, and a full 360 does not move.
Tween DORotate(Transform& target, const Vec3& eulerDegrees, float duration) {
  return DORotateQuaternion(target, EulerToQuat(eulerDegrees), duration);
}

Tween DOLocalRotateQuaternion(Transform& target, const Quat& rotation, float duration) {
  return TweenFactory::Make(target.gameObject(), TweenKind::LocalRotate, "DOLocalRotate", duration,
                            [&](TweenState& s) { s.toQ = rotation; });
}

Tween DOLocalRotate(Transform& target, const Vec3& eulerDegrees, float duration) {
  return DOLocalRotateQuaternion(target, EulerToQuat(eulerDegrees), duration);
}

// The owner is not written to; it ties the tween to its lifetime and lets Kill find it. Both
// numbers travel in the x of from and to, and Capture leaves them alone.
Tween DOFloat(GameObject& owner, float from, float to, float duration, std::function<void(float)> apply) {
  return TweenFactory::Make(owner, TweenKind::Float, "DOFloat", duration, [&](TweenState& s) {
    s.from = Vec3(from);
    s.to = Vec3(to);
    s.apply = std::move(apply);
  });
}

}  // namespace engine
