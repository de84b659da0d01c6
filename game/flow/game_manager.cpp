#include "game/flow/game_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/platform/window_pacing.h"
#include "engine/ui/image.h"
#include "game/common/constants.h"
#include "game/common/data_center.h"
#include "game/common/lin.h"
#include "game/common/play_events.h"
#include "game/common/run_record.h"
#include "game/common/wallet.h"
#include "game/flow/fly_coin.h"
#include "game/flow/level_scene.h"
#include "game/flow/play_ui.h"
#include "game/flow/result_ui.h"
#include "game/flow/rocker_panel.h"
#include "game/interface/analytics.h"
#include "game/interface/audio_manager.h"
#include "game/interface/haptics.h"
#include "game/interface/settings_ui.h"
#include "game/shop/settlement_panel.h"
#include "game/world/player.h"

namespace game {

// An unusable configuration is already reported by the load (naming game_data and the field); the
// start-up below then builds nothing rather than indexing an empty table.
void GameManager::Awake() {
  (void)G::dc().Load();
  PlaySession& session = Session();
  session.manager = this;
  session.won = false;
  PublishSession();
  listening_.clear();
  listening_.push_back(Events<LevelEnded>().Subscribe([this](const LevelEnded& e) { GameEnd(e.victory); }));
  listening_.push_back(Events<LevelChangeRequested>().Subscribe([this](const LevelChangeRequested& e) {
    if (e.kind == LevelChangeRequested::Kind::Next)
      NextLevel();
    else
      ReloadLevel();
  }));
  listening_.push_back(Events<MoneyChanged>().Subscribe([this](const MoneyChanged&) {
    if (PlayUI* ui = playUI.get()) ui->UpdateUI(curLevel);
  }));
}

void GameManager::SetPhase(GamePhase phase) {
  gp = phase;
  PublishSession();
}

void GameManager::PublishSession() {
  PlaySession& session = Session();
  if (session.manager.get() != this) return;  // another manager's scene took the session over
  session.phase = gp;
  session.level = curLevel;
  session.player = player ? &player->gameObject() : nullptr;
  session.moneyIcon = playUI && playUI->moneyIcon ? &playUI->moneyIcon->gameObject() : nullptr;
}

void GameManager::Start() {
  InitGameData();
  if (PlayUI* ui = playUI.get()) {
    ui->UpdateUI(curLevel);
    ui->GameStartUI();
  }
  userInput = std::make_unique<UserInput>([this](engine::Vec2 p) { ControlStart(p); },
                                          [this](engine::Vec2 p) { ControlMove(p); },
                                          [this](engine::Vec2 p) { ControlStationary(p); },
                                          [this](engine::Vec2 p) { ControlEnd(p); });
  SetPhase(GamePhase::Prepare);
  // Gravity belongs to the running app and the finale lowers it; every level starts from the real value.
  engine::Physics::SetGravity(engine::Vec3(0, -9.81f, 0));
}

void GameManager::InitGameData() {
  // A stored level below 1 (hand-edited or damaged) plays level 1: the positional fallback below
  // would otherwise index before the table.
  curLevel = engine::Prefs::GetInt(G::LEVEL, 1);
  if (curLevel < 1) curLevel = 1;
  PublishSession();

  const GameData& gd = G::dc().gd;
  if (gd.levels.empty()) {
    // Already reported by the load, naming game_data and the field; nothing can be built.
    curLevelData = LevelData{};
    return;
  }
  if (!Lin::CheckDictionary(gd.levelDict, curLevel, curLevelData)) {
    // Levels beyond the table repeat it by position.
    curLevelData = gd.levels[static_cast<size_t>((curLevel - 1) % static_cast<int>(gd.levels.size()))];
  }

  // The report's entry exists as soon as the level is known, so a run that never presses start
  // still names its level and map; the level scene then fills in what it built.
  RunRecord::BeginLevel(curLevel, curLevelData.mapId);
  if (GameSceneManager* scene = GameSceneManager::TryInstance())
    scene->InitSceneModel(curLevelData, curLevel);
  else
    engine::LogError("GameManager: no level scene builder in PlayScene (a GameSceneManager); the road is not built");

  if (Player* p = player.get()) p->InitPlayer();
}

void GameManager::Update() {
  const bool running = gp == GamePhase::Play || gp == GamePhase::DrawCut;
  // Menus and result views are a resting screen: the window draws them at a lower rate, and not
  // at all while nothing on them moves.
  engine::SetWindowScreenStatic(!running);
  if (heldBySettings_) {
    const SettingsUI* s = settingsUI.get();
    if (s && s->IsShown()) return;  // no steering under the panel either
    ReleaseHold();
  }
  if (running && userInput) userInput->UserControl();
}

// The time scale is the app's, not the scene's: a reload while held must not leave the next level
// frozen.
void GameManager::OnDestroy() {
  listening_.clear();
  engine::SetWindowScreenStatic(false);
  ReleaseHold();
}

void GameManager::ReleaseHold() {
  if (!heldBySettings_) return;
  heldBySettings_ = false;
  engine::Time::SetTimeScale(heldTimeScale_);
}

// The stick follows the finger in every routed phase; the two phase tests each read gp afresh, as
// a callback of the player may change it.
void GameManager::ControlStart(engine::Vec2 pos) {
  if (RockerPanel* r = playUI ? playUI->rockerPanel.get() : nullptr) r->SetRockerBgPos(pos);
  if (gp == GamePhase::Play)
    if (Player* p = player.get()) p->ControlStart(pos);
}

void GameManager::ControlMove(engine::Vec2 pos) {
  if (RockerPanel* r = playUI ? playUI->rockerPanel.get() : nullptr) r->SetRockerPos(pos);
  if (gp == GamePhase::Play)
    if (Player* p = player.get()) p->ControlMove(pos);
  if (gp == GamePhase::DrawCut)
    if (Player* p = player.get()) p->CutRay(pos);
}

void GameManager::ControlStationary(engine::Vec2 pos) { ControlMove(pos); }

void GameManager::ControlEnd(engine::Vec2 pos) {
  if (RockerPanel* r = playUI ? playUI->rockerPanel.get() : nullptr) r->HideRocker();
  if (gp == GamePhase::Play)
    if (Player* p = player.get()) p->ControlEnd(pos);
  if (gp == GamePhase::DrawCut)
    if (Player* p = player.get()) p->CutEnd();
}

void GameManager::GameStartClick() {
  // No phase test: the start button is the guard (hidden here, shown only at start-up).
  if (PlayUI* ui = playUI.get()) ui->GameStartClick();
  SetPhase(GamePhase::Play);
  ProgressionClient::ProgressionEvent(ProgressionStatus::Start, std::to_string(curLevel));
}

void GameManager::GameEnd(bool isVictory) {
  if (gp == GamePhase::GameOver) return;
  SetPhase(GamePhase::GameOver);
  if (Session().manager.get() == this) Session().won = isVictory;
  Invoke(isVictory ? "VictoryGame" : "FailGame", 1.0f);
  ProgressionClient::ProgressionEvent(isVictory ? ProgressionStatus::Complete : ProgressionStatus::Fail,
                                      std::to_string(curLevel));
}

void GameManager::VictoryGame() {
  if (playUI) playUI->ResultLayout();
  if (SettlementPanel* s = playUI ? playUI->settlementPanel.get() : nullptr) s->ShowVictoryPanel();
}

void GameManager::FailGame() {
  if (playUI) playUI->ResultLayout();
  if (SettlementPanel* s = playUI ? playUI->settlementPanel.get() : nullptr) s->ShowFailPanel();
}

void GameManager::GameOver() { SetPhase(GamePhase::GameOver); }

void GameManager::AddMoney(int amount) { Wallet::Pay(amount); }

void GameManager::NextLevel() {
  TapSound();
  Wallet::StoreNextLevel();
  // Durable before the reload: a level advanced in memory only would be played again after a crash.
  engine::Prefs::Save();
  Session().won = false;  // the advance is the one wanted: the reload must not take it back
  ReloadLevel();
}

void GameManager::ReloadLevel() {
  Wallet::TakeBackWonAdvance();
  engine::LoadScene(engine::ActiveSceneName());
}

void GameManager::ShowSettings() {
  TapSound();
  SettingsUI* s = settingsUI.get();
  if (!s) return;
  s->Show();
  if (gp == GamePhase::Play && !heldBySettings_ && s->IsShown()) {
    heldBySettings_ = true;
    heldTimeScale_ = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0);
  }
}

