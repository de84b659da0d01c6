/*
 * Opens the result view and replays the level from it; both actions are registered by name beside
 * the two button references.
 */
#include "game/flow/result_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "game/flow/game_manager.h"
#include "game/interface/audio_manager.h"

namespace game {

void ResultUI::ShowResult() { gameObject().SetActive(true); }

// The tap is requested before the reload; without an audio manager TapSound does nothing.
void ResultUI::Retry() {
  TapSound();
  GameManager::Instance().ReloadLevel();
}

void ResultUI::Describe() {
  engine::ComponentRegistry::Get()
      .Register<ResultUI>("ResultUI")
      .Field("retryButton", &ResultUI::retryButton)
      .Field("continueButton", &ResultUI::continueButton)
      .Method("ShowResult", &ResultUI::ShowResult)
      .Method("Retry", &ResultUI::Retry);
}

}  // namespace game
