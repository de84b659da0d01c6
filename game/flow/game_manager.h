#pragma once
// The controller of "PlayScene": loads the saved record at creation, starts the level (resolves its
// configuration, has the level scene built, puts the player on the road, fills the play screen,
// installs the touch dispatcher), keeps the phase, routes the finger to the player in play, ends the
// level once, pays money (saved at once), advances and reloads levels, and flies coins into the
// money counter.
//
// Start-up order: the player's own Start caches its parts before InitPlayer is called, so the
// player's type must run before this one (execution order kGameManagerOrder; the player registers
// a lower order).
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/common/events.h"
#include "game/common/game_data.h"
#include "game/common/play_session.h"
#include "game/common/single_instance.h"
#include "game/flow/user_input.h"

namespace engine {
class GameObject;
}

namespace game {

class PlayUI;
class ResultUI;
class FlyCoin;
class Player;
class SettingsUI;

// Execution order of the game manager: after the player (which must cache its parts first).
constexpr int kGameManagerOrder = 100;

class GameManager : public SingleInstance<GameManager> {
 public:
  static void Describe();
  engine::Ref<SettingsUI> settingsUI;
  engine::Ref<PlayUI> playUI;
  engine::Ref<ResultUI> resultUI;
  engine::Ref<engine::GameObject> flyCoinTemplate;  // carries a FlyCoin
  GamePhase gp = GamePhase::Prepare;
  std::unique_ptr<UserInput> userInput;  // made at start-up
  LevelData curLevelData;
  int curLevel = 0;  // 1 and up once started
  engine::Ref<Player> player;

  // Creation: G::dc().Load() — configuration and saved items are read again at every scene load.
  // It also takes over the app's PlaySession for this scene and starts listening for what the
  // floors below raise (LevelEnded, LevelChangeRequested, MoneyChanged), until destruction.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;

  void GameStartClick();
  // Only the first call of a level counts; the outcome view follows 1 s later (game time).
  void GameEnd(bool isVictory);
  void VictoryGame();
  void FailGame();
  void GameOver();
  // Adds to the saved money, saves at once, refreshes the play screen (Wallet::Pay).
  void AddMoney(int amount);
  void NextLevel();
  void ReloadLevel();
  // Opens the settings panel. During the run (Play, which includes the finale) game time stands
  // still while the panel is up: the runner, the finale's routines, physics, particles, tweens and
  // coin flights all wait on the time scale, which is 0 until the panel is closed and then goes back
  // to what it was. Interface animation, toasts and the switches run on real time meanwhile.
  void ShowSettings();
  bool heldBySettings() const { return heldBySettings_; }
  void GoToShopScene();
  void ShowResult();
  // One pulse now, then `count` coins fly from around `startPos` into the money counter in 0.5 s;
  // the amount is paid 0.1 s after they land. A scene load drops both coins and payment.
  void FlyCoins(int amount, int count, engine::Vec3 startPos);
  LevelData CurrentLevelData() const { return curLevelData; }

 private:
  void InitGameData();
  // Every change of gp or curLevel goes through these, so the session always says what they say.
  void SetPhase(GamePhase phase);
  void PublishSession();
  void ControlStart(engine::Vec2 pos);
  void ControlMove(engine::Vec2 pos);
  void ControlStationary(engine::Vec2 pos);
  void ControlEnd(engine::Vec2 pos);
  engine::Routine FLyCoins_(int amount, int count, engine::Vec3 startPos);
  void ReleaseHold();

  bool heldBySettings_ = false;
  float heldTimeScale_ = 1;

  std::vector<Subscription> listening_;
};

}  // namespace game
