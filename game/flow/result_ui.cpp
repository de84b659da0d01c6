#include "game/flow/result_ui.h"

#include "engine/core/game_object.h"
#include "game/flow/game_manager.h"
#include "game/interface/audio_manager.h"

namespace game {

void ResultUI::ShowResult() { gameObject().SetActive(true); }

void ResultUI::Retry() {
  TapSound();
  GameManager::Instance().ReloadLevel();
}

}  // namespace game
