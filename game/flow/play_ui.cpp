#include "game/flow/play_ui.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/common/constants.h"
#include "game/common/data_center.h"
#include "game/common/level_tally.h"
#include "game/common/play_session.h"
#include "game/flow/game_manager.h"
#include "game/flow/rocker_panel.h"
#include "game/interface/audio_manager.h"
#include "game/interface/bullet_char_panel.h"
#include "game/interface/gm_panel.h"
#include "game/interface/haptics.h"
#include "game/interface/toast.h"
#include "game/shop/settlement_panel.h"
#include "game/shop/shop_news.h"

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
// A new element under `parent` laid out as `like` is laid out in its own parent (named apart, so
// that a search by name still finds the original).
// An earlier copy under `parent` is reused, so that elements moved from one source share it.
engine::Transform& LayoutCopy(const engine::RectTransform& like, engine::Transform& parent) {
  const std::string name = like.gameObject().name + " (layout)";
  for (int i = 0; i < parent.childCount(); ++i)
    if (engine::Transform* c = parent.GetChild(i); c->gameObject().name == name) return *c;
  engine::GameObject* o = engine::CreateUiObject(name, &parent);
  o->layer = like.gameObject().layer;
  o->transform().SetLocalScale(like.transform().localScale());
  auto* rt = o->GetComponent<engine::RectTransform>();
  rt->SetAnchors(like.anchorMin(), like.anchorMax());
  rt->SetPivot(like.pivot());
  rt->SetSizeDelta(like.sizeDelta());
  rt->SetAnchoredPosition(like.anchoredPosition());
  return o->transform();
}

// The chain of elements from `space`'s parent down to `element`'s parent, copied under `space`:
// an element moved into the last copy keeps its anchoring at any screen size, as long as `space`
// fills its parent. Null when `space`'s parent is not above `element`.
engine::Transform* LayoutChainCopyIn(engine::Transform& space, const engine::Transform& element) {
  engine::Transform* top = space.parent();
  if (!top || !element.parent() || !element.parent()->IsChildOf(*top) || element.parent() == top) return nullptr;
  std::vector<const engine::RectTransform*> chain;  // nearest the element first
  for (engine::Transform* t = element.parent(); t != top; t = t->parent()) {
    const auto* rt = t->gameObject().GetComponent<engine::RectTransform>();
    if (!rt) return nullptr;
    chain.push_back(rt);
  }
  engine::Transform* at = &space;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) at = &LayoutCopy(**it, *at);
  return at;
}
}  // namespace

void PlayUI::Start() {
  engine::GameObject* icon = ObjectOf(moneyIcon);
  if (!icon || !moneyUISpace) return;
  // moneyUISpace draws in front of the result views' dimmed backdrop. The reward's coins fly into
  // the counter there: the counter's pill goes along (under the icon), so the whole counter stays
  // lit over the dim rather than a bright icon on a dimmed pill. The shop button the result views
  // offer goes too: under the backdrop it would look switched off and a tap would not reach it.
  engine::GameObject* pill = ObjectOf(coinText);
  engine::Transform* pillParent = pill ? pill->transform().parent() : nullptr;
  if (pillParent && pillParent != &transform() && pillParent->parent()) MoveOverTheDim(*pillParent);
  MoveOverTheDim(icon->transform());
  if (engine::GameObject* shop = ObjectOf(shopButton)) MoveOverTheDim(shop->transform());
}

void PlayUI::MoveOverTheDim(engine::Transform& element) {
  engine::Transform& space = moneyUISpace->transform();
  // The element keeps the anchoring it has where it was authored: a copy of its parents' layout
  // chain inside the space holds it. Moved straight into the full-screen space it would be
  // anchored to the space's own anchor point, and a resize would carry it out of line.
  engine::Transform* holder = LayoutChainCopyIn(space, element);
  if (!holder) {
    engine::LogErrorF(
        "PlayUI: the money space must be a sibling of an ancestor of \"{}\"; it keeps its place "
        "only until the screen's size changes",
        element.gameObject().name);
    element.SetParent(&space, true);
    return;
  }
  element.SetParent(holder, false);
  if (auto* rt = element.gameObject().GetComponent<engine::RectTransform>()) rt->ForceUpdate();
}

