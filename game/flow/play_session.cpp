// The definitions behind game/common/play_session.h: the lower floors' one way up to the game
// manager, the level scene, the camera and the play screen.
#include "game/common/play_session.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/ui/image.h"
#include "game/flow/camera_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_scene.h"
#include "game/flow/play_ui.h"
#include "game/interface/toast.h"
#include "game/world/end.h"
#include "game/world/player.h"

namespace game {

// Without a game manager the answer is false, the same as in the phases outside play.
bool IsPlayPhase() {
  GameManager* gm = GameManager::TryInstance();
  return gm && gm->gp == GamePhase::Play;
}

// An empty result means there is no game manager; 0 means there is one whose level has not started
// yet.
std::optional<int> RunningLevel() {
  if (GameManager* gm = GameManager::TryInstance()) return gm->curLevel;
  return std::nullopt;
}

// Both of those cases become 1, so callers get a usable level number, 1 or higher.
int CurrentLevel() {
  const std::optional<int> level = RunningLevel();
  return level && *level > 0 ? *level : 1;
}

// The manager's own reference is tried first; the scene search covers a missing manager or an
// unset player field.
engine::GameObject* PlayerObject() {
  if (GameManager* gm = GameManager::TryInstance())
    if (Player* p = gm->player.get()) return &p->gameObject();
  Player* p = engine::FindObjectOfType<Player>();
  return p ? &p->gameObject() : nullptr;
}

engine::GameObject* LevelObject() {
  GameSceneManager* scene = GameSceneManager::TryInstance();
  return scene ? scene->path.get() : nullptr;
}

// Null when there is no level scene or when the last build found no finale, so callers must check.
engine::GameObject* LevelFinaleObject() {
  GameSceneManager* scene = GameSceneManager::TryInstance();
  End* end = scene ? scene->end.get() : nullptr;
  return end ? &end->gameObject() : nullptr;
}

void DeclareGameEnd(bool isVictory) {
  if (GameManager* gm = GameManager::TryInstance()) {
    gm->GameEnd(isVictory);
    return;
  }
  engine::LogErrorF("GameEnd({}): no game manager in the scene", isVictory);
}

// False means that nothing was paid. The text in what only names the payer in the log line.
bool PayMoney(int amount, std::string_view what) {
  if (GameManager* gm = GameManager::TryInstance()) {
    gm->AddMoney(amount);
    return true;
  }
  engine::LogErrorF("{}: no game manager to pay {} into", what, amount);
  return false;
}

// The result tells only that a game manager was there to take the request, not that the next level
// has loaded. ReloadRunningLevel answers the same way.
bool GoToNextLevel() {
  GameManager* gm = GameManager::TryInstance();
  if (gm) gm->NextLevel();
  return gm != nullptr;
}

bool ReloadRunningLevel() {
  GameManager* gm = GameManager::TryInstance();
  if (gm) gm->ReloadLevel();
  return gm != nullptr;
}

void StretchCamera(float exp) {
  if (CameraManager* cam = CameraManager::TryInstance()) cam->SetStretch(exp);
}

void CutCameraToFinale() {
  if (CameraManager* cam = CameraManager::TryInstance()) {
    cam->isFollowTaget = false;
    cam->CutCamera();
  }
}

// Needs the manager, its play screen and the icon in turn; null if one of them is missing.
engine::Transform* MoneyIcon() {
  GameManager* gm = GameManager::TryInstance();
  PlayUI* ui = gm ? gm->playUI.get() : nullptr;
  return ui && ui->moneyIcon ? &ui->moneyIcon->transform() : nullptr;
}

void ShowToast(const std::string& text, float duration) { ToastManager::Show(text, duration); }

}  // namespace game
