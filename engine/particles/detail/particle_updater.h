#pragma once
// Internal to engine/particles: the system that advances every playing particle system once per
// frame after LateUpdate, then queues the particle renderers' quads for the render phase: one draw
// per material, layer and sorting order.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/mesh.h"
#include "engine/core/system.h"

namespace engine {

class ParticleSystem;
class ParticleSystemRenderer;

class ParticleUpdater final : public System {
 public:
  void OnLateUpdateDone() override;
  // Components register at Awake; destroyed ones drop out by themselves.
  void Track(ParticleSystem& system);
  void Track(ParticleSystemRenderer& renderer);

 private:
  std::vector<Ref<ParticleSystem>> systems_;
  std::vector<Ref<ParticleSystemRenderer>> renderers_;
  // This frame's merged quads of systems that share a material, layer and sorting order.
  std::vector<MeshPtr> batchMeshes_;
};

// The running app's updater; null (after an assertion in debug builds and a log line naming
// `caller`) when InstallParticles was never called.
ParticleUpdater* FindParticleUpdater(const char* caller);

}  // namespace engine
