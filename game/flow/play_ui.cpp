#include "game/flow/play_ui.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/constants.h"
#include "game/common/data_center.h"
#include "game/flow/game_manager.h"
#include "game/flow/rocker_panel.h"
#include "game/interface/audio_manager.h"
#include "game/interface/bullet_char_panel.h"
#include "game/interface/gm_panel.h"
#include "game/interface/haptics.h"
#include "game/interface/toast.h"
#include "game/shop/settlement_panel.h"

namespace game {

namespace {
// The object of a widget reference, or null.
template <class T> engine::GameObject* ObjectOf(const engine::Ref<T>& widget) {
  T* w = widget.get();
  return w ? &w->gameObject() : nullptr;
}
void SetActive(engine::GameObject* o, bool active) {
  if (o) o->SetActive(active);
}
void SetLabel(engine::Text* label, const std::string& text) {
  if (label) label->SetText(text);
}
// The text label on a child of the progress bar; a log line when the authoring left it out.
engine::Text* LabelOn(engine::Transform& child) {
  engine::Text* t = child.gameObject().GetComponent<engine::Text>();
  if (!t) engine::LogErrorF("PlayUI: the progress bar's child \"{}\" has no Text", child.gameObject().name);
  return t;
}
}  // namespace

void PlayUI::Start() {
  engine::GameObject* icon = ObjectOf(moneyIcon);
  if (!icon || !moneyUISpace) return;
  // moneyUISpace draws in front of the result views' dimmed backdrop, where the reward's coins fly
  // into the counter: the counter's pill goes along (under the icon), so the whole counter stays
  // lit over the dim rather than a bright icon on a dimmed pill.
  engine::GameObject* pill = ObjectOf(coinText);
  engine::Transform* pillParent = pill ? pill->transform().parent() : nullptr;
  if (pillParent && pillParent != &transform() && pillParent->parent())
    pillParent->SetParent(&moneyUISpace->transform(), true);
  icon->transform().SetParent(&moneyUISpace->transform(), true);
}

void PlayUI::UpdateUI(int curLevel) {
  SetLabel(coinText.get(), G::FormatNum(G::dc().GetMoney()));
  SetLabel(levelText.get(), "Level " + std::to_string(curLevel));
}

void PlayUI::GameStartUI() {
  SetStartButton(true);
  // The bar names this level and the next from the first frame: the template's own text would
  // otherwise show until start is pressed.
  ShowLevelLabels();
  // "topUi" 0 is the testing panel's clean-screen switch (screenshots without the top bar).
  if (engine::Prefs::GetInt("topUi", 1) == 0) {
    if (engine::GameObject* label = ObjectOf(levelText); label && label->transform().parent())
      label->transform().parent()->gameObject().SetActive(false);
    SetActive(ObjectOf(moneyIcon), false);
    SetActive(ObjectOf(settingButton), false);
  }
}

void PlayUI::GameStartClick() {
  SetStartButton(false);
  ShowLevelLabels();
  if (GameManager::Instance().curLevel <= 1 && tapAnimator) tapAnimator->gameObject().SetActive(true);
}

void PlayUI::ShowLevelLabels() {
  const int level = GameManager::Instance().curLevel;
  engine::GameObject* bar = ObjectOf(progressUI);
  if (!bar) return;
  engine::Transform& t = bar->transform();
  if (t.childCount() < 2) {
    engine::LogError("PlayUI: the progress bar needs two children with level labels");
    return;
  }
  SetLabel(LabelOn(*t.GetChild(0)), std::to_string(level));
  SetLabel(LabelOn(*t.GetChild(1)), std::to_string(static_cast<long long>(level) + 1));
}

engine::Vec3 PlayUI::CollectMoneyPosition() const {
  engine::GameObject* icon = ObjectOf(moneyIcon);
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

void PlayUI::SetStartButton(bool isTure) { SetActive(ObjectOf(startButton), isTure); }

void PlayUI::ShowTip(std::optional<std::string> v) {
  if (v) SetLabel(tipText.get(), *v);
  SetActive(ObjectOf(tipText), true);
}

void PlayUI::HideTip() { SetActive(ObjectOf(tipText), false); }
void PlayUI::ShowNextButton() { SetActive(ObjectOf(nextButton), true); }
void PlayUI::HideNextButton() { SetActive(ObjectOf(nextButton), false); }

void PlayUI::ResultLayout() {
  SetActive(ObjectOf(tapAnimator), false);
  if (GM* testing = engine::FindObjectOfType<GM>()) testing->Withdraw();
  if (RockerPanel* r = rockerPanel.get()) r->HideRocker();
  HideProgressUI();
}

void PlayUI::ShowSettlementPanel(bool isVictory) {
  SettlementPanel* panel = settlementPanel.get();
  if (!panel) return;
  ResultLayout();
  if (isVictory)
    panel->ShowVictoryPanel();
  else
    panel->ShowFailPanel();
}

void PlayUI::ShowEmoji(bool isHappy) {
  if (BulletCharPanel* e = bulletCharPanel.get()) e->ShowEmoji(isHappy);
}

void PlayUI::ShowProgressUI() {
  if (engine::GameObject* bar = ObjectOf(progressUI); bar && bar->transform().parent())
    bar->transform().parent()->gameObject().SetActive(true);
}

void PlayUI::HideProgressUI() {
  if (engine::GameObject* bar = ObjectOf(progressUI); bar && bar->transform().parent())
    bar->transform().parent()->gameObject().SetActive(false);
}

void PlayUI::SetProgressUI(float value) {
  if (engine::Image* bar = progressUI.get()) bar->SetFillAmount(value);
}

void PlayUI::TestFlyMoney() {
  TapSound();
  const int amount = engine::Random::Range(50, 200);
  GameManager::Instance().FlyCoins(amount, amount / 10, transform().position());
}

void PlayUI::TestToast() {
  TapSound();
  ToastManager::Show("This is a test toast!", 1.0f);
}

void PlayUI::TestHapticsFeedback(float intensity) { Haptics::Feedback(intensity); }

void PlayUI::Describe() {
  engine::ComponentRegistry::Get()
      .Register<PlayUI>("PlayUI")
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
      .Method("ShowTip", &PlayUI::ShowTip)
      .Method("HideTip", &PlayUI::HideTip)
      .Method("ShowNextButton", &PlayUI::ShowNextButton)
      .Method("HideNextButton", &PlayUI::HideNextButton)
      .Method("ShowSettlementPanel", &PlayUI::ShowSettlementPanel)
      .Method("ShowEmoji", &PlayUI::ShowEmoji)
      .Method("ShowProgressUI", &PlayUI::ShowProgressUI)
      .Method("HideProgressUI", &PlayUI::HideProgressUI)
      .Method("SetProgressUI", &PlayUI::SetProgressUI)
      .Method("TestFlyMoney", &PlayUI::TestFlyMoney)
      .Method("TestToast", &PlayUI::TestToast)
      .Method("TestHapticsFeedback", &PlayUI::TestHapticsFeedback);
}

}  // namespace game
