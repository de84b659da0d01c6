/*
 * Animates one property of an interface element by reading a curve against unscaled time and using
 * its value as a blend factor. Activation, a direct call or a delayed call by name starts a
 * routine, which advances its own clock once a frame and passes the curve's value to Write; Write
 * picks the property from the animation type. The settings stay in the component's fields and are
 * read while playing, so changing them affects a play already under way. The backward and hide
 * routines finish by deactivating the element.
 */
#include "game/interface/ui_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"

namespace game {

using engine::Vec3;

Vec3 UiBlend(const Vec3& initial, const Vec3& target, float a) {
  if (std::isnan(a)) a = 0;
  // With initial 10 and target 20 on one axis, a factor of 0.5 gives 15 and 1.5 gives 20 + 10 *
  // 0.5 = 25. A factor of -0.5 gives -(10 + 5) = -15, and anything at or below -1 gives -20.
  if (a >= 0 && a <= 1) return initial + (target - initial) * a;
  if (a > 1) return target + (target - initial) * (a - 1);
  return -(initial + (target - initial) * std::min(-a, 1.0f));
}

float UiBlendAlpha(float initial, float target, float a) {
  if (std::isnan(a)) a = 0;
  return initial + (target - initial) * std::clamp(a, 0.0f, 1.0f);
}

namespace {

engine::WrapMode WrapFor(AnimationMoveType type) {
  switch (type) {
    case AnimationMoveType::PingPong: return engine::WrapMode::PingPong;
    case AnimationMoveType::Loop: return engine::WrapMode::Loop;
    case AnimationMoveType::Clamp: break;
  }
  // Reached for Clamp and also for a number outside the enum.
  return engine::WrapMode::Clamp;
}

// A curve needs two keys to span any time; a missing curve is refused here as well.
bool Playable(const engine::AnimationCurvePtr& curve) { return curve && curve->length() >= 2; }

}  // namespace

void UIAnimation::Awake() { localInitialV3 = transform().localPosition(); }

void UIAnimation::OnEnable() {
  if (!enable) return;
  // Activation is the one place where the wrap mode is set. A curve assigned while the element is
  // active is not given the mode of the current move type until the next activation.
  if (animationCurveShow) animationCurveShow->postWrapMode = WrapFor(animationMoveType);
  StartRoutine(ShowUIAnimationFromCurve());
}

void UIAnimation::ShowAnimation(float waitTime) {
  if (!gameObject().activeSelf()) return;
  // The method is looked up by this string, so its spelling must match the name registered in
  // Describe.
  Invoke("ShowUIAnimaition", waitTime);
}

void UIAnimation::InvertedUIAnimation() { StartRoutine(InvertedUIAnimationFromCurve()); }

void UIAnimation::HideUI() { StartRoutine(HideUIAnimationFromCurve()); }

void UIAnimation::SetAnimationCurve(engine::AnimationCurvePtr curve, bool play) {
  animationCurveShow = std::move(curve);
  if (play) ShowAnimation(0);
}

void UIAnimation::SetAnimationCurve(engine::AnimationCurvePtr curve, AnimationType type, const Vec3& initial,
                                    const Vec3& target, bool play, float delaySeconds) {
  animationType = type;
  animationCurveShow = std::move(curve);
  initialV3 = initial;
  targetV3 = target;
  // The delayed call carries no arguments. The play uses whatever type, curve and vectors the
  // fields hold when it comes due, so a change made before then applies to it.
  if (play) Invoke("ShowUIAnimaition", delaySeconds);
}

void UIAnimation::ShowUIAnimaition() {
  // A start that comes due after the element was hidden has nothing to animate; skipping it here
  // keeps the engine's "routine on an inactive object" error out of the log.
  if (!gameObject().activeInHierarchy()) return;
  StartRoutine(ShowUIAnimationFromCurve());
}

void UIAnimation::Write(float factor) {
  engine::Transform& t = transform();
  switch (animationType) {
    // The initial vector is added on top of the blend: with initial x 5 and target x 2, factor 0
    // writes 10 and factor 1 writes 7. The other vector cases write the blend alone.
    case AnimationType::Position: t.SetPosition(initialV3 + UiBlend(initialV3, targetV3, factor)); return;
    case AnimationType::LocalPositon: t.SetLocalPosition(UiBlend(initialV3, targetV3, factor)); return;
    case AnimationType::LocalScale: t.SetLocalScale(UiBlend(initialV3, targetV3, factor)); return;
    case AnimationType::LocalRotation: t.SetEulerAngles(UiBlend(initialV3, targetV3, factor)); return;
    case AnimationType::Alpha: {
      // Looked up on every step: the widget may be added or swapped while the animation runs.
      if (auto* image = gameObject().GetComponent<engine::Image>())
        image->SetAlpha(UiBlendAlpha(initialAlpha, targetAlpha, factor));
      return;
    }
  }
}

engine::Routine UIAnimation::ShowUIAnimationFromCurve() {
  if (!Playable(animationCurveShow)) co_return;
  // The length is fixed at the start: a curve swapped in mid-play is evaluated from then on, but
  // the play still ends at the first curve's last key time.
  const float goal = animationMoveType == AnimationMoveType::Clamp ? animationCurveShow->lastTime() : kEndlessSeconds;
  float clock = 0;
  while (clock < goal) {
    // The clock moves before the curve is read, so the first value written is one frame in and the
    // last may lie past the goal. With a last key at 0.5 s and frames of 0.2 s the reads are at
    // 0.2, 0.4 and 0.6; clamped wrapping turns the last into the final key's value.
    clock += engine::Time::UnscaledDeltaTime();
    // The field is read again every step: SetAnimationCurve may swap the curve mid-play.
    if (!animationCurveShow) co_return;
    Write(animationCurveShow->Evaluate(clock));
    co_await engine::NextFrame();
  }
  co_await engine::NextFrame();
}

engine::Routine UIAnimation::InvertedUIAnimationFromCurve() {
  if (!Playable(animationCurveShow)) {
    engine::LogInfo("时间过短");
    co_return;
  }
  // The repeating types are refused because their forward play has no last key to run back from.
  // The element then stays active, as it does when the curve is unusable.
  if (animationMoveType != AnimationMoveType::Clamp) {
    engine::LogInfo("AnimationType类型不对");
    co_return;
  }
  float clock = animationCurveShow->lastTime();
  while (clock > 0) {
    // The clock is reduced before the read, so the last read falls at or below time 0, and the
    // element is hidden one frame after that value is written.
    clock -= engine::Time::UnscaledDeltaTime();
    if (!animationCurveShow) co_return;
    Write(animationCurveShow->Evaluate(clock));
    co_await engine::NextFrame();
  }
  // Deactivation ends this routine too; nothing may follow it.
  gameObject().SetActive(false);
}

engine::Routine UIAnimation::HideUIAnimationFromCurve() {
  co_await engine::NextFrame();
  gameObject().SetActive(false);
}

void UIAnimation::Describe() {
  auto& reg = engine::ComponentRegistry::Get();
  // The name lists are indexed by enum value, so the order of the names and the enum's numbers
  // must change together.
  reg.RegisterEnum<AnimationType>("AnimationType", {kAnimationTypeNames.begin(), kAnimationTypeNames.end()});
  reg.RegisterEnum<AnimationMoveType>("AnimationMoveType",
                                      {kAnimationMoveTypeNames.begin(), kAnimationMoveTypeNames.end()});
  reg.Register<UIAnimation>("UIAnimation")
      .Field("animationCurveShow", &UIAnimation::animationCurveShow)
      .Field("animationCurveHide", &UIAnimation::animationCurveHide)
      .Field("animationType", &UIAnimation::animationType)
      .Field("animationMoveType", &UIAnimation::animationMoveType)
      .Field("initialV3", &UIAnimation::initialV3)
      .Field("targetV3", &UIAnimation::targetV3)
      .Field("localInitialV3", &UIAnimation::localInitialV3)
      .Field("initialAlpha", &UIAnimation::initialAlpha)
      .Field("targetAlpha", &UIAnimation::targetAlpha)
      .Field("enable", &UIAnimation::enable)
      .Field("delay", &UIAnimation::delay)
      .Field("delayTime", &UIAnimation::delayTime)
      .Method("ShowAnimation", &UIAnimation::ShowAnimation)
      .Method("ShowUIAnimaition", &UIAnimation::ShowUIAnimaition)
      .Method("InvertedUIAnimation", &UIAnimation::InvertedUIAnimation)
      .Method("HideUI", &UIAnimation::HideUI);
}

}  // namespace game
