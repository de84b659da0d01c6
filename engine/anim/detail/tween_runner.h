#pragma once
// Internal to engine/anim: the tween list the anim system advances. Not for other modules.
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/core/handle.h"

namespace engine::detail {

enum class TweenKind { Move, LocalMove, Scale, Rotate, LocalRotate, Float };

struct TweenState {
  TweenKind kind = TweenKind::Move;
  Ref<GameObject> target;
  Vec3 from{0}, to{0};
  Quat fromQ{1, 0, 0, 0}, toQ{1, 0, 0, 0};
  std::function<void(float)> apply;  // Float tweens (from.x → to.x)

  float duration = 0;
  double delayLeft = 0;
  Ease ease = Ease::OutQuad;
  AnimationCurvePtr easeCurve;
  bool unscaled = false;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  std::function<void()> onComplete;

  int cyclesDone = 0;
  double elapsed = 0;    // in the current cycle
  bool started = false;  // start values captured
  bool done = false;     // completed or killed: never written again
};

class TweenRunner {
 public:
  // Tweens added while Advance runs wait for the next Advance.
  void Add(std::shared_ptr<TweenState> state);
  void Advance(float scaledDt, float unscaledDt);
  int KillTarget(const GameObject* target, bool complete);
  bool HasTarget(const GameObject* target) const;
  int Count() const;

  // Jumps to the end of the current run, writes it, marks it done and calls OnComplete.
  static void Finish(TweenState& s);

 private:
  static void Step(TweenState& s, double dt);
  std::vector<std::shared_ptr<TweenState>> active_;
  std::vector<std::shared_ptr<TweenState>> added_;
  bool advancing_ = false;
};

}  // namespace engine::detail
