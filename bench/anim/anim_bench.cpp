// Anim costs per frame: curve evaluation, 200 looping tweens, and 50 animators playing a clip of
// three property curves on a child each.
#include <benchmark/benchmark.h>

#include "engine/anim/anim.h"
#include "engine/anim/animator.h"
#include "engine/anim/curve.h"
#include "engine/anim/tween.h"
#include "engine/core/app.h"
#include "engine/core/objects.h"

using namespace engine;

namespace {

void BM_CurveEvaluate(benchmark::State& state) {
  AnimationCurve c({{0, 0, 0, 4}, {0.2f, 1.1f, 0, 0}, {0.35f, 0.95f, 0, 0}, {0.5f, 1, 0, 0}});
  // The keys end at 0.5 and t passes that on the 37th step (37 x 0.0137 = 0.507), so from then on
  // samples go through the wrap.
  c.postWrapMode = WrapMode::PingPong;
  float t = 0, sum = 0;
  for (auto _ : state) {
    t += 0.0137f;
    sum += c.Evaluate(t);
  }
  // Keeps the sum in use; otherwise the optimizer could drop the loop's work.
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_CurveEvaluate);

void BM_Frame200Tweens(benchmark::State& state) {
  App app(AppConfig{.fixedFrameTime = 1.0f / 60.0f});
  InstallAnim(app);
  app.NewScene("Bench");
  // A move and a rotation on each object make 400 tweens. At 60 steps a second their loops last 30
  // and 42 steps, so the two kinds mostly restart on different steps.
  for (int i = 0; i < 200; ++i) {
    GameObject* o = CreateObject("t");
    DOLocalMove(o->transform(), {1, 2, 3}, 0.5f).SetLoops(-1, LoopType::Yoyo);
    DORotate(o->transform(), {0, 170, 0}, 0.7f).SetLoops(-1);
  }
  // Only the steps are timed; the scene is built before the loop.
  for (auto _ : state) app.Step();
}
BENCHMARK(BM_Frame200Tweens)->Unit(benchmark::kMicrosecond);

void BM_Frame50Animators(benchmark::State& state) {
  App app(AppConfig{.fixedFrameTime = 1.0f / 60.0f});
  InstallAnim(app);
  app.NewScene("Bench");
  for (int i = 0; i < 50; ++i) {
    GameObject* o = CreateObject("a");
    // The curves below address this child by its name, so the two must match.
    CreateObject("Model", &o->transform());
    auto* a = o->AddComponent<Animator>();
    // One loop of the clip is 36 steps of 1/60 s, and 50 animators with three curves each give 150
    // curves.
    a->states = {
        {.name = "Run",
         .clip = {.length = 0.6f,
                  .loop = true,
                  .curves = {{"Model", AnimatedProperty::LocalPositionY, AnimationCurve::EaseInOut(0, 0, 0.6f, 0.2f)},
                             {"Model", AnimatedProperty::LocalEulerAnglesZ, AnimationCurve::Linear(0, -5, 0.6f, 5)},
                             {"Model", AnimatedProperty::LocalScaleY, AnimationCurve::Linear(0, 1, 0.6f, 1.1f)}}}}};
  }
  for (auto _ : state) app.Step();
}
BENCHMARK(BM_Frame50Animators)->Unit(benchmark::kMicrosecond);

}  // namespace