void GameManager::GoToShopScene() {
  TapSound();
  engine::LoadScene(Scenes::SHOP_SCENE);
}

void GameManager::ShowResult() {
  TapSound();
  if (playUI) playUI->ResultLayout();
  if (ResultUI* r = resultUI.get()) r->ShowResult();
}

void GameManager::FlyCoins(int amount, int count, engine::Vec3 startPos) {
  Haptics::Feedback(0.5f);
  StartRoutine(FLyCoins_(amount, count, startPos));
}

engine::Routine GameManager::FLyCoins_(int amount, int count, engine::Vec3 startPos) {
  float timer = 0;
  const float duration = G::FLY_COINS_DURATION;
  const engine::Vec3 targetPos = playUI ? playUI->CollectMoneyPosition() : engine::Vec3(0);
  std::vector<engine::Ref<FlyCoin>> flyCoins;

  engine::GameObject* canvas = engine::FindObject("Canvas");
  engine::GameObject* templ = flyCoinTemplate.get();
  if (count > 0 && (!canvas || !templ))
    engine::LogError("GameManager: the coin flight needs a \"Canvas\" and flyCoinTemplate; no coins fly");
  for (int i = 0; i < count && canvas && templ; ++i) {
    engine::GameObject* copy = engine::Instantiate(*templ, &canvas->transform());
    FlyCoin* coin = copy->GetComponent<FlyCoin>();
    if (!coin) {
      engine::LogError("GameManager: flyCoinTemplate carries no FlyCoin");
      engine::Destroy(copy);
      break;
    }
    // x before y: the draw order fixes the scatter for a given seed.
    float x = engine::Random::Range(-coin->range, coin->range);
    float y = engine::Random::Range(-coin->range, coin->range);
    coin->startPos = startPos + engine::Vec3(x, y, 0);
    flyCoins.push_back(coin);
  }

  while (timer < duration) {
    timer += engine::Time::DeltaTime();
    co_await engine::EndOfFrame{};
    const float t = engine::Clamp01(timer / duration);
    // The slerp's own arithmetic ends a hair off its target; the clamped last step is the target.
    for (const auto& coin : flyCoins)
      if (coin) coin->transform().SetPosition(t >= 1 ? targetPos : engine::SlerpVec(coin->startPos, targetPos, t));
  }

  if (playUI) playUI->BlowCoinText();
  co_await engine::WaitSeconds(0.1f);

  AddMoney(amount);
  for (const auto& coin : flyCoins) {
    Haptics::Feedback(0.5f);
    if (coin) engine::Destroy(&coin->gameObject());
  }
}

void GameManager::Describe() {
  auto& reg = engine::ComponentRegistry::Get();
  reg.RegisterEnum<GamePhase>("GamePhase", {kGamePhaseNames.begin(), kGamePhaseNames.end()});
  reg.Register<GameManager>("GameManager")
      .Order(kGameManagerOrder)
      .Field("settingsUI", &GameManager::settingsUI)
      .Field("playUI", &GameManager::playUI)
      .Field("resultUI", &GameManager::resultUI)
      .Field("flyCoinTemplate", &GameManager::flyCoinTemplate)
      .Field("gp", &GameManager::gp)
      .Field("player", &GameManager::player)
      .Method("GameStartClick", &GameManager::GameStartClick)
      .Method("VictoryGame", &GameManager::VictoryGame)
      .Method("FailGame", &GameManager::FailGame)
      .Method("GameOver", &GameManager::GameOver)
      .Method("NextLevel", &GameManager::NextLevel)
      .Method("ReloadLevel", &GameManager::ReloadLevel)
      .Method("ShowSettings", &GameManager::ShowSettings)
      .Method("GoToShopScene", &GameManager::GoToShopScene)
      .Method("ShowResult", &GameManager::ShowResult);
}

}  // namespace game
