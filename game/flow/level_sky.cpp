// The sky's material by level number.
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "game/flow/level_scene.h"

namespace game {

// One material is picked per level number and the list wraps: with 3 skies, level 5 gives index 4
// % 3 = 1. The empty check must come before CycleIndex, which divides by the size.
void GameSceneManager::ApplySky(int curLevel) {
  if (!skyBox) {
    engine::LogError("GameSceneManager: skyBox is not assigned; the sky keeps its material");
    return;
  }
  if (skys.empty()) {
    engine::LogError("GameSceneManager: no sky materials (field \"skys\"); the sky keeps its material");
    return;
  }
  skyBox->SetSharedMaterial(skys[static_cast<size_t>(CycleIndex(curLevel, static_cast<int>(skys.size())))]);
}

}  // namespace game
