/*
 * Drives one shop cell: its picture, background, lock mark and tap. InitData fills the cell from a
 * record and unlocks it when the item is owned; after that isUnlock gates Selected,
 * CancelSelected, Tap and Wear, so a locked cell ignores taps. A tap stores the choice, asks the
 * turntable for the model and passes the highlight to the box.
 */
#include "game/shop/shop_item.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/shop/chosen_items.h"
#include "game/shop/exhibition_manager.h"
#include "game/shop/ui_box.h"
#include "game/shop/unlock_manager.h"

namespace game {

namespace {
// A picture not on offer is drawn this dark: the shape still reads, the colours do not.
constexpr engine::Color kLockedTint{0.18f, 0.2f, 0.28f, 1};
}  // namespace

void Item::InitData(const UnlockData& record) {
  bg = GetComponent<engine::Image>();
  // Parts are found by position: the background is on the cell itself, the picture and the button
  // both on its first child. Reordering the children in the layout would break this.
  engine::Transform* first = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
  goodsImage = first ? first->gameObject().GetComponent<engine::Image>() : nullptr;
  selectedButton = first ? first->gameObject().GetComponent<engine::Button>() : nullptr;
  // InitData may run again on the same cell; bound_ keeps one tap from being handled twice.
  if (engine::Button* b = selectedButton.get(); b && !bound_) {
    bound_ = true;
    b->onClick.AddListener([self = engine::Ref<Item>(this)] {
      if (Item* item = self.get()) item->Tap();
    });
  }
  // Set before the Unlock call below, which takes the id from it.
  unlockData = record;
  filled = true;
  if (engine::Image* goods = goodsImage.get()) {
    const std::string icon = UnlockManager::GetUnlockDataIconName(record.id);
    goods->SetSprite(engine::App::Current().resources().Load<engine::Sprite>("Sprite" + icon));
    // Owned items start dark too, as Unlock leaves the tint alone; ShowGoods brings the colours
    // back.
    goods->SetColor(kLockedTint);
  }
  if (engine::GameObject* lock = lockMark.get()) lock->SetActive(true);
  const auto& owned = UnlockManager::unlockDataDict();
  // An id missing from the map counts as locked, just like one stored as false.
  if (auto it = owned.find(record.id); it != owned.end() && it->second) Unlock();
}

// Being shown and being unlocked are separate: an item that is not owned gets its colours here but
// keeps its lock mark.
void Item::ShowGoods() {
  isShow = true;
  if (engine::Image* b = bg.get()) b->SetSprite(unlockBgSprite);
  if (engine::Image* goods = goodsImage.get()) goods->SetColor(engine::Color(1));
  if (engine::GameObject* lock = lockMark.get()) lock->SetActive(!isUnlock);
}

// Records the ownership through UnlockManager too, so it does more than change the cell's look.
void Item::Unlock() {
  isUnlock = true;
  UnlockManager::SetUnlockData(unlockData.id);
  if (engine::GameObject* lock = lockMark.get()) lock->SetActive(false);
}

void Item::Selected() {
  if (!isUnlock) return;
  if (engine::Image* b = bg.get()) b->SetSprite(selectedBgSprite);
}

void Item::CancelSelected() {
  if (!isUnlock) return;
  if (engine::Image* b = bg.get()) b->SetSprite(unlockBgSprite);
}

bool Item::Check(const std::string& /*name*/) { return false; }

void Item::Tap() {
  if (!isUnlock) return;
  Wear();
  if (UIBox* box = GetComponentInParent<UIBox>())
    box->SelectOnly(*this);
  else
    Selected();
}

void Item::Wear() {
  if (!isUnlock || !filled) return;
  // Stored before the model is looked up, so an item without a ready model is still worn while the
  // turntable stays as it was.
  ChosenItems::Choose(unlockData);
  const std::string model = UnlockManager::GetReadyUnlockModelName(unlockData.id);
  if (model.empty()) return;
  if (ExhibitionManager* ex = ExhibitionManager::TryInstance())
    ex->LoadModelWithEffect("Model/" + model);
  else
    engine::LogError("Item: no ExhibitionManager in the scene to show " + model + " on");
}

void Item::Describe() {
  engine::ComponentRegistry::Get()
      .Register<Item>("Item")
      .Field("bg", &Item::bg)
      .Field("goodsImage", &Item::goodsImage)
      .Field("selectedButton", &Item::selectedButton)
      .Field("unlockBgSprite", &Item::unlockBgSprite)
      .Field("selectedBgSprite", &Item::selectedBgSprite)
      .Field("lockMark", &Item::lockMark)
      .Field("isShow", &Item::isShow)
      .Field("isUnlock", &Item::isUnlock)
      .Method("Selected", &Item::Selected)
      .Method("CancelSelected", &Item::CancelSelected)
      .Method("ShowGoods", &Item::ShowGoods)
      .Method("Tap", &Item::Tap);
}

}  // namespace game
