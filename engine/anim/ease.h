#pragma once
// Easing functions for tweens: progress 0 … 1 in, eased progress out. Every ease maps 0 to 0 and
// 1 to 1; Back and Elastic overshoot in between. Registered as the enum "Ease" so JSON fields can
// name one ("OutBack").
namespace engine {

// Grouped in threes (in, out, in and out), as the curve families are named.
// clang-format off
enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  InElastic, OutElastic, InOutElastic,
};
// clang-format on

// `t` outside 0 … 1 is clamped.
float EvaluateEase(Ease ease, float t);

}  // namespace engine
