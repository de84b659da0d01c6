#pragma once
// engine/anim: animation curves (curve.h), eases (ease.h), tweens (tween.h), the Animator
// component (animator.h) and the colour hook other modules implement (animated_color.h).
//
//   engine::InstallAnim(app);
//   DOLocalMove(camera, {0, 4.5f, -5}, 0.7f);            // quadratic-out by default
//   animator->SetTrigger("Blow");
//
// Animators and tweens advance in the frame's tween phase, animators first, so a tween on the same
// transform has the last word in a frame.
namespace engine {

class App;

// Registers the component type "Animator", the records "AnimationCurve", "Keyframe" and the
// animator's records, the enums "WrapMode" and "Ease", the curve resource loader (".json"), and
// adds the anim system to `app`. Calling it again (for the same or a new app) is harmless.
void InstallAnim(App& app);

}  // namespace engine
