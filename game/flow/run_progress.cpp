/*
 * Works out the run's progress each late update and passes it to the play screen's bar. The value
 * comes from the finale's state or the path follower, and shown_ remembers it so that an unchanged
 * fraction is not written again.
 */
#include "game/flow/run_progress.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/path/path_creator.h"
#include "engine/path/path_follower.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_scene.h"
#include "game/flow/play_ui.h"
#include "game/world/end.h"
#include "game/world/player.h"

namespace game {

void RunProgress::LateUpdate() {
  GameManager* gm = GameManager::TryInstance();
  if (!gm || !gm->playUI) return;
  // Stays -1 when no source gives a reading, which leaves the bar as it was.
  float fraction = -1;
  const GameSceneManager* scene = GameSceneManager::TryInstance();
  const End* end = scene ? scene->end.get() : nullptr;
  // Tested before the phase, so the finale overrides the travelled distance.
  if (end && end->started()) {
    fraction = 1;
  } else if (gm->gp == GamePhase::Play && gm->player) {
    const auto* follower = gm->player->gameObject().GetComponent<engine::PathFollower>();
    const engine::PathCreator* road = follower ? follower->path() : nullptr;
    const float length = road ? road->length() : 0;
    // 30 units along a 120-unit road give 0.25; a zero length is never divided by.
    if (length > 0) fraction = std::clamp(follower->distanceTravelled / length, 0.0f, 1.0f);
  }
  if (fraction < 0 || fraction == shown_) return;
  shown_ = fraction;
  gm->playUI->SetProgressUI(fraction);
}

void RunProgress::Describe() { engine::ComponentRegistry::Get().Register<RunProgress>("RunProgress"); }

}  // namespace game
