#pragma once
// Internal to engine/particles: the system that advances every playing particle system once per
// frame after LateUpdate, then queues the particle renderers' quads for the render phase: one draw
// per material, layer and sorting order, every quad within the frame's budget of blended screen
// (particles.h), and keeps what that frame drew for GetParticleFrameStats.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/mesh.h"
#include "engine/core/system.h"
#include "engine/particles/particles.h"

namespace engine {

class ParticleSystem;
class ParticleSystemRenderer;

class ParticleUpdater final : public System {
 public:
  void OnLateUpdateDone() override;
  // Components register at Awake; destroyed ones drop out by themselves.
  void Track(ParticleSystem& system);
  void Track(ParticleSystemRenderer& renderer);

  ParticleBudget budget;
  const ParticleFrameStats& stats() const { return stats_; }

 private:
  ParticleFrameStats stats_;
  std::vector<float> widths_;  // scratch: this frame's on-screen widths, kept to avoid an allocation
  std::vector<Ref<ParticleSystem>> systems_;
  std::vector<Ref<ParticleSystemRenderer>> renderers_;
  // This frame's merged quads of systems that share a material, layer and sorting order.
  std::vector<MeshPtr> batchMeshes_;
};

// The width (pixels) to cap on-screen particles at so that the squares of `widths` sum to at
// most `budget` pixels, never below `floor`; 0 when they fit uncapped. Sorts `widths`.
float ParticleWidthCap(std::vector<float>& widths, double budget, float floor);

// The running app's updater; null (after an assertion in debug builds and a log line naming
// `caller`) when InstallParticles was never called.
ParticleUpdater* FindParticleUpdater(const char* caller);

}  // namespace engine
