/*
 * Gives each particle test a fresh App with the render and particle modules and an empty scene.
 * Spray adds a stopped, fixed-seed system whose fields a test may override before starting it with
 * Play and app frames or with Simulate. SameParticles then compares two systems that reached a
 * state by different routes.
 */
#pragma once
// A scene with the particles module and a helper that builds a typical cut spray.
#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/objects.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particles.h"
#include "engine/render/render.h"

namespace particles_test {

using namespace engine;

constexpr float kDt = 1.0f / 60.0f;

class ParticleScene : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallRender(app);
    InstallParticles(app);
    app.NewScene("Test");
  }

  // Random ranges everywhere, a steady rate, a burst, gravity and lifetime curves.
  ParticleSystem* Spray(const char* name = "Spray", int seed = 42, Transform* parent = nullptr) {
    GameObject* o = CreateObject(name, parent);
    auto* s = o->AddComponent<ParticleSystem>();
    // A system plays on awake by default, so it is stopped before its fields are set; nothing is
    // emitted until the test starts it.
    s->Stop();
    s->playOnAwake = false;
    s->useAutoRandomSeed = false;
    s->randomSeed = seed;
    s->duration = 0.6f;
    s->looping = true;
    s->startLifetime = {0.3f, 1.1f};
    s->startSpeed = {1, 4};
    s->startSize = {0.1f, 0.3f};
    s->startRotation = {0, 360};
    s->startColor = RangeColor(Color(1, 0, 0, 1), Color(1, 1, 0, 1));
    s->gravityModifier = 0.7f;
    s->rateOverTime = 37;
    // Two volleys of 3 to 9 in each 0.6 s cycle, at 0.1 and 0.3 s, on top of about 22 from the
    // steady rate.
    s->bursts = {{.time = 0.1f, .minCount = 3, .maxCount = 9, .cycles = 2, .interval = 0.2f}};
    s->shape = {.type = ParticleShapeType::Cone, .radius = 0.2f, .angle = 30};
    s->colorOverLifetime.keys = {{0, Color(1)}, {1, Color(1, 1, 1, 0)}};
    s->sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0.2f);
    return s;
  }

  // The fixed frame time makes app.Run(n) advance n / 60 s whatever the real clock does.
  App app{AppConfig{.fixedFrameTime = kDt}};
};

// Same particles, in the same order, to within rounding of the time sums.
inline ::testing::AssertionResult SameParticles(const ParticleSystem& a, const ParticleSystem& b, float tol = 1e-4f) {
  // Checked first, so the loop can index both lists by one count.
  if (a.particleCount() != b.particleCount())
    return ::testing::AssertionFailure() << a.particleCount() << " particles against " << b.particleCount();
  for (int i = 0; i < a.particleCount(); ++i) {
    const Particle &p = a.particles()[i], &q = b.particles()[i];
    // A tolerance of 0 demands exact equality, which tests use for equal seeds.
    if (glm::length(p.position - q.position) > tol || std::abs(p.size - q.size) > tol ||
        glm::length(p.color - q.color) > tol || std::abs(p.rotation - q.rotation) > tol)
      return ::testing::AssertionFailure()
             << "particle " << i << " differs: (" << p.position.x << ", " << p.position.y << ", " << p.position.z
             << ") against (" << q.position.x << ", " << q.position.y << ", " << q.position.z << ")";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace particles_test
