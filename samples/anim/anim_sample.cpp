// engine/anim in one screen: a shared curve and its wrap modes, tweens with eases, a chained
// tween, killing a transform's tweens, and an animator driven by a trigger.
#include "engine/anim/anim.h"
#include "engine/anim/animator.h"
#include "engine/anim/curve.h"
#include "engine/anim/tween.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"

using namespace engine;

int main() {
  App app(AppConfig{.fixedFrameTime = 1.0f / 60.0f});
  InstallAnim(app);
  app.NewScene("Sample");

  // Curves: Hermite keys (time, value, inTangent, outTangent); holders share one wrap mode.
  AnimationCurvePtr pop = AnimationCurve::Make({{0, 0, 0, 4}, {0.3f, 1.1f, 0, 0}, {0.5f, 1, 0, 0}});
  AnimationCurvePtr sameCurve = pop;
  pop->postWrapMode = WrapMode::PingPong;
  LogInfoF("curve: {} keys, v(0.15) = {:.3f}, ping-pong v(0.7) = {:.3f}", sameCurve->length(), pop->Evaluate(0.15f),
           sameCurve->Evaluate(0.7f));

  // Tweens: quadratic-out by default; callbacks may chain the next tween.
  GameObject* camera = CreateObject("CameraRoot");
  GameObject* blade = CreateObject("Blade");
  DOLocalMove(camera->transform(), {0, 4.5f, -5}, 0.7f);
  DOLocalRotate(camera->transform(), {7, 0, 0}, 0.7f);  // shortest way
  DOScale(blade->transform(), 3.33f, 0.05f).SetEase(Ease::Linear).OnComplete([blade] {
    DOScale(blade->transform(), 3.3f, 0.05f).SetEase(Ease::Linear);
  });
  Tween drift = DOMove(blade->transform(), {0, 0, 100}, 10).SetEase(pop);
  app.Run(42);
  Tween::Kill(blade->transform());  // stops where it is, no callbacks
  Vec3 c = camera->transform().localPosition();
  LogInfoF("camera at ({}, {}, {}); blade scale {:.2f}; drift still active: {}", c.x, c.y, c.z,
           blade->transform().localScale().x, drift.IsActive());

  // Animator: states of property curves, a trigger, a transition back by exit time.
  auto* anim = blade->AddComponent<Animator>();
  anim->states = {{.name = "Idle", .clip = {.length = 1, .loop = true}},
                  {.name = "Pulse",
                   .clip = {.length = 0.2f,
                            .curves = {{.property = AnimatedProperty::LocalScaleY,
                                        .curve = AnimationCurve::EaseInOut(0, 1, 0.2f, 2)}}}}};
  anim->transitions = {{.from = "Idle", .to = "Pulse", .trigger = "Blow"},
                       {.from = "Pulse", .to = "Idle", .hasExitTime = true}};
  anim->SetEnabled(false);
  anim->SetEnabled(true);  // enabling starts the entry state
  app.Step();
  anim->SetTrigger("Blow");
  app.Run(7);
  LogInfoF("animator in \"{}\", scale y {:.2f}", anim->currentStateName(), blade->transform().localScale().y);
  app.Run(10);
  LogInfoF("animator back in \"{}\"", anim->currentStateName());
  return 0;
}
