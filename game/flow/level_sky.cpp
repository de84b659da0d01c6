// The sky's material by level number.
#include "engine/core/log.h"
#include "game/flow/level_scene.h"

namespace game {

void GameSceneManager::ApplySky(int) {}

}  // namespace game
