/*
 * Plays particle effects backwards by simulating them anew each frame up to an earlier moment.
 * OnEnable gathers the systems once and zeroes their offsets, and Update then lowers each offset
 * and redraws its system at startTime plus that offset.
 */
#include "game/world/rewind_particles_system.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/particles/particle_system.h"

namespace game {

void RewindParticlesSystem::OnEnable() {
  // Both vectors are sized here once and share an index; re-enabling only resets the offsets.
  if (!collected_) {
    collected_ = true;
    for (engine::ParticleSystem* s : gameObject().GetComponentsInChildren<engine::ParticleSystem>(false))
      particleSystems.emplace_back(s);
    simulationTimes.assign(particleSystems.size(), 0.0f);
  }
  std::fill(simulationTimes.begin(), simulationTimes.end(), 0.0f);
  if (particleSystems.empty() || !particleSystems[0]) {
    engine::LogErrorF("RewindParticlesSystem on \"{}\": no active ParticleSystem to rewind", gameObject().name);
    return;
  }
  particleSystems[0]->Simulate(startTime, true, false, true);
}

void RewindParticlesSystem::Update() {
  if (particleSystems.empty() || !particleSystems[0]) return;
  particleSystems[0]->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
  for (size_t k = particleSystems.size(); k-- > 0;) {
    engine::ParticleSystem* s = particleSystems[k].get();
    if (!s) continue;
    const bool autoSeed = s->useAutoRandomSeed;
    // The seed must stay the same between frames, or each new simulation would scatter the
    // particles differently.
    s->useAutoRandomSeed = false;
    s->Play(false);
    const float dt = s->useUnscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    // With startTime 2 and both speeds 1, half a second brings the offset to -0.5 and t to 1.5.
    simulationTimes[k] -= dt * s->simulationSpeed * simulationSpeedScale;
    const float t = startTime + simulationTimes[k];
    s->Simulate(t, false, false, true);
    s->useAutoRandomSeed = autoSeed;
    // Rewound past its beginning, the system is cleared and shows nothing.
    if (t < 0) {
      s->Play(false);
      s->Stop(false, engine::ParticleStopBehavior::StopEmittingAndClear);
    }
  }
}

void RewindParticlesSystem::Describe() {
  engine::ComponentRegistry::Get()
      .Register<RewindParticlesSystem>("RewindParticlesSystem")
      .Field("startTime", &RewindParticlesSystem::startTime)
      .Field("simulationSpeedScale", &RewindParticlesSystem::simulationSpeedScale);
}

}  // namespace game
