#pragma once
// Two small button helpers.
//
// ButtonSwitch makes its listed buttons one group of tabs: clicking one puts its pictures
// (every active ButtonClickChangeImage on it and below it) down and every other tab's up. The group
// keeps no selected index; callers that need one keep their own. Listeners are bound once at start,
// so buttons added to the list later are not bound. A destroyed button in the list ends the walk
// that puts the others up.
//
// ButtonClickChangeImage swaps the image on its object between a normal and a pressed sprite, and
// can move its object among its siblings (drawn above or below them).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/texture.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace game {

class ButtonSwitch : public engine::Component {
 public:
  static void Describe();
  std::vector<engine::Ref<engine::Button>> buttons;

  void UpdataButtons();
  void ClickButton(engine::Button* button);

  void Start() override;
};

class ButtonClickChangeImage : public engine::Component {
 public:
  static void Describe();
  engine::Ref<engine::Image> image;  // the image on this object, found at start
  engine::SpritePtr initialImageSprite;
  engine::SpritePtr clickImageSprite;

  // The three sprite operations do nothing until the image is known.
  void ButtonDown();
  void ButtonUp();
  void ButtonClick();  // toggles between the two sprites
  // Sibling position 1 (the second place, behind a background kept first), clamped to the last.
  void MoveToFront();
  void MoveToBack();

  void Start() override;
};


}  // namespace game
