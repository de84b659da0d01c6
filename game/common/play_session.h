#pragma once
// The running level as the play world, the shop and the interface see it: its number and phase,
// the player, the built level, and the few operations of the game manager, the camera and the play
// screen they call. These folders include this header instead of anything in game/flow, which keeps
// the game's folders layered (see game/README.md): the functions are declared here, on the floor
// everybody may include, and defined in game/flow/play_session.cpp, the only floor that knows the
// game manager, the level scene, the camera and the play screen.
//
// Every function is safe without a play scene (a test of one template, the shop scene): queries
// answer as documented, operations do nothing or log.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The game manager's phase. Only Prepare, Play and GameOver are ever entered; DrawCut is still
// routed as the cut mode.
enum class GamePhase : int32_t { Prepare = 0, Start = 1, Play = 2, DrawCut = 3, GameOver = 4, DoNothing = 5 };
// Names by value, as scene files write them.
inline constexpr std::array<std::string_view, 6> kGamePhaseNames = {"Prepare", "Start",    "Play",
                                                                    "DrawCut", "GameOver", "DoNothing"};

// ---- queries ------------------------------------------------------------------------------------

// True while the game manager's phase is Play. Without a manager in the scene: false.
bool IsPlayPhase();
// The game manager's level number as it stands (0 before its start-up); empty without a manager.
std::optional<int> RunningLevel();
// The running level's number when it is 1 or more; 1 otherwise (no manager, or not started yet).
int CurrentLevel();
// The player's object: the manager's player, or the scene's Player when there is no manager; null
// when neither exists.
engine::GameObject* PlayerObject();
// The level object the level scene built last (the copy of "Level/Level_<mapId>"); null before.
engine::GameObject* LevelObject();
// The object of the built level's finale (its End component); null when the level has none.
engine::GameObject* LevelFinaleObject();

// ---- the game manager -----------------------------------------------------------------------------

// Ends the level once (GameManager.GameEnd); logged and dropped when there is no manager.
void DeclareGameEnd(bool isVictory);
// Adds to the saved money, saves at once, refreshes the play screen. False (and a log line naming
// `what`) without a manager: nothing is paid.
bool PayMoney(int amount, std::string_view what);
// Next level, or the same level again; false without a manager (nothing happens).
bool GoToNextLevel();
bool ReloadRunningLevel();

// ---- the camera -----------------------------------------------------------------------------------

// With the player's total gain: the camera pulls back as the blade grows. Nothing without a camera.
void StretchCamera(float exp);
// The road's end: the camera stops following and cuts to the finale view.
void CutCameraToFinale();

// ---- the play screen ------------------------------------------------------------------------------

// The money counter's coin icon, where flying coins land; null without a play screen.
engine::Transform* MoneyIcon();
// A toast over the current screen (the toast template under "Canvas"; a log line without one).
void ShowToast(const std::string& text, float duration);

}  // namespace game