void PlayUI::Update() {
  if (!Tally().finale || !Session().IsPlayPhase()) return;
  // The finale's fruit fly where the finger sweeps: the stick under the finger and the swipe hint
  // would cover them. The sweep's own trail shows where the blade goes.
  if (RockerPanel* r = rockerPanel.get(); r && r->isActive) {
    r->isActive = false;
    r->HideRocker();
  }
  engine::GameObject* hint = ObjectOf(tapAnimator);
  if (!hint || !hint->activeSelf()) return;
  engine::CanvasGroup* group = hint->GetComponent<engine::CanvasGroup>();
  const float step = kHintFadeSeconds > 0 ? engine::Time::DeltaTime() / kHintFadeSeconds : 1.0f;
  const float alpha = group ? std::max(0.0f, group->alpha - step) : 0.0f;
  if (group) group->SetAlpha(alpha);
  if (alpha <= 0) hint->SetActive(false);
}

void PlayUI::UpdateUI(int curLevel) {
  SetLabel(coinText.get(), G::FormatNum(G::dc().GetMoney()));
  SetLabel(levelText.get(), "Level " + std::to_string(curLevel));
  // A payment stores the next level, which may put a new item on offer.
  if (engine::GameObject* shop = ObjectOf(shopButton); shop && shop->activeSelf()) ShowShopButton(true);
}

void PlayUI::GameStartUI() {
  SetStartButton(true);
  ShowShopButton(true);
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
  ShowShopButton(false);
  ShowLevelLabels();
  if (GameManager::Instance().curLevel <= 1 && tapAnimator) {
    if (auto* group = tapAnimator->GetComponent<engine::CanvasGroup>()) group->SetAlpha(1);
    tapAnimator->gameObject().SetActive(true);
  }
}

void PlayUI::ShowLevelLabels() {
  const int level = GameManager::Instance().curLevel;
  engine::GameObject* bar = ObjectOf(progressUI);
  if (!bar) return;
  engine::Transform& t = bar->transform();
  // GetChild(0) and GetChild(1) are read below, so a bar with fewer children is logged and left
  // unlabelled.
  if (t.childCount() < 2) {
    engine::LogError("PlayUI: the progress bar needs two children with level labels");
    return;
  }
  SetLabel(LabelOn(*t.GetChild(0)), std::to_string(level));
  // On level 7 the labels read 7 and 8. The sum is made in long long because adding 1 to the
  // largest int would overflow.
  SetLabel(LabelOn(*t.GetChild(1)), std::to_string(static_cast<long long>(level) + 1));
}

// Without an icon the result is the world origin, so a caller cannot tell a missing icon from one
// placed there.
engine::Vec3 PlayUI::CollectMoneyPosition() const {
  engine::GameObject* icon = ObjectOf(moneyIcon);
  return icon ? icon->transform().position() : engine::Vec3(0);
}

// Enabling an animator that was off plays its entry state, so no trigger is set in that case. It
// is not switched off again here, so later calls go through the trigger.
void PlayUI::BlowCoinText() {
  engine::Animator* anim = coinTextAnim.get();
  if (!anim) return;
  if (anim->enabled())
    anim->SetTrigger("Blow");
  else
    anim->SetEnabled(true);
}

void PlayUI::SetStartButton(bool isTure) { SetActive(ObjectOf(startButton), isTure); }

// Without a value the line appears with the text it already has; an empty string is a value and
// blanks the text while still showing the line.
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
  // The result views are a stop: the shop may be visited from them (the level is paid by then,
  // and a new item the win put on offer shows on the badge).
  ShowShopButton(true);
}

void PlayUI::ShowShopButton(bool shown) {
  SetActive(ObjectOf(shopButton), shown);
  if (shown) SetActive(shopBadge.get(), ShopNews::HasNews(std::max(1, engine::Prefs::GetInt(G::LEVEL, 1))));
}

// The panel is checked before the layout is cleared, so a screen without one keeps its play
// widgets. Otherwise ResultLayout runs first, so the panel does not open over the stick, hint and
// progress group.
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

// Switches the parent of the bar, not the bar, so everything in the progress group appears
// together. A bar without a parent is left as it is. HideProgressUI mirrors this.
void PlayUI::ShowProgressUI() {
  if (engine::GameObject* bar = ObjectOf(progressUI); bar && bar->transform().parent())
    bar->transform().parent()->gameObject().SetActive(true);
}

void PlayUI::HideProgressUI() {
  if (engine::GameObject* bar = ObjectOf(progressUI); bar && bar->transform().parent())
    bar->transform().parent()->gameObject().SetActive(false);
}

// The value goes to the image as given, with no clamping here.
void PlayUI::SetProgressUI(float value) {
  if (engine::Image* bar = progressUI.get()) bar->SetFillAmount(value);
}

// The number of coins is the amount divided by 10, rounded down: 137 sends 13 coins, yet the full
// 137 is passed on as the payment. They start from the position of this screen's own object.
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
      .Field("shopButton", &PlayUI::shopButton)
      .Field("shopBadge", &PlayUI::shopBadge)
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
