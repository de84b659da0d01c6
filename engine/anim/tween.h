#pragma once
// Tweens: move, scale or rotate a transform (or drive any float) over a duration with an ease.
//
//   DOMove(player.transform(), cutPoint, 2.0f).OnComplete([&] { end.StartCreateFruits(); });
//   DOScale(blade, 3.33f, 0.05f).SetEase(Ease::Linear);
//   Tween::Kill(blade);                       // stops every tween of `blade` where it is
//
// Guarantees:
//   - Tweens advance in the frame's tween phase (after Update, before routines and LateUpdate), on
//     game time unless SetUnscaled(true). A tween created before that phase advances in the same
//     frame; one created during it (in a completion callback) or later advances from the next frame.
//   - Start values are read when the tween starts moving (after its delay), so a tween chained in a
//     completion callback starts from where the previous one left the transform.
//   - With a fixed frame time, a tween of duration D lands exactly on its target on the frame whose
//     summed time reaches D; its OnComplete runs exactly once, right after that last write.
//   - Kill (by handle or by transform) stops a tween without writing anything more and without
//     calling OnComplete, unless asked to complete it.
//   - A tween whose object is destroyed dies silently, without its callback. Tweens keep running on
//     inactive objects.
//   - Rotation tweens take the shortest way between the start and the target rotation.
//   - Without SetEase the ease is Ease::OutQuad (quadratic out: fast start, gentle landing).
// Tweens live in the anim system: call InstallAnim(app) first (engine/anim/anim.h).
#include <functional>
#include <memory>

#include "engine/anim/curve.h"
#include "engine/anim/ease.h"
#include "engine/core/math.h"

namespace engine {

class GameObject;
class Transform;

namespace detail {
struct TweenState;
}

enum class LoopType {
  Restart,  // every cycle runs from the start value to the target
  Yoyo,     // cycles alternate forwards and backwards
};

// A handle to one tween. Copies refer to the same tween; an empty or finished handle ignores every
// call. Setters apply before the tween's first step; calling them later is allowed but odd.
class Tween {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease);
  // The eased progress is the curve's value at the linear progress 0 … 1 (keys usually span 0 … 1).
  Tween& SetEase(AnimationCurvePtr curve);
  Tween& SetDelay(float seconds);
  Tween& SetUnscaled(bool unscaledTime = true);
  // loops: number of cycles (-1: forever, which never completes). OnComplete runs after the last.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Replaces an earlier callback. Runs exactly once, when the tween completes.
  Tween& OnComplete(std::function<void()> callback);

  // Stops the tween; with `complete` it first jumps to its end and calls OnComplete.
  void Kill(bool complete = false);
  bool IsActive() const;  // created, not yet completed or killed
  float Elapsed() const;  // seconds of progress in the current cycle (0 while delayed)

  // Every tween of `target` (including DOFloat tweens owned by its object). Returns how many.
  static int Kill(Transform& target, bool complete = false);
  static bool IsTweening(const Transform& target);
  // Tweens alive in the running app (for tests and diagnostics).
  static int ActiveCount();

 private:
  friend struct TweenFactory;
  explicit Tween(std::weak_ptr<detail::TweenState> state) : state_(std::move(state)) {}
  std::weak_ptr<detail::TweenState> state_;
};

// World position.
Tween DOMove(Transform& target, const Vec3& position, float duration);
Tween DOLocalMove(Transform& target, const Vec3& localPosition, float duration);
// Local scale.
Tween DOScale(Transform& target, const Vec3& scale, float duration);
Tween DOScale(Transform& target, float uniformScale, float duration);
// World rotation, shortest way; the Euler form takes degrees (Z, then X, then Y).
Tween DORotate(Transform& target, const Vec3& eulerDegrees, float duration);
Tween DORotateQuaternion(Transform& target, const Quat& rotation, float duration);
Tween DOLocalRotate(Transform& target, const Vec3& eulerDegrees, float duration);
Tween DOLocalRotateQuaternion(Transform& target, const Quat& rotation, float duration);
// Any float: `apply` receives the value each step. Lives as long as `owner` (a UI fade, a colour).
Tween DOFloat(GameObject& owner, float from, float to, float duration, std::function<void(float)> apply);

}  // namespace engine
