/*
 * Looks the game manager up afresh on each call and falls back to a harmless answer when there is
 * none.
 */
#include "game/world/play_context.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/platform/screen.h"
#include "game/flow/game_manager.h"
#include "game/world/player.h"

namespace game {

bool IsPlayPhase() {
  GameManager* gm = GameManager::TryInstance();
  return gm && gm->gp == GamePhase::Play;
}

Player* CurrentPlayer() {
  // A manager whose player is null or not a Player also falls through to the scene search.
  if (GameManager* gm = GameManager::TryInstance())
    if (auto* p = dynamic_cast<Player*>(gm->player.get())) return p;
  return engine::FindObjectOfType<Player>();
}

int CurrentLevel() {
  GameManager* gm = GameManager::TryInstance();
  // A level number of 0 or less also reads as 1.
  return gm && gm->curLevel > 0 ? gm->curLevel : 1;
}

float ScreenWidthPixels() { return static_cast<float>(std::max(1, engine::Screen::width())); }

void DeclareGameEnd(bool isVictory) {
  if (GameManager* gm = GameManager::TryInstance()) {
    gm->GameEnd(isVictory);
    return;
  }
  engine::LogErrorF("GameEnd({}): no game manager in the scene", isVictory);
}

}  // namespace game
