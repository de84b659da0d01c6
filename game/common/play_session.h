#pragma once
// The running level as data: what the play world, the shop and the interface see of it. Flow
// writes it (the game manager when the play scene starts and at every phase change, the level
// scene when it has built the level); the floors below only read it. It lives in the app's run
// state, so a second app in the same process has its own.
//
// Every reference reads as empty once its object is gone, so the session never points into an
// unloaded scene; `manager` going empty is what "no play scene" means. Without one (a test of one
// template, the shop scene) the queries answer as documented.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace game {

// The game manager's phase. Only Prepare, Play and GameOver are ever entered; DrawCut is still
// routed as the cut mode.
enum class GamePhase : int32_t { Prepare = 0, Start = 1, Play = 2, DrawCut = 3, GameOver = 4, DoNothing = 5 };
// Names by value, as scene files write them.
inline constexpr std::array<std::string_view, 6> kGamePhaseNames = {"Prepare", "Start",    "Play",
                                                                    "DrawCut", "GameOver", "DoNothing"};

struct PlaySession {
  // The play scene's game manager while it exists; empty means there is no running level.
  engine::Ref<engine::Component> manager;
  int level = 0;  // 1 and up once the manager has started; 0 before
  GamePhase phase = GamePhase::Prepare;
  // Set by a won level end: from then on every payment also stores the next level number.
  bool won = false;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> builtLevel;  // the copy of "Level/Level_<mapId>"
  engine::Ref<engine::GameObject> finale;      // the built level's End
  engine::Ref<engine::GameObject> moneyIcon;   // the play screen's coin icon, where flying coins land

  bool running() const { return manager.get() != nullptr; }
  // True while the phase is Play; false without a running level.
  bool IsPlayPhase() const { return running() && phase == GamePhase::Play; }
  // The level number as it stands (0 before the manager's start-up); empty without a running level.
  std::optional<int> RunningLevel() const { return running() ? std::optional<int>(level) : std::nullopt; }
  // The running level's number when it is 1 or more; 1 otherwise.
  int CurrentLevel() const { return running() && level > 0 ? level : 1; }
};

// The current app's session.
PlaySession& Session();

}  // namespace game
