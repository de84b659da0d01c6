// engine/particles in one screen: a seeded spray with ranges, a burst, a shape, gravity and
// lifetime curves; a child system; play, simulate to a time, stop with children; the renderer's
// camera-facing quads.
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/particles/particle_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particles.h"
#include "engine/render/camera.h"
#include "engine/render/render.h"

using namespace engine;

int main() {
  App app(AppConfig{.fixedFrameTime = 1.0f / 60.0f});
  InstallRender(app);
  InstallParticles(app);
  app.NewScene("Sample");
  CreateObject("Main Camera")->AddComponent<Camera>()->transform().SetPosition({0, 1, -10});

  GameObject* effect = CreateObject("Juice");
  auto* spray = effect->AddComponent<ParticleSystem>();
  spray->looping = false;
  spray->duration = 1;
  spray->rateOverTime = 0;
  spray->bursts = {{.time = 0, .minCount = 20, .maxCount = 30}};
  spray->startLifetime = {0.5f, 0.9f};
  spray->startSpeed = {3, 6};
  spray->startSize = 0.2f;
  spray->startColor = RangeColor(Color(1, 0.2f, 0, 1), Color(1, 0.8f, 0, 1));
  spray->gravityModifier = 1;
  spray->shape = {.type = ParticleShapeType::Sphere, .radius = 0.1f};
  spray->colorOverLifetime.keys = {{0, Color(1)}, {1, Color(1, 1, 1, 0)}};
  spray->sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
  effect->AddComponent<ParticleSystemRenderer>()->sortingOrder = 2;

  GameObject* drops = CreateObject("Drops", &effect->transform());
  auto* child = drops->AddComponent<ParticleSystem>();
  child->rateOverTime = 30;
  child->startLifetime = 0.4f;

  spray->Play();  // with children
  app.Run(12);
  LogInfoF("after 0.2 s: {} + {} particles, quads {}", spray->particleCount(), child->particleCount(),
           effect->GetComponent<ParticleSystemRenderer>()->mesh()->positions.size() / 4);

  // The same seed gives the same particles, however time is stepped.
  spray->useAutoRandomSeed = false;
  spray->Simulate(0.3f, false);  // restart, fixed steps, then paused
  const Vec3 first = spray->particles().front().position;
  spray->Simulate(0.3f, false);
  LogInfoF("simulated twice to 0.3 s: same first particle: {}", spray->particles().front().position == first);

  spray->Stop();  // with children: stop emitting and clear
  LogInfoF("stopped: {} + {} particles, playing: {}", spray->particleCount(), child->particleCount(),
           spray->IsPlaying());
  return 0;
}
