/*
 * Fills the shop's boxes with item cells, marks what is on offer and worn, and keeps the money
 * text, turntable and unlock button in step with the box shown. Start creates and marks the cells
 * before a tab is clicked, because ShowBox works out the unlock button from their isShow and
 * isUnlock flags. A random unlock changes those flags, so RefreshUnlockButton has to follow it.
 * Missing scene references are tolerated: the step that needs them is skipped, in some cases with
 * a log line.
 */
#include "game/shop/shop_panel.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/prefs.h"
#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/common/constants.h"
#include "game/common/data_center.h"
#include "game/common/play_events.h"
#include "game/common/play_session.h"
#include "game/shop/chosen_items.h"
#include "game/shop/exhibition_manager.h"
#include "game/shop/shop_item.h"
#include "game/shop/ui_box.h"
#include "game/shop/unlock_manager.h"

namespace game {

namespace {
constexpr float kToastSeconds = 2;

// Box index → item kind: the tabs stand in this order.
std::string_view KindOfBox(int index) {
  // Every index but 0 gives the second kind, so callers keep to 0 and 1: FillBoxes stops before 2
  // and ShowBox clamps.
  return index == 0 ? UnlockManager::UNLOCK_TYPE_1 : UnlockManager::UNLOCK_TYPE_2;
}
}  // namespace

void ShopPanel::Awake() {
  // The ownership map is not built until the data is loaded, so this must come before FillBoxes
  // asks which items are owned.
  G::dc().Load();
  if (engine::Text* t = moneyText.get()) t->SetText(G::FormatNum(G::dc().GetMoney()));
  if (engine::Button* b = getMoneyAdButton.get())
    b->onClick.AddListener([self = engine::Ref<ShopPanel>(this)] {
      if (ShopPanel* p = self.get()) p->GetMoney();
    });
}

void ShopPanel::Start() {
  FillBoxes();
  InitShowPanel();
  // No tab to click (a scene without tabs) still shows the first box.
  if (BoxMask* mask = boxMask.get(); mask && !mask->GetCurUIBox()) ShowBox(0);
}

void ShopPanel::FillBoxes() {
  BoxMask* mask = boxMask.get();
  if (!mask) {
    engine::LogErrorF("ShopPanel on \"{}\": boxMask is not assigned; the shop stays empty", gameObject().name);
    return;
  }
  // A stored level below 1 counts as 1.
  const int level = std::max(1, engine::Prefs::GetInt(G::LEVEL, 1));
  mask->Collect();
  for (int box = 0; box < static_cast<int>(mask->boxs.size()) && box < 2; ++box) {
    std::vector<UnlockData> records;
    for (const UnlockData& u : G::dc().gd.unlockDataList)
      if (u.typeName == KindOfBox(box)) records.push_back(u);
    UIBox* uiBox = mask->boxs[static_cast<size_t>(box)].get();
    if (!uiBox) continue;
    uiBox->InitPageSignOnClick();  // before the pages add their signs, so each sign slides once
    mask->InitBox(records, box);
    // Looked up once per box, since each kind has its own worn item.
    const std::optional<UnlockData> worn = ChosenItems::Worn(KindOfBox(box));
    for (const engine::Ref<Item>& ref : uiBox->items) {
      Item* item = ref.get();
      if (!item) continue;
      // At level 5 an item of level 5 is offered and one of level 6 stays locked, unless it is
      // already owned.
      if (item->isUnlock || item->unlockData.level <= level) item->ShowGoods();
      // Comes after ShowGoods, which sets the offered background and would otherwise replace the
      // selected one.
      if (worn && item->unlockData.id == worn->id) item->Selected();
    }
  }
}

void ShopPanel::ShowBox(int index) {
  BoxMask* mask = boxMask.get();
  if (!mask) return;
  mask->ShowBox(index);
  // The mask clamps the index to its boxes and this line to the two kinds, so with two boxes index
  // 5 means the second in both.
  if (const std::optional<UnlockData> worn = ChosenItems::Worn(KindOfBox(std::clamp(index, 0, 1))))
    ShowModel(UnlockManager::GetReadyUnlockModelName(worn->id));
  RefreshUnlockButton();
}

void ShopPanel::RandomUnlockSkin() {
  BoxMask* mask = boxMask.get();
  UIBox* box = mask ? mask->GetCurUIBox() : nullptr;
  if (!box) {
    engine::LogError("ShopPanel: no box is shown yet; nothing unlocked");
    return;
  }
  box->RandomUnlockItem();
  // The item just given may have been the last one on offer, in which case the button must go
  // dead.
  RefreshUnlockButton();
}

void ShopPanel::RefreshUnlockButton() {
  engine::Button* b = unlockButton.get();
  BoxMask* mask = boxMask.get();
  UIBox* box = mask ? mask->GetCurUIBox() : nullptr;
  if (!b || !box) return;
  // The same test that RandomUnlockItem applies to its draws, so the button is live only while a
  // draw can succeed.
  const bool any = std::any_of(box->items.begin(), box->items.end(), [](const engine::Ref<Item>& ref) {
    const Item* item = ref.get();
    return item && item->isShow && !item->isUnlock;
  });
  b->SetInteractable(any);
}

void ShopPanel::RetruenButtonClick() { engine::LoadScene(Scenes::PLAY_SCENE); }

void ShopPanel::ShowModel(const std::string& modelName) {
  // An unknown id or kind gives an empty model name; the turntable then keeps what it has.
  if (modelName.empty()) return;
  ExhibitionManager* ex = exhibitionManager.get();
  if (!ex) ex = ExhibitionManager::TryInstance();
  if (!ex) {
    engine::LogError("ShopPanel: no ExhibitionManager to show " + modelName + " on");
    return;
  }
  ex->LoadModelWithEffect("Model/" + modelName);
}

void ShopPanel::InitShowPanel() {
  engine::GameObject* tabs = buttonSwitch.get();
  // With no tab row or no button in it nothing is clicked, and Start falls back to showing box 0
  // itself.
  if (engine::Button* first = tabs ? tabs->GetComponentInChildren<engine::Button>() : nullptr) first->Click();
}

void ShopPanel::GetMoney() {
  Events<ToastRequested>().Raise({.text = std::string(Messages::NO_ADS), .duration = kToastSeconds});
}

void ShopPanel::Describe() {
  engine::ComponentRegistry::Get()
      .Register<ShopPanel>("ShopPanel")
      .Order(kShopPanelOrder)
      .Field("buttonSwitch", &ShopPanel::buttonSwitch)
      .Field("unlockButton", &ShopPanel::unlockButton)
      .Field("getMoneyAdButton", &ShopPanel::getMoneyAdButton)
      .Field("boxMask", &ShopPanel::boxMask)
      .Field("moneyText", &ShopPanel::moneyText)
      .Field("exhibitionManager", &ShopPanel::exhibitionManager)
      .Method("ShowBox", &ShopPanel::ShowBox)
      .Method("RandomUnlockSkin", &ShopPanel::RandomUnlockSkin)
      .Method("RetruenButtonClick", &ShopPanel::RetruenButtonClick)
      .Method("ShowModel", &ShopPanel::ShowModel)
      .Method("InitShowPanel", &ShopPanel::InitShowPanel)
      .Method("GetMoney", &ShopPanel::GetMoney);
}

}  // namespace game
