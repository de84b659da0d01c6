/*
 * Registers the flow component types by calling each class's static Describe, so a field or method
 * is added in the class and not here.
 */
#include "game/flow/flow_types.h"
#include "engine/core/registry.h"
#include "game/flow/camera_depth_mode.h"
#include "game/flow/camera_manager.h"
#include "game/flow/fly_coin.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_scene.h"
#include "game/flow/play_ui.h"
#include "game/flow/prepare.h"
#include "game/flow/result_ui.h"
#include "game/flow/rocker_panel.h"
#include "game/flow/run_progress.h"

namespace game {

// The component types of game/flow; each listing sits in its class's .cpp.
void RegisterFlowTypes() {
  // This call also registers the GamePhase enum, ahead of the gp field that uses it.
  GameManager::Describe();
  GameSceneManager::Describe();
  CameraManager::Describe();
  CameraDepthMode::Describe();
  PlayUI::Describe();
  RockerPanel::Describe();
  RunProgress::Describe();
  ResultUI::Describe();
  FlyCoin::Describe();
  Prepare::Describe();
}

}  // namespace game
