#pragma once
// Item: one cell of a shop box. The cell's own image is its background; its first child carries
// the goods picture and the cell's button. The cell keeps whether its item is on offer (isShow),
// owned (isUnlock), and its background up to date:
//   as authored (the locked look) → offered (ShowGoods: unlockBgSprite) → owned (Unlock: look
//   unchanged) → selected (Selected: selectedBgSprite) / not selected (CancelSelected).
// A cell that is not owned ignores Selected and CancelSelected. So that owned, unlockable and
// later items read apart at a glance (offered and owned share a background), a cell not owned
// shows `lockMark`, and one not on offer also has its goods picture darkened.
//
// A tap on the button selects the cell (without clearing other cells: that is the box's
// business) and, for an owned item, wears it: the item becomes the runner's blade or outfit and
// its model goes on the shop's turntable.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/texture.h"
#include "game/common/game_data.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

namespace game {

class Item : public engine::Component {
 public:
  static void Describe();
  engine::Ref<engine::Image> bg;
  engine::Ref<engine::Image> goodsImage;
  engine::Ref<engine::Button> selectedButton;
  engine::SpritePtr unlockBgSprite;          // offered or owned, not selected
  engine::SpritePtr selectedBgSprite;        // owned and selected
  engine::Ref<engine::GameObject> lockMark;  // shown while the item is not owned
  bool isShow = false;
  bool isUnlock = false;
  UnlockData unlockData;
  bool filled = false;  // InitData has run: the cell holds an item

  // Fills the cell from a record: its parts, the tap binding, the goods picture ("Sprite" + the
  // item's icon name) in its locked look; an item the ownership map marks owned is unlocked.
  virtual void InitData(const UnlockData& record);
  virtual void ShowGoods();
  // Owned from now on, in the store ("unlock_<id>" = "true") and in the run's ownership map, so
  // a shop opened again in the same run still shows it owned.
  virtual void Unlock();
  virtual void Selected();
  virtual void CancelSelected();
  virtual bool Check(const std::string& name);
  virtual void Ad() {}

  // The button's handler: an owned item is worn and becomes the one selected cell of its box (the
  // selected look marks the worn item only); a tap on an item not owned changes nothing.
  void Tap();
  // Makes the item the runner's (stored) and puts its model on the turntable. Owned items only.
  void Wear();

 private:
  bool bound_ = false;
};

}  // namespace game
