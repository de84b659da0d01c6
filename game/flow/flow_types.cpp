#include "engine/anim/animator.h"
#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/camera_types.h"
#include "game/flow/fly_coin.h"
#include "game/flow/game_call.h"
#include "game/flow/game_manager.h"
#include "game/flow/links.h"
#include "game/flow/play_ui.h"
#include "game/flow/prepare.h"
#include "game/flow/result_ui.h"
#include "game/flow/rocker_panel.h"
#include "game/register_types.h"

namespace game {

// Registers the component types of game/flow; one block per type, added with the type.
void RegisterFlowTypes() {
  auto& reg = engine::ComponentRegistry::Get();
  // The camera rig and the level scene builder (their listings sit beside them).
  RegisterCameraAndLevelTypes();
  reg.RegisterEnum<GamePhase>("GamePhase", {"Prepare", "Start", "Play", "DrawCut", "GameOver", "DoNothing"});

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

  reg.Register<FlyCoin>("FlyCoin").Field("startPos", &FlyCoin::startPos).Field("range", &FlyCoin::range);

  reg.Register<RockerPanel>("RockerPanel")
      .Field("isActive", &RockerPanel::isActive)
      .Field("panel", &RockerPanel::panel)
      .Field("rocker", &RockerPanel::rocker)
      .Field("rockerBg", &RockerPanel::rockerBg)
      .Field("radius", &RockerPanel::radius);

  reg.Register<PlayUI>("PlayUI")
      .Field("tipText", &PlayUI::tipText)
      .Field("coinText", &PlayUI::coinText)
      .Field("levelText", &PlayUI::levelText)
      .Field("moneyIcon", &PlayUI::moneyIcon)
      .Field("progressUI", &PlayUI::progressUI)
      .Field("nextButton", &PlayUI::nextButton)
      .Field("startButton", &PlayUI::startButton)
      .Field("settingButton", &PlayUI::settingButton)
      .Field("coinTextAnim", &PlayUI::coinTextAnim)
      .Field("tapAnimator", &PlayUI::tapAnimator)
      .Field("moneyUISpace", &PlayUI::moneyUISpace)
      .Field("rockerPanel", &PlayUI::rockerPanel)
      .Field("settlementPanel", &PlayUI::settlementPanel)
      .Field("bulletCharPanel", &PlayUI::bulletCharPanel)
      .Method("HideTip", &PlayUI::HideTip)
      .Method("ShowNextButton", &PlayUI::ShowNextButton)
      .Method("HideNextButton", &PlayUI::HideNextButton)
      .Method("ShowProgressUI", &PlayUI::ShowProgressUI)
      .Method("HideProgressUI", &PlayUI::HideProgressUI)
      .Method("TestFlyMoney", &PlayUI::TestFlyMoney)
      .Method("TestToast", &PlayUI::TestToast);
  // The play screen's operations with a number, for animation events.
  engine::RegisterEventMethod<PlayUI>("SetProgressUI", &PlayUI::SetProgressUI);
  engine::RegisterEventMethod<PlayUI>("TestHapticsFeedback", &PlayUI::TestHapticsFeedback);

  reg.Register<ResultUI>("ResultUI")
      .Field("retryButton", &ResultUI::retryButton)
      .Field("continueButton", &ResultUI::continueButton)
      .Method("ShowResult", &ResultUI::ShowResult)
      .Method("Retry", &ResultUI::Retry);

  reg.Register<Prepare>("Prepare");

  reg.Register<GameCall>("GameCall").Field("method", &GameCall::method).Method("Call", &GameCall::Call);
}

}  // namespace game
