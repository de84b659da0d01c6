#pragma once
// A page of shop cells, and the row of page signs of a box.
//
// Page: `size` cells, its first children in order, filled front to back; their show animations
// start one after another (child i waits i × 3 fixed steps).
//
// PageSign: one child per page sign, each with an image on itself and a button in its subtree;
// the first child is the template further signs are copied from. The current sign shows
// `seletctedSprite`, the others `bgSprite`. The signs' buttons are collected the first time the
// row is used (creation, or a sign added while the row is still inactive in a hidden box), so
// the order of `buttons` always follows the children.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/texture.h"
#include "game/common/game_data.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class Item;

class Page : public engine::Component {
 public:
  static void Describe();
  int size = 6;
  int count = 0;
  std::vector<engine::Ref<Item>> items;

  // Fills the cell at position `count`; null (with a log line) when the page has no such cell.
  Item* AddItem(const UnlockData& record);
  void PlayItemAnimation();
};

class PageSign : public engine::Component {
 public:
  static void Describe();
  engine::SpritePtr bgSprite;
  engine::SpritePtr seletctedSprite;
  std::vector<engine::Ref<engine::Button>> buttons;
  int curPage = 0;
  float spacing = 44;  // centre to centre; the row is laid out centred on the row's own rectangle

  void Awake() override;
  // Copies the first sign to the end of the row; null when the row has no sign to copy.
  engine::GameObject* AddPageSign();
  // Makes sign `index` current (the last one for an index past the end); a negative index or the
  // current one changes nothing.
  void ChangeImage(int index);
  int SignCount() const;
  // Takes the row's signs and binds them, once (creation does it; so does any earlier use).
  void Collect();

 private:
  void Arrange();
  void Bind(engine::Button& button, int index);
  bool collected_ = false;
};

}  // namespace game
