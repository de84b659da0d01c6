#pragma once
// UIAnimation: drives one property of an interface element (world or local position, local scale,
// world Euler angles, or its image's alpha) along an authored curve whose values are blend factors
// between `initialV3` and `targetV3` (or the two alphas). Plays forwards each time the element
// becomes active (when `enable`), can play backwards and then hide the element, or just hide it.
//
// Hazards kept on purpose, because authored content relies on them:
//   - the curve is shared: setting the move type on activation changes its after-last-key wrap mode
//     for every holder of the same curve;
//   - starting a routine never stops one already running, so overlapping plays each write the
//     property every frame;
//   - a negative factor negates the whole interpolated vector (see UiBlend), which is a straight
//     continuation below the initial value only when that value is zero.
#include <array>
#include <string_view>

#include "engine/anim/curve.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

enum class AnimationType : int32_t {
  Position = 0,      // world position, written as initialV3 + value
  LocalPositon = 1,  // (sic) local position
  LocalScale = 2,
  LocalRotation = 3,  // written as world-space Euler degrees despite the name
  Alpha = 4,          // alpha of the image widget on the same element
};
// Names by value, as scene files write them.
inline constexpr std::array<std::string_view, 5> kAnimationTypeNames = {"Position", "LocalPositon", "LocalScale",
                                                                        "LocalRotation", "Alpha"};

enum class AnimationMoveType : int32_t {
  Clamp = 0,     // forward play lasts until the last key
  PingPong = 1,  // forward play lasts 999 s, the curve running back and forth
  Loop = 2,      // forward play lasts 999 s, the curve repeating
};
inline constexpr std::array<std::string_view, 3> kAnimationMoveTypeNames = {"Clamp", "PingPong", "Loop"};

// The vector a blend factor gives between `initial` and `target`: a straight line through both for
// a ≥ 0 (unbounded above 1); for a < 0 the negation of the interpolation at |a| clamped to 1.
// NaN counts as 0 so that a broken curve cannot poison a transform.
engine::Vec3 UiBlend(const engine::Vec3& initial, const engine::Vec3& target, float a);
// The alpha a blend factor gives: the factor clamped to 0 … 1, so overshoot lands on `target`.
float UiBlendAlpha(float initial, float target, float a);

class UIAnimation : public engine::Component {
 public:
  static void Describe();
  // Forward plays that never reach their last key (PingPong, Loop) end after this long.
  static constexpr float kEndlessSeconds = 999.0f;

  engine::AnimationCurvePtr animationCurveShow;
  engine::AnimationCurvePtr animationCurveHide;  // kept with the component; nothing plays it
  AnimationType animationType = AnimationType::Position;
  AnimationMoveType animationMoveType = AnimationMoveType::Clamp;
  engine::Vec3 initialV3{0};
  engine::Vec3 targetV3{0};
  engine::Vec3 localInitialV3{0};  // the local position at creation; nothing reads it afterwards
  float initialAlpha = 0;
  float targetAlpha = 0;
  bool enable = true;   // play forwards on every activation
  bool delay = false;   // editor-set; nothing reads it
  float delayTime = 0;  // editor-set; nothing reads it

  // Plays forwards `waitTime` seconds from now, through a delayed call; nothing (and nothing
  // remembered) when the element's own active flag is off.
  void ShowAnimation(float waitTime);
  // Plays backwards from the last key and then hides the element (Clamp curves only).
  void InvertedUIAnimation();
  // Hides the element one frame from now.
  void HideUI();
  // Replaces the curve; with `play`, ShowAnimation(0).
  void SetAnimationCurve(engine::AnimationCurvePtr curve, bool play);
  // Replaces type, curve and both vectors; with `play`, a forward play after `delayTime` seconds
  // whatever the active flag (a start that comes due on an inactive element does nothing).
  void SetAnimationCurve(engine::AnimationCurvePtr curve, AnimationType type, const engine::Vec3& initial,
                         const engine::Vec3& target, bool play, float delayTime);

  void Awake() override;
  void OnEnable() override;

  // The delayed calls find this by name; public only for the type's method listing.
  void ShowUIAnimaition();

 private:
  engine::Routine ShowUIAnimationFromCurve();
  engine::Routine InvertedUIAnimationFromCurve();
  engine::Routine HideUIAnimationFromCurve();
  void Write(float factor);
};

}  // namespace game
