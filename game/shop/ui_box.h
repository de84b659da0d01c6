#pragma once
// The shop's boxes of cells.
//
// UIBox: one box (one tab). Its rectangle is the scroll view's content; it holds the inactive
// page template `zeroPage` and the copies made from it ("Page_" + the item count when the page was
// added), laid side by side one page width + 10 apart. The box widens by that page step per page
// (so a drag to the last page ends on it) and its row of page signs follows what is in view. A tap on a sign slides the
// box to that page in 0.2 s; at most one slide runs per box.
//
// BoxMask: the scroll view holding the boxes as its direct children; shows one at a time and
// makes it the scroll view's content.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/common/game_data.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace game {

class Item;
class Page;
class PageSign;

class UIBox : public engine::Component {
 public:
  static void Describe();
  static constexpr float kPageSpacing = 10;
  static constexpr float kTransferSeconds = 0.2f;

  engine::Ref<engine::GameObject> zeroPage;
  engine::Ref<PageSign> pageSign;
  std::vector<engine::Ref<Page>> pages;
  std::vector<engine::Ref<Item>> items;
  engine::Ref<engine::RectTransform> rectTransform;
  int count = 0;
  float offsetMin = 0;

  void Awake() override;
  // Every showing starts the cells of each page appearing one after another.
  void OnEnable() override;
  void Update() override;

  void ShowBox();
  void HideBox();
  void InitBox(const std::vector<UnlockData>& records);
  void AddItem(const UnlockData& record);
  engine::GameObject* AddPage();
  void PageSignUpdate();
  void TransferPage(int index);
  void InitPageSignOnClick();
  // Unlocks one random cell that is on offer and not owned, wears it and makes it the box's only
  // selected cell; with none
  // after 1000 draws (or no cell at all) logs "没有可以解锁的" and changes nothing.
  void RandomUnlockItem();
  void ChoiceFirst();
  void ChoiceRecord(const std::string& name);
  void CancelAllItem();
  // `item` selected, every other cell of the box not: one selected cell, the worn one.
  void SelectOnly(Item& item);
  Item* GetItem(const std::string& name);
  bool Unlocked() const;

  // The template page's width (its size delta): one page of the box.
  float PageWidth() const;

 private:
  engine::RectTransform* Rect();
  engine::Routine Transfer(int index);
  engine::RoutineHandle transfer_;
};

class BoxMask : public engine::Component {
 public:
  static void Describe();
  std::vector<engine::Ref<UIBox>> boxs;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<UIBox> uIBox;  // the box shown now

  void Awake() override;
  void ShowBox(int index);
  UIBox* GetCurUIBox() const { return uIBox.get(); }
  void InitBox(const std::vector<UnlockData>& records, int index);
  // Takes the scroll view and the boxes, once (creation does it; so does any earlier use, such as
  // filling the boxes before the mask was first active).
  void Collect();

 private:
  bool collected_ = false;
};

}  // namespace game
