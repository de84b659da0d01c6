#include "game/flow/play_ui.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "game/flow/constants.h"
#include "game/flow/data_center.h"
#include "game/flow/game_manager.h"
#include "game/flow/links.h"
#include "game/flow/ui_widgets.h"
#include "game/interface/audio_manager.h"
#include "game/interface/haptics.h"

namespace game {

namespace {
void SetActive(engine::GameObject* o, bool active) {
  if (o) o->SetActive(active);
}
}  // namespace

void PlayUI::Start() {
  if (engine::GameObject* icon = moneyIcon.get(); icon && moneyUISpace)
    icon->transform().SetParent(&moneyUISpace->transform(), true);
}

void PlayUI::UpdateUI(int curLevel) {
  SetLabel(coinText.get(), G::FormatNum(G::dc().GetMoney()));
  SetLabel(levelText.get(), "Level " + std::to_string(curLevel));
}

void PlayUI::GameStartUI() {
  SetStartButton(true);
  if (engine::Prefs::GetInt("topUi", 1) == 0) {
    if (engine::GameObject* label = levelText.get(); label && label->transform().parent())
      label->transform().parent()->gameObject().SetActive(false);
    SetActive(moneyIcon.get(), false);
    SetActive(settingButton.get(), false);
  }
}

void PlayUI::GameStartClick() {
  SetStartButton(false);
  const int level = GameManager::Instance().curLevel;
  if (engine::GameObject* bar = progressUI.get()) {
    engine::Transform& t = bar->transform();
    if (t.childCount() >= 2) {
      SetLabel(&t.GetChild(0)->gameObject(), std::to_string(level));
      SetLabel(&t.GetChild(1)->gameObject(), std::to_string(level + 1));
    }
  }
  if (level <= 1 && tapAnimator) tapAnimator->gameObject().SetActive(true);
}

engine::Vec3 PlayUI::CollectMoneyPosition() const {
  engine::GameObject* icon = moneyIcon.get();
  return icon ? icon->transform().position() : engine::Vec3(0);
}

void PlayUI::BlowCoinText() {
  engine::Animator* anim = coinTextAnim.get();
  if (!anim) return;
  if (anim->enabled())
    anim->SetTrigger("Blow");
  else
    anim->SetEnabled(true);
}

void PlayUI::SetStartButton(bool isTure) { SetActive(startButton.get(), isTure); }

void PlayUI::ShowTip(std::optional<std::string> v) {
  if (v) SetLabel(tipText.get(), *v);
  SetActive(tipText.get(), true);
}

void PlayUI::HideTip() { SetActive(tipText.get(), false); }
void PlayUI::ShowNextButton() { SetActive(nextButton.get(), true); }
void PlayUI::HideNextButton() { SetActive(nextButton.get(), false); }

void PlayUI::ShowSettlementPanel(bool isVictory) {
  SettlementLink* panel = settlementPanel.get();
  if (!panel) return;
  if (isVictory)
    panel->ShowVictoryPanel();
  else
    panel->ShowFailPanel();
}

void PlayUI::ShowEmoji(bool isHappy) {
  if (EmojiLink* e = bulletCharPanel.get()) e->ShowEmoji(isHappy);
}

void PlayUI::ShowProgressUI() {
  if (engine::GameObject* bar = progressUI.get(); bar && bar->transform().parent())
    bar->transform().parent()->gameObject().SetActive(true);
}

void PlayUI::HideProgressUI() {
  if (engine::GameObject* bar = progressUI.get(); bar && bar->transform().parent())
    bar->transform().parent()->gameObject().SetActive(false);
}

void PlayUI::SetProgressUI(float value) { SetFill(progressUI.get(), value); }

void PlayUI::TestFlyMoney() {
  TapSound();
  const int amount = engine::Random::Range(50, 200);
  GameManager::Instance().FlyCoins(amount, amount / 10, transform().position());
}

void PlayUI::TestToast() {
  TapSound();
  ShowToast("This is a test toast!", 1.0f);
}

void PlayUI::TestHapticsFeedback(float intensity) { Haptics::Feedback(intensity); }

}  // namespace game
