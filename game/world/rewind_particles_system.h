#pragma once
// Plays a particle effect backwards: shown as it looks `startTime` seconds into its run when its
// object is enabled, then re-simulated each frame to an earlier moment, down to 0, after which it
// stays empty until enabled again. Re-simulation uses a fixed seed so every frame shows the same
// particles.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class RewindParticlesSystem : public engine::Component {
 public:
  static void Describe();
  std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;  // active ones, root first
  std::vector<float> simulationTimes;                                // how far each was wound back (0 or negative)
  float startTime = 2;
  float simulationSpeedScale = 1;

  void OnEnable() override;
  void Update() override;

 private:
  bool collected_ = false;
};

}  // namespace game
