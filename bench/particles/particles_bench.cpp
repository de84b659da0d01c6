// Particle cost per frame: five looping systems kept at about 500 live particles each, stepped
// at 60 frames per second, with and without building the renderers' quads. No GL: the quads are
// built on the CPU exactly as a frame does and handed to nobody.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/particles/particle_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particles.h"

using namespace engine;

namespace {

struct Scene {
  App app{AppConfig{.fixedFrameTime = 1.0f / 60.0f}};
  std::vector<ParticleSystem*> systems;
  std::vector<ParticleSystemRenderer*> renderers;

  Scene() {
    InstallParticles(app);
    app.NewScene("Bench");
    for (int i = 0; i < 5; ++i) {
      GameObject* o = CreateObject("Spray");
      o->transform().SetPosition({static_cast<float>(i), 0, 0});
      auto* s = o->AddComponent<ParticleSystem>();
      s->useAutoRandomSeed = false;
      s->randomSeed = i + 1;
      s->startLifetime = {0.8f, 1.2f};  // 500 per second × 1 s on average: about 500 alive
      s->rateOverTime = 500;
      s->startSpeed = {1, 5};
      s->startSize = {0.1f, 0.3f};
      s->startRotation = {0, 360};
      s->startColor = RangeColor(Color(1, 0, 0, 1), Color(1, 1, 0, 1));
      s->gravityModifier = 1;
      s->shape = {.type = ParticleShapeType::Sphere, .radius = 0.2f};
      s->colorOverLifetime.keys = {{0, Color(1)}, {1, Color(1, 1, 1, 0)}};
      s->sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0.2f);
      systems.push_back(s);
      renderers.push_back(o->AddComponent<ParticleSystemRenderer>());
    }
    app.Run(90);  // reach the steady state
  }
};

void BM_Update5x500(benchmark::State& state) {
  Scene scene;
  const double dt = 1.0 / 60.0;
  int alive = 0;
  for (auto _ : state) {
    for (ParticleSystem* s : scene.systems) s->Advance(dt);
    alive = 0;
    for (ParticleSystem* s : scene.systems) alive += s->particleCount();
    benchmark::DoNotOptimize(alive);
  }
  state.counters["particles"] = alive;
}
BENCHMARK(BM_Update5x500)->Unit(benchmark::kMicrosecond);

void BM_UpdateAndQuads5x500(benchmark::State& state) {
  Scene scene;
  const double dt = 1.0 / 60.0;
  const Quat camera = EulerToQuat({15, 30, 0});
  for (auto _ : state) {
    for (ParticleSystem* s : scene.systems) s->Advance(dt);
    for (ParticleSystemRenderer* r : scene.renderers) r->BuildMesh(camera);
    benchmark::DoNotOptimize(scene.renderers.back()->mesh()->positions.data());
  }
  int alive = 0;
  for (ParticleSystem* s : scene.systems) alive += s->particleCount();
  state.counters["particles"] = alive;
}
BENCHMARK(BM_UpdateAndQuads5x500)->Unit(benchmark::kMicrosecond);

}  // namespace
